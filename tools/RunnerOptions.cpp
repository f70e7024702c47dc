/*
 * Turns the command line into a RunnerOptions, or into one message in the user's language.
 * runnerHelp builds a single table of options that parseOptions hands both to the declaration of
 * the parser and to the printed help. Once the parser accepts the arguments and help or version
 * has been dealt with, OptionReader copies the values out group by group. A refusal anywhere in it
 * is thrown as BadParameter and caught in parseOptions, so the caller sees a complete set of
 * options or none.
 */
#include "RunnerOptions.h"

#include "base/MessageLanguage.h"
#include "cli/ProgramHelp.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <cstdlib>

namespace runner {

// The day comes first in the slashed form, so "05/03/2024" is 5 March. ISO text such as
// "2024-03-05" fails that pattern and gets the second try; when both fail the result is a null
// date, which callers test with isValid().
QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    QDate date = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        date = QDate::fromString(t, Qt::ISODate);
    return date;
}

namespace {

// Trimming and lower-casing come first, so " Sintetico " and "0" both select the summary. Anything
// else, empty text included, gives nullopt, and readFormat turns that into the message.
std::optional<CashFlowFormat> parseFormat(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QStringLiteral("sintetico") || t == QStringLiteral("sintético") ||
        t == QStringLiteral("0"))
        return CashFlowFormat::Sintetico;
    if (t == QStringLiteral("analitico") || t == QStringLiteral("analítico") ||
        t == QStringLiteral("1"))
        return CashFlowFormat::Analitico;
    return std::nullopt;
}

// One text in the three message languages.
struct Words {
    // The three texts are filled by position, Portuguese, Spanish, English, at every use; swapping
    // fields would silently swap languages.
    const char* portuguese;
    const char* spanish;
    const char* english;
};

// A null Portuguese text stands for "no text" and gives an empty string. The other two are not
// tested, so the three must be null together or set together.
QString said(const Words& words) {
    return words.portuguese ? base::localized(words.portuguese, words.spanish, words.english)
                            : QString();
}

