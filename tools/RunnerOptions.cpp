#include "RunnerOptions.h"

#include "cli/ProgramHelp.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <cstdlib>

namespace runner {

QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    QDate date = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        date = QDate::fromString(t, Qt::ISODate);
    return date;
}

namespace {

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

// In the order the help lists them.
cli::ProgramHelp runnerHelp() {
    const auto option = [](const char* name, const char* valueName, const char* description,
                           const char* defaultValue = nullptr) {
        const auto text = [](const char* utf8) {
            return utf8 ? QString::fromUtf8(utf8) : QString();
        };
        return cli::OptionHelp{text(name), text(valueName), text(description), text(defaultValue)};
    };
    cli::ProgramHelp help;
    help.program = QStringLiteral("kavro-fluxo-caixa");
    help.synopsis = QStringLiteral("(--database PASTA | --pg CONNINFO) --from DATA --to DATA "
                                   "(--output ARQUIVO.pdf | --xlsx-report ARQUIVO.xlsx) [opções]");
    help.description = QStringLiteral("Gera o Relatório Fluxo de Caixa Realizado em PDF (e em "
                                      "planilha), sem janelas.");
    help.options = {
        option("database", "PASTA", "Pasta de um banco Kavro SQLite."),
        option("pg", "CONNINFO",
               "Conexão PostgreSQL (conninfo da libpq). A senha do login fica melhor em "
               "~/.pgpass ou PGPASSWORD; o login vê as empresas que kavro_ger.usuario_empresa "
               "lhe dá."),
        option("user", "NOME", "Usuário da sessão no banco SQLite.", "KAVRO"),
        option("session-company", "CÓDIGO", "Empresa atual da sessão (a do logotipo)."),
        option("from", "DATA", "Data inicial (dd/mm/aaaa ou aaaa-mm-dd)."),
        option("to", "DATA", "Data final."),
        option("base-date", "DATA", "Data base (padrão: a data final)."),
        option("companies", "CÓDIGOS",
               "Códigos das empresas, separados por vírgula (padrão: todas)."),
        option("local-company", "CÓDIGO", "Empresa local; 0 para todas.", "0"),
        option("species", "CÓDIGO", "Espécie de título; 0 para todas.", "0"),
        option("format", "FORMATO", "sintetico ou analitico.", "sintetico"),
        option("day-columns", nullptr, "Mostra as colunas dos dias (sempre no analítico)."),
        option("output", "ARQUIVO", "Arquivo PDF a gerar."),
        option("xlsx", "ARQUIVO", "Também grava as linhas dos movimentos nesta planilha."),
        option("xlsx-report", "ARQUIVO",
               "Grava o relatório, como impresso, nesta planilha (fórmulas e gráficos)."),
        option("xlsx-report-one-sheet", nullptr,
               "Na planilha do relatório, todas as quinzenas numa só aba."),
        option("closing-chart", nullptr,
               "No PDF, uma página com o gráfico do saldo final ao fim de cada quinzena."),
        option("quiet", nullptr, "Sem linha de progresso."),
        option("timeout", "SEGUNDOS",
               "Cancela um comando do banco que passe deste tempo (padrão: sem limite)."),
    };
    help.epilogue = QStringLiteral(
        "Senha do papel KAVRO_USER (banco SQLite): da variável KAVRO_ROLE_PASSWORD ou, sem ela,\n"
        "do arquivo ${XDG_CONFIG_HOME:-~/.config}/kavro/role-password; nunca da linha de comando.\n"
        "\n"
        "Saída: 0 relatório gerado; 1 falha (banco de dados, arquivo); 2 parâmetros inválidos;\n"
        "3 não há dados para os parâmetros; 128 + o sinal quando interrompido (Ctrl-C, SIGTERM).");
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
    QString value(const char* name) const { return parser_.value(QString::fromUtf8(name)); }
    bool isSet(const char* name) const { return parser_.isSet(QString::fromUtf8(name)); }

    // `what` names the value in the message, "<what> inválida: <value>".
    int integer(const char* name, const char* what) const {
        bool ok = false;
        const int number = value(name).toInt(&ok);
        if (!ok)
            throw BadParameter{
                QStringLiteral("%1 inválida: %2").arg(QString::fromUtf8(what), value(name))};
        return number;
    }

    // A date left out stays null, to be reported as the window does.
    void readDate(const char* name, QDate& into) const {
        if (!isSet(name))
            return;
        into = parseDate(value(name));
        if (!into.isValid())
            throw BadParameter{QStringLiteral("data inválida em --%1: %2")
                                   .arg(QString::fromUtf8(name), value(name))};
    }

    void refusePositionalArguments() const {
        if (!parser_.positionalArguments().isEmpty())
            throw BadParameter{QStringLiteral("argumento inesperado: %1")
                                   .arg(parser_.positionalArguments().first())};
    }

    void readDatabase(RunnerOptions& o) const {
        o.sqliteFolder = value("database");
        o.pgConninfo = value("pg");
        if (o.sqliteFolder.isEmpty() == o.pgConninfo.isEmpty())
            throw BadParameter{QStringLiteral(
                "informe o banco com --database PASTA ou --pg CONNINFO (um dos dois)")};
        if (isSet("user") && !o.pgConninfo.isEmpty())
            throw BadParameter{QStringLiteral(
                "--user vale para --database; no PostgreSQL o usuário vai no conninfo")};
        o.userName = value("user");
        if (isSet("session-company"))
            o.sessionCompany = integer("session-company", "empresa da sessão");
    }

    void readPeriod(RunnerOptions& o) const {
        readDate("from", o.dataInicial);
        readDate("to", o.dataFinal);
        readDate("base-date", o.dataBase);
        if (!o.dataBase.isValid())
            o.dataBase = o.dataFinal;
    }

    void readSelection(RunnerOptions& o) const {
        static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
        for (const QString& code : value("companies").split(separators, Qt::SkipEmptyParts)) {
            bool ok = false;
            code.toInt(&ok);
            if (!ok)
                throw BadParameter{QStringLiteral("código de empresa inválido: %1").arg(code)};
            o.companies << code;
        }
        o.localCompany = integer("local-company", "empresa local");
        o.species = value("species");
    }

    void readFormat(RunnerOptions& o) const {
        const std::optional<CashFlowFormat> chosen = parseFormat(value("format"));
        if (!chosen)
            throw BadParameter{QStringLiteral("formato inválido: %1 (sintetico ou analitico)")
                                   .arg(value("format"))};
        o.format = *chosen;
        o.dayColumns = isSet("day-columns") || o.format == CashFlowFormat::Analitico;
    }

    void readFiles(RunnerOptions& o) const {
        o.output = value("output");
        o.xlsxReport = value("xlsx-report");
        o.xlsxReportOneSheet = isSet("xlsx-report-one-sheet");
        o.closingChart = isSet("closing-chart");
        if (o.output.isEmpty() && o.xlsxReport.isEmpty())
            throw BadParameter{QStringLiteral("informe o arquivo PDF com --output ARQUIVO (ou a "
                                              "planilha com --xlsx-report ARQUIVO)")};
        o.xlsx = value("xlsx");
        o.quiet = isSet("quiet");
    }

    void readTimeout(RunnerOptions& o) const {
        if (!isSet("timeout"))
            return;
        bool ok = false;
        o.timeoutSeconds = value("timeout").toDouble(&ok);
        if (!ok || !(o.timeoutSeconds > 0))
            throw BadParameter{
                QStringLiteral("tempo limite inválido em --timeout: %1 (segundos, maior que 0)")
                    .arg(value("timeout"))};
    }

    const QCommandLineParser& parser_;
};

} // namespace

std::optional<RunnerOptions> parseOptions(const QStringList& arguments, QString& error) {
    const cli::ProgramHelp help = runnerHelp();
    QCommandLineParser parser;
    cli::declareOptions(parser, help);
    if (!parser.parse(arguments)) {
        error = cli::parseErrorText(parser);
        return std::nullopt;
    }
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
