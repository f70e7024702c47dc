#include "RunnerOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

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

// One option of the command line: a switch when it takes no value.
struct OptionSpec {
    const char* name;
    const char* description;
    const char* valueName = nullptr;
    const char* defaultValue = nullptr;
};

// In the order the help lists them.
const OptionSpec kOptions[] = {
    {"database", "Pasta de um banco Kavro SQLite.", "pasta"},
    {"pg", "Conexão PostgreSQL (conninfo da libpq).", "conninfo"},
    {"user", "Usuário da sessão no banco SQLite (padrão KAVRO).", "nome", "KAVRO"},
    {"session-company", "Empresa atual da sessão (a do logotipo).", "código"},
    {"from", "Data inicial (dd/mm/aaaa ou aaaa-mm-dd).", "data"},
    {"to", "Data final.", "data"},
    {"base-date", "Data base (padrão: a data final).", "data"},
    {"companies", "Códigos das empresas, separados por vírgula (padrão: todas).", "códigos"},
    {"local-company", "Empresa local (padrão 0: todas).", "código", "0"},
    {"species", "Espécie de título (padrão 0: todas).", "código", "0"},
    {"format", "sintetico (padrão) ou analitico.", "formato", "sintetico"},
    {"day-columns", "Mostra as colunas dos dias (sempre no analítico)."},
    {"output", "Arquivo PDF a gerar.", "arquivo"},
    {"xlsx", "Também grava as linhas dos movimentos nesta planilha.", "arquivo"},
    {"xlsx-report", "Grava o relatório, como impresso, nesta planilha (fórmulas e gráficos).",
     "arquivo"},
    {"xlsx-report-one-sheet", "Na planilha do relatório, todas as quinzenas numa só aba."},
    {"closing-chart", "No PDF, uma página com o gráfico do saldo final ao fim de cada quinzena."},
    {"quiet", "Sem linha de progresso."},
    {"timeout", "Cancela um comando do banco que passe deste tempo (padrão: sem limite).",
     "segundos"},
};

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Gera o Relatório Fluxo de Caixa Realizado em PDF, sem janelas.\n"
        "Saída: 0 relatório gerado; 1 falha (banco de dados, arquivo); 2 parâmetros inválidos; "
        "3 não há dados para os parâmetros."));
    parser.addHelpOption();
    const auto text = [](const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); };
    for (const OptionSpec& option : kOptions)
        parser.addOption(QCommandLineOption(text(option.name), text(option.description),
                                            text(option.valueName), text(option.defaultValue)));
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
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    try {
        return OptionReader(parser).read();
    } catch (const BadParameter& refused) {
        error = refused.message;
        return std::nullopt;
    }
}

} // namespace runner