// In the order the help lists them.
cli::ProgramHelp runnerHelp() {
    // The language is chosen here, while the table is being built, which is why main() calls
    // cli::useProgramLanguage before parseOptions. A default left out is a null pointer, which
    // QString::fromUtf8 turns into an empty string.
    const auto option = [](const char* name, const Words& valueName, const Words& description,
                           const char* defaultValue = nullptr) {
        return cli::OptionHelp{QString::fromUtf8(name), said(valueName), said(description),
                               QString::fromUtf8(defaultValue)};
    };
    const Words folder{"PASTA", "CARPETA", "FOLDER"};
    const Words date{"DATA", "FECHA", "DATE"};
    const Words code{"CÓDIGO", "CÓDIGO", "CODE"};
    const Words file{"ARQUIVO", "ARCHIVO", "FILE"};
    // Marks the options that take no value; OptionReader asks only isSet() about them and never
    // reads a value.
    const Words none{nullptr, nullptr, nullptr};
    cli::ProgramHelp help;
    help.program = QStringLiteral("kavro-fluxo-caixa");
    // The two bars do not mean the same: readDatabase accepts exactly one of its pair, while
    // readFiles is content with either file or both.
    help.synopsis = said({"(--database PASTA | --pg CONNINFO) --from DATA --to DATA "
                          "(--output ARQUIVO.pdf | --xlsx-report ARQUIVO.xlsx) [opções]",
                          "(--database CARPETA | --pg CONNINFO) --from FECHA --to FECHA "
                          "(--output ARCHIVO.pdf | --xlsx-report ARCHIVO.xlsx) [opciones]",
                          "(--database FOLDER | --pg CONNINFO) --from DATE --to DATE "
                          "(--output FILE.pdf | --xlsx-report FILE.xlsx) [options]"});
    help.description = said({"Gera o Relatório Fluxo de Caixa Realizado em PDF (e em planilha), "
                             "sem janelas.",
                             "Genera el Informe de Flujo de Caja Realizado en PDF (y en hoja de "
                             "cálculo), sin ventanas.",
                             "Produces the Realized Cash Flow Report as a PDF (and a workbook), "
                             "without windows."});
    // The names must match the strings OptionReader asks for, since nothing ties them together at
    // compile time. The defaults matter too: local-company and format are read without an isSet()
    // check, and an empty text would be refused by integer() and parseFormat, so "0" and
    // "sintetico" let a run leave them out.
    help.options = {
        option("database", folder,
               {"Pasta de um banco Kavro SQLite.", "Carpeta de una base de datos Kavro SQLite.",
                "Folder of a Kavro SQLite database."}),
        option("pg", {"CONNINFO", "CONNINFO", "CONNINFO"},
               {"Conexão PostgreSQL (conninfo da libpq). A senha do login fica melhor em "
                "~/.pgpass ou PGPASSWORD; o login vê as empresas que kavro_ger.usuario_empresa "
                "lhe dá.",
                "Conexión PostgreSQL (conninfo de libpq). La contraseña del login va mejor en "
                "~/.pgpass o PGPASSWORD; el login ve las empresas que kavro_ger.usuario_empresa "
                "le da.",
                "PostgreSQL connection (libpq conninfo). The login's password is better kept in "
                "~/.pgpass or PGPASSWORD; the login sees the companies kavro_ger.usuario_empresa "
                "gives it."}),
        option("user", {"NOME", "NOMBRE", "NAME"},
               {"Usuário da sessão no banco SQLite.", "Usuario de la sesión en la base SQLite.",
                "The session's user on the SQLite database."},
               "KAVRO"),
        option("session-company", code,
               {"Empresa atual da sessão (a do logotipo).",
                "Empresa actual de la sesión (la del logotipo).",
                "The session's current company (the one of the logo)."}),
        option("from", date,
               {"Data inicial (dd/mm/aaaa ou aaaa-mm-dd).",
                "Fecha inicial (dd/mm/aaaa o aaaa-mm-dd).",
                "First date (dd/mm/yyyy or yyyy-mm-dd)."}),
        option("to", date, {"Data final.", "Fecha final.", "Last date."}),
        option("base-date", date,
               {"Data base (padrão: a data final).", "Fecha base (predeterminada: la fecha final).",
                "Base date (default: the last date)."}),
        option("companies", {"CÓDIGOS", "CÓDIGOS", "CODES"},
               {"Códigos das empresas, separados por vírgula (padrão: todas).",
                "Códigos de las empresas, separados por coma (predeterminado: todas).",
                "Company codes, separated by commas (default: all)."}),
        option("local-company", code,
               {"Empresa local; 0 para todas.", "Empresa local; 0 para todas.",
                "Local company; 0 for all."},
               "0"),
        option("species", code,
               {"Espécie de título; 0 para todas.", "Especie de título; 0 para todas.",
                "Kind of bill; 0 for all."},
               "0"),
        option("format", {"FORMATO", "FORMATO", "FORMAT"},
               {"sintetico ou analitico.", "sintetico (resumido) o analitico (detallado).",
                "sintetico (summary) or analitico (detailed)."},
               "sintetico"),
        option("day-columns", none,
               {"Mostra as colunas dos dias (sempre no analítico).",
                "Muestra las columnas de los días (siempre en el analítico).",
                "Shows the day columns (always in the detailed format)."}),
        option("output", file,
               {"Arquivo PDF a gerar.", "Archivo PDF a generar.", "PDF file to write."}),
        option("xlsx", file,
               {"Também grava as linhas dos movimentos nesta planilha.",
                "También graba las líneas de los movimientos en esta hoja de cálculo.",
                "Also writes the movement rows to this workbook."}),
        option("xlsx-report", file,
               {"Grava o relatório, como impresso, nesta planilha (fórmulas e gráficos).",
                "Graba el informe, tal como se imprime, en esta hoja de cálculo (fórmulas y "
                "gráficos).",
                "Writes the report, as printed, to this workbook (formulas and charts)."}),
        option("xlsx-report-one-sheet", none,
               {"Na planilha do relatório, todas as quinzenas numa só aba.",
                "En la hoja de cálculo del informe, todas las quincenas en una sola pestaña.",
                "In the report's workbook, every fortnight on one sheet."}),
        option("closing-chart", none,
               {"No PDF, uma página com o gráfico do saldo final ao fim de cada quinzena.",
                "En el PDF, una página con el gráfico del saldo final al cierre de cada quincena.",
                "In the PDF, a page with the chart of the closing balance at the end of each "
                "fortnight."}),
        option("quiet", none,
               {"Sem linha de progresso.", "Sin línea de progreso.", "No progress line."}),
        option("timeout", {"SEGUNDOS", "SEGUNDOS", "SECONDS"},
               {"Tempo limite de cada comando do banco, N segundos. PostgreSQL: o servidor "
                "cancela o comando em N s; se não responder, o programa pede o cancelamento em "
                "N+1 s e fecha a conexão em N+3 s, com falha. SQLite: o comando é interrompido "
                "em N s (padrão: sem limite).",
                "Tiempo límite de cada comando de la base, N segundos. PostgreSQL: el servidor "
                "cancela el comando a los N s; si no responde, el programa pide la cancelación a "
                "los N+1 s y cierra la conexión a los N+3 s, con error. SQLite: el comando se "
                "interrumpe a los N s (predeterminado: sin límite).",
                "Time limit of each database statement, N seconds. PostgreSQL: the server cancels "
                "the statement at N s; if it does not answer, the program asks for the cancel at "
                "N+1 s and closes the connection at N+3 s, failing. SQLite: the statement is "
                "interrupted at N s (default: no limit)."}),
    };
    // The codes are written out by hand in each language and have to follow ExitCode. The last one
    // is formed in main(): SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
    help.epilogue =
        cli::rolePasswordNote() + cli::messageLanguageNote() +
        said(
            {"Saída: 0 relatório gerado; 1 falha (banco de dados, arquivo); 2 parâmetros "
             "inválidos;\n"
             "3 não há dados para os parâmetros; 128 + o sinal quando interrompido (Ctrl-C, "
             "SIGTERM).",
             "Salida: 0 informe generado; 1 error (base de datos, archivo); 2 parámetros no "
             "válidos;\n"
             "3 no hay datos para los parámetros; 128 + la señal al ser interrumpido (Ctrl-C,\n"
             "SIGTERM).",
             "Exit: 0 report written; 1 failure (database, file); 2 invalid parameters;\n"
             "3 no data for the parameters; 128 + the signal when interrupted (Ctrl-C, SIGTERM)."});
    return help;
}

