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

} // namespace

std::optional<RunnerOptions> parseOptions(const QStringList& arguments, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Gera o Relatório Fluxo de Caixa Realizado em PDF, sem janelas.\n"
        "Saída: 0 relatório gerado; 1 falha (banco de dados, arquivo); 2 parâmetros inválidos; "
        "3 não há dados para os parâmetros."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("Pasta de um banco Kavro SQLite."),
                                      QStringLiteral("pasta"));
    const QCommandLineOption pg(QStringLiteral("pg"),
                                QStringLiteral("Conexão PostgreSQL (conninfo da libpq)."),
                                QStringLiteral("conninfo"));
    const QCommandLineOption user(
        QStringLiteral("user"), QStringLiteral("Usuário da sessão no banco SQLite (padrão KAVRO)."),
        QStringLiteral("nome"), QStringLiteral("KAVRO"));
    const QCommandLineOption sessionCompany(
        QStringLiteral("session-company"),
        QStringLiteral("Empresa atual da sessão (a do logotipo)."), QStringLiteral("código"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("Data inicial (dd/mm/aaaa ou aaaa-mm-dd)."),
                                  QStringLiteral("data"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Data final."),
                                QStringLiteral("data"));
    const QCommandLineOption base(QStringLiteral("base-date"),
                                  QStringLiteral("Data base (padrão: a data final)."),
                                  QStringLiteral("data"));
    const QCommandLineOption companies(
        QStringLiteral("companies"),
        QStringLiteral("Códigos das empresas, separados por vírgula (padrão: todas)."),
        QStringLiteral("códigos"));
    const QCommandLineOption local(QStringLiteral("local-company"),
                                   QStringLiteral("Empresa local (padrão 0: todas)."),
                                   QStringLiteral("código"), QStringLiteral("0"));
    const QCommandLineOption species(QStringLiteral("species"),
                                     QStringLiteral("Espécie de título (padrão 0: todas)."),
                                     QStringLiteral("código"), QStringLiteral("0"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("sintetico (padrão) ou analitico."),
                                    QStringLiteral("formato"), QStringLiteral("sintetico"));
    const QCommandLineOption days(
        QStringLiteral("day-columns"),
        QStringLiteral("Mostra as colunas dos dias (sempre no analítico)."));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Arquivo PDF a gerar."),
                                    QStringLiteral("arquivo"));
    const QCommandLineOption xlsx(
        QStringLiteral("xlsx"),
        QStringLiteral("Também grava as linhas dos movimentos nesta planilha."),
        QStringLiteral("arquivo"));
    const QCommandLineOption xlsxReport(
        QStringLiteral("xlsx-report"),
        QStringLiteral("Grava o relatório, como impresso, nesta planilha (fórmulas e gráficos)."),
        QStringLiteral("arquivo"));
    const QCommandLineOption xlsxReportOneSheet(
        QStringLiteral("xlsx-report-one-sheet"),
        QStringLiteral("Na planilha do relatório, todas as quinzenas numa só aba."));
    const QCommandLineOption closingChart(
        QStringLiteral("closing-chart"),
        QStringLiteral("No PDF, uma página com o gráfico do saldo final ao fim de cada quinzena."));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Sem linha de progresso."));
    const QCommandLineOption timeout(
        QStringLiteral("timeout"),
        QStringLiteral("Cancela um comando do banco que passe deste tempo (padrão: sem limite)."),
        QStringLiteral("segundos"));
    parser.addOptions({database, pg, user, sessionCompany, from, to, base, companies, local,
                       species, format, days, output, xlsx, xlsxReport, xlsxReportOneSheet,
                       closingChart, quiet, timeout});

    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    if (!parser.positionalArguments().isEmpty()) {
        error =
            QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    RunnerOptions o;
    o.sqliteFolder = parser.value(database);
    o.pgConninfo = parser.value(pg);
    if (o.sqliteFolder.isEmpty() == o.pgConninfo.isEmpty()) {
        error =
            QStringLiteral("informe o banco com --database PASTA ou --pg CONNINFO (um dos dois)");
        return std::nullopt;
    }
    if (parser.isSet(user) && !o.pgConninfo.isEmpty()) {
        error =
            QStringLiteral("--user vale para --database; no PostgreSQL o usuário vai no conninfo");
        return std::nullopt;
    }
    o.userName = parser.value(user);
    if (parser.isSet(sessionCompany)) {
        bool ok = false;
        o.sessionCompany = parser.value(sessionCompany).toInt(&ok);
        if (!ok) {
            error =
                QStringLiteral("empresa da sessão inválida: %1").arg(parser.value(sessionCompany));
            return std::nullopt;
        }
    }

    // The period's dates may be left out only to be reported as the window does.
    const auto readDate = [&](const QCommandLineOption& option, QDate& into) {
        if (!parser.isSet(option))
            return true;
        into = parseDate(parser.value(option));
        if (!into.isValid()) {
            error = QStringLiteral("data inválida em --%1: %2")
                        .arg(option.names().first(), parser.value(option));
            return false;
        }
        return true;
    };
    if (!readDate(from, o.dataInicial) || !readDate(to, o.dataFinal) || !readDate(base, o.dataBase))
        return std::nullopt;
    if (!o.dataBase.isValid())
        o.dataBase = o.dataFinal;

    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    for (const QString& code : parser.value(companies).split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        code.toInt(&ok);
        if (!ok) {
            error = QStringLiteral("código de empresa inválido: %1").arg(code);
            return std::nullopt;
        }
        o.companies << code;
    }
    bool ok = false;
    o.localCompany = parser.value(local).toInt(&ok);
    if (!ok) {
        error = QStringLiteral("empresa local inválida: %1").arg(parser.value(local));
        return std::nullopt;
    }
    o.species = parser.value(species);
    const std::optional<CashFlowFormat> chosen = parseFormat(parser.value(format));
    if (!chosen) {
        error = QStringLiteral("formato inválido: %1 (sintetico ou analitico)")
                    .arg(parser.value(format));
        return std::nullopt;
    }
    o.format = *chosen;
    o.dayColumns = parser.isSet(days) || o.format == CashFlowFormat::Analitico;
    o.output = parser.value(output);
    o.xlsxReport = parser.value(xlsxReport);
    o.xlsxReportOneSheet = parser.isSet(xlsxReportOneSheet);
    o.closingChart = parser.isSet(closingChart);
    if (o.output.isEmpty() && o.xlsxReport.isEmpty()) {
        error = QStringLiteral("informe o arquivo PDF com --output ARQUIVO (ou a planilha com "
                               "--xlsx-report ARQUIVO)");
        return std::nullopt;
    }
    o.xlsx = parser.value(xlsx);
    o.quiet = parser.isSet(quiet);
    if (parser.isSet(timeout)) {
        o.timeoutSeconds = parser.value(timeout).toDouble(&ok);
        if (!ok || !(o.timeoutSeconds > 0)) {
            error = QStringLiteral("tempo limite inválido em --timeout: %1 (segundos, maior que 0)")
                        .arg(parser.value(timeout));
            return std::nullopt;
        }
    }
    return o;
}

} // namespace runner
