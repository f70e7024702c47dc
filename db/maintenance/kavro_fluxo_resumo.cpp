// kavro-fluxo-resumo: upkeep of the cash flow's day summary and daily balances, for
// administrators and schedulers (see the README).
#include "kavro/maintenance/SummaryMaintenance.h"
#include "kavro/sqlite_server/SqliteServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>
#include <memory>

namespace {

using kavro::maintenance::Period;
using kavro::maintenance::SummaryMaintenance;

constexpr int exitClean = 0;
constexpr int exitDifferences = 1;
constexpr int exitError = 2;

void say(const QString& text) {
    std::fprintf(stdout, "%s\n", qPrintable(text));
}

void complain(const QString& text) {
    std::fprintf(stderr, "kavro-fluxo-resumo: %s\n", qPrintable(text));
}

struct Options {
    QString sqliteFolder;
    QString pgConninfo;
    enum class Action { Refresh, Check, Rebuild } action = Action::Refresh;
    Period period;
};

std::optional<QDate> dateOption(const QCommandLineParser& parser, const QString& name) {
    if (!parser.isSet(name))
        return std::nullopt;
    const QString text = parser.value(name);
    QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid())
        day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid())
        throw std::invalid_argument(QStringLiteral("data inválida em --%1: %2 (use dd/mm/aaaa)")
                                        .arg(name, text)
                                        .toStdString());
    return day;
}

Options parse(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Mantém o resumo diário do fluxo de caixa e os saldos diários de um banco Kavro."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("database"), QStringLiteral("Pasta de um banco Kavro SQLite."),
         QStringLiteral("pasta")},
        {QStringLiteral("pg"), QStringLiteral("Conexão PostgreSQL (conninfo da libpq)."),
         QStringLiteral("conninfo")},
        {QStringLiteral("refresh-summary"),
         QStringLiteral("Soma de novo os dias marcados (para um agendador).")},
        {QStringLiteral("check-summary"),
         QStringLiteral("Compara o resumo e os saldos diários com as movimentações; sai com 1 "
                        "se houver diferença.")},
        {QStringLiteral("rebuild-summary"),
         QStringLiteral("Refaz o resumo e os saldos diários a partir das movimentações.")},
        {QStringLiteral("from"), QStringLiteral("Primeiro dia verificado."),
         QStringLiteral("dd/mm/aaaa")},
        {QStringLiteral("to"), QStringLiteral("Último dia verificado."),
         QStringLiteral("dd/mm/aaaa")},
    });
    parser.process(app);

    Options o;
    o.sqliteFolder = parser.value(QStringLiteral("database"));
    o.pgConninfo = parser.value(QStringLiteral("pg"));
    if (o.sqliteFolder.isEmpty() == o.pgConninfo.isEmpty())
        throw std::invalid_argument(
            "informe o banco com --database PASTA ou --pg CONNINFO (um dos dois)");
    const int actions = int(parser.isSet(QStringLiteral("refresh-summary"))) +
                        int(parser.isSet(QStringLiteral("check-summary"))) +
                        int(parser.isSet(QStringLiteral("rebuild-summary")));
    if (actions != 1)
        throw std::invalid_argument("escolha uma ação: --refresh-summary, --check-summary ou "
                                    "--rebuild-summary");
    if (parser.isSet(QStringLiteral("check-summary")))
        o.action = Options::Action::Check;
    else if (parser.isSet(QStringLiteral("rebuild-summary")))
        o.action = Options::Action::Rebuild;
    o.period = {dateOption(parser, QStringLiteral("from")),
                dateOption(parser, QStringLiteral("to"))};
    if ((o.period.from || o.period.to) && o.action != Options::Action::Check)
        throw std::invalid_argument("--from e --to valem só para --check-summary");
    if (o.period.from && o.period.to && *o.period.from > *o.period.to)
        throw std::invalid_argument("--from é posterior a --to");
    return o;
}

std::unique_ptr<dbe::HostConnection> connect(const Options& o) {
    if (!o.pgConninfo.isEmpty())
        return std::make_unique<dbe::HostConnection>(
            QStringLiteral("POSTGRES"),
            dbe::ParamList({QStringLiteral("CONNINFO=") + o.pgConninfo}));
    if (!QFileInfo::exists(kavro::sqlite_server::mainFile(o.sqliteFolder)))
        throw dbe::DbError(QStringLiteral("não há banco Kavro em %1").arg(o.sqliteFolder));
    auto connection = std::make_unique<dbe::HostConnection>(
        QStringLiteral("SQLITE"), kavro::sqlite_server::connectionParams(o.sqliteFolder));
    // The role's password is a secret: taken from the environment, never the command line.
    const QString rolePassword = qEnvironmentVariable("KAVRO_ROLE_PASSWORD");
    if (rolePassword.isEmpty())
        throw dbe::DbError(QStringLiteral("defina KAVRO_ROLE_PASSWORD com a senha do papel %1")
                               .arg(QString::fromLatin1(kavro::sqlite_server::applicationRole)));
    connection->execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
                        {{QStringLiteral("senha"), rolePassword}});
    return connection;
}

int run(const Options& o) {
    const auto connection = connect(o);
    SummaryMaintenance maintenance(*connection);
    switch (o.action) {
    case Options::Action::Refresh: {
        const auto result = maintenance.refresh();
        say(QStringLiteral("%1 dia(s) somado(s) de novo.").arg(result.daysSummed));
        return exitClean;
    }
    case Options::Action::Rebuild: {
        const auto result = maintenance.rebuild();
        say(QStringLiteral("Resumo e saldos diários refeitos: %1 dia(s).").arg(result.daysSummed));
        return exitClean;
    }
    case Options::Action::Check: {
        const auto result = maintenance.check(o.period);
        for (const auto& difference : result.differences)
            say(SummaryMaintenance::describe(difference));
        if (result.markedDays > 0)
            say(QStringLiteral("%1 dia(s) marcado(s) aguardam a atualização (o relatório os lê "
                               "das movimentações).")
                    .arg(result.markedDays));
        if (!result.clean()) {
            say(QStringLiteral("%1 diferença(s).").arg(result.differences.size()));
            return exitDifferences;
        }
        say(QStringLiteral("Resumo e saldos diários conferem com as movimentações."));
        return exitClean;
    }
    }
    return exitError;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavro-fluxo-resumo"));
    try {
        return run(parse(app));
    } catch (const dbe::DbError& e) {
        complain(e.message());
    } catch (const std::exception& e) {
        complain(QString::fromUtf8(e.what()));
    }
    return exitError;
}