// A parameter the run cannot take; its text is what the user reads.
struct BadParameter {
    QString message;
};

// The parsed command line, read option by option into RunnerOptions. Each step refuses the
// first bad parameter it meets by throwing BadParameter; the steps run in the order the user
// reads the messages in.
class OptionReader {
public:
    explicit OptionReader(const QCommandLineParser& parser)
        : parser_(parser) {}

    // The first refusal leaves by exception, so a half-filled RunnerOptions never reaches the
    // caller. With no database and a bad format, for example, the user reads only about the
    // database.
    RunnerOptions read() const {
        RunnerOptions o;
        refusePositionalArguments();
        readDatabase(o);
        readPeriod(o);
        readSelection(o);
        readFormat(o);
        readFiles(o);
        readTimeout(o);
        return o;
    }

private:
    // For an option given twice QCommandLineParser returns the last value, and for one left out
    // its declared default, or empty text without one.
    QString value(const char* name) const { return parser_.value(QString::fromUtf8(name)); }
    // True only when the user typed the option; a declared default does not count. The checks that
    // must tell "given" from "defaulted" rely on this.
    bool isSet(const char* name) const { return parser_.isSet(QString::fromUtf8(name)); }

    // `what` names the value in the message, "<what> inválida: <value>".
    int integer(const char* name, const Words& what) const {
        bool ok = false;
        // The whole text has to be a decimal number that fits an int: "12a", an empty value and
        // 99999999999 all clear `ok`.
        const int number = value(name).toInt(&ok);
        if (!ok)
            throw BadParameter{
                // Both texts go into one arg() call, which fills the places in a single pass, so a
                // "%2" typed by the user is shown as it is instead of being replaced.
                base::localized("%1 inválida: %2", "%1 no válida: %2", "invalid %1: %2")
                    .arg(said(what), value(name))};
        return number;
    }

    // A date left out stays null, to be reported as the window does.
    void readDate(const char* name, QDate& into) const {
        if (!isSet(name))
            return;
        into = parseDate(value(name));
        // Given but unreadable is an error, even when the value is empty, so a date that is null
        // after this step was left out. "31/02/2024" fits the pattern but names no real day and is
        // refused here.
        if (!into.isValid())
            throw BadParameter{base::localized("data inválida em --%1: %2",
                                               "fecha no válida en --%1: %2",
                                               "invalid date in --%1: %2")
                                   .arg(QString::fromUtf8(name), value(name))};
    }

    void refusePositionalArguments() const {
        // Each option takes a single value, so in "--from 01/01/2024 31/01/2024" the second date
        // ends up as a positional argument. Refusing it keeps such a slip from being silently
        // ignored.
        if (!parser_.positionalArguments().isEmpty())
            throw BadParameter{base::localized("argumento inesperado: %1",
                                               "argumento inesperado: %1",
                                               "unexpected argument: %1")
                                   .arg(parser_.positionalArguments().first())};
    }

    void readDatabase(RunnerOptions& o) const {
        o.sqliteFolder = value("database");
        o.pgConninfo = value("pg");
        // Equal answers mean both are empty or both are filled, and either case is refused. An
        // option given with an empty value counts as missing.
        if (o.sqliteFolder.isEmpty() == o.pgConninfo.isEmpty())
            throw BadParameter{base::localized(
                "informe o banco com --database PASTA ou --pg CONNINFO (um dos dois)",
                "indique la base con --database CARPETA o --pg CONNINFO (uno de los dos)",
                "give the database with --database FOLDER or --pg CONNINFO (one of the two)")};
        // This has to ask isSet(): the user option has a default, so its value is filled even when
        // nobody typed it, and every PostgreSQL run would be refused.
        if (isSet("user") && !o.pgConninfo.isEmpty())
            throw BadParameter{base::localized(
                "--user vale para --database; no PostgreSQL o usuário vai no conninfo",
                "--user vale para --database; en PostgreSQL el usuario va en el conninfo",
                "--user is for --database; on PostgreSQL the user goes in the conninfo")};
        o.userName = value("user");
        // Left out, the company stays nullopt and openRunnerSession puts 1 in its place; a 0 that
        // was typed is kept as 0.
        if (isSet("session-company"))
            o.sessionCompany =
                integer("session-company",
                        {"empresa da sessão", "empresa de la sesión", "session company"});
    }

    void readPeriod(RunnerOptions& o) const {
        readDate("from", o.dataInicial);
        readDate("to", o.dataFinal);
        readDate("base-date", o.dataBase);
        // Runs after the final date has been read, because it copies it. A bad base date has
        // already thrown, so an invalid one here was left out; if the final date is missing too,
        // both stay null.
        if (!o.dataBase.isValid())
            o.dataBase = o.dataFinal;
    }

    void readSelection(RunnerOptions& o) const {
        // A run of separators counts as one, so "1, 2;;3" gives 1, 2 and 3; skipping empty parts
        // drops what a leading or trailing comma leaves.
        static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
        for (const QString& code : value("companies").split(separators, Qt::SkipEmptyParts)) {
            bool ok = false;
            // The conversion is only a check and its result is dropped. The code is kept as typed,
            // so "007" stays "007", and a repeated code is kept twice.
            code.toInt(&ok);
            if (!ok)
                throw BadParameter{base::localized("código de empresa inválido: %1",
                                                   "código de empresa no válido: %1",
                                                   "invalid company code: %1")
                                       .arg(code)};
            o.companies << code;
        }
        o.localCompany =
            integer("local-company", {"empresa local", "empresa local", "local company"});
        // Stays text and is not checked here; runReport refuses an invalid one through
        // cashFlowSpeciesCaption, once the session is open.
        o.species = value("species");
    }

    void readFormat(RunnerOptions& o) const {
        const std::optional<CashFlowFormat> chosen = parseFormat(value("format"));
        if (!chosen)
            throw BadParameter{base::localized("formato inválido: %1 (sintetico ou analitico)",
                                               "formato no válido: %1 (sintetico o analitico)",
                                               "invalid format: %1 (sintetico or analitico)")
                                   .arg(value("format"))};
        o.format = *chosen;
        // Needs the format set just above: the detailed format shows the day columns whether or
        // not the option was given.
        o.dayColumns = isSet("day-columns") || o.format == CashFlowFormat::Analitico;
    }

    void readFiles(RunnerOptions& o) const {
        o.output = value("output");
        o.xlsxReport = value("xlsx-report");
        // This and the closing chart are accepted without the file they shape; runReport looks at
        // each only when it writes that file.
        o.xlsxReportOneSheet = isSet("xlsx-report-one-sheet");
        o.closingChart = isSet("closing-chart");
        // The movement rows of --xlsx are an extra and do not count as the report, so that option
        // alone is refused.
        if (o.output.isEmpty() && o.xlsxReport.isEmpty())
            throw BadParameter{base::localized(
                "informe o arquivo PDF com --output ARQUIVO (ou a planilha com --xlsx-report "
                "ARQUIVO)",
                "indique el archivo PDF con --output ARCHIVO (o la hoja de cálculo con "
                "--xlsx-report ARCHIVO)",
                "give the PDF file with --output FILE (or the workbook with --xlsx-report FILE)")};
        o.xlsx = value("xlsx");
        o.quiet = isSet("quiet");
    }

    void readTimeout(RunnerOptions& o) const {
        // Leaves the 0 that openRunnerSession takes as no limit.
        if (!isSet("timeout"))
            return;
        bool ok = false;
        // Fractions are allowed with a point whatever the locale, so "0.5" is half a second and
        // "1,5" is refused.
        o.timeoutSeconds = value("timeout").toDouble(&ok);
        // Written as a negated comparison so that "nan", which converts without error but compares
        // false with everything, is refused along with 0 and negative numbers.
        if (!ok || !(o.timeoutSeconds > 0))
            throw BadParameter{
                base::localized("tempo limite inválido em --timeout: %1 (segundos, maior que 0)",
                                "tiempo límite no válido en --timeout: %1 (segundos, mayor que 0)",
                                "invalid time limit in --timeout: %1 (seconds, more than 0)")
                    .arg(value("timeout"))};
    }

    // Only a reference: the parser must outlive the reader and must already have parsed. In
    // parseOptions the reader is a temporary that is gone before the parser.
    const QCommandLineParser& parser_;
};

} // namespace

std::optional<RunnerOptions> parseOptions(const QStringList& arguments, QString& error) {
    const cli::ProgramHelp help = runnerHelp();
    QCommandLineParser parser;
    cli::declareOptions(parser, help);
    // parse() reports a bad option by returning false, whereas process() would end the program
    // itself; main() can then print the message and return BadParameters.
    if (!parser.parse(arguments)) {
        error = cli::parseErrorText(parser);
        return std::nullopt;
    }
    // Comes before the reader, so that --help works without a database or dates. std::exit skips
    // the destructors of local objects, those in main() included.
    if (cli::answerHelpOrVersion(parser, help))
        std::exit(Success);
    try {
        return OptionReader(parser).read();
    } catch (const BadParameter& refused) {
        error = refused.message;
        return std::nullopt;
    }
}

} // namespace runner
