// kavro-fluxo-resumo: upkeep of the cash flow's day summary and daily balances, for
// administrators and schedulers (see the README).
#include "cli/ProgramHelp.h"
#include "cli/RolePasswordLookup.h"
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

const QString kProgram = QStringLiteral("kavro-fluxo-resumo");

void say(const QString& text) {
    std::fprintf(stdout, "%s\n", qPrintable(text));
}

struct Options {
    QString sqliteFolder;
    QString pgConninfo;
    enum class Action { Refresh, Check, Rebuild } action = Action::Refresh;
    Period period;
};

cli::ProgramHelp programHelp() {
    cli::ProgramHelp help;
    help.program = kProgram;
    help.synopsis = QStringLiteral("(--database PASTA | --pg CONNINFO) (--refresh-summary | "
                                   "--check-summary [--from DATA] [--to DATA] | "
                                   "--rebuild-summary)");
    help.description = QStringLiteral(
        "Mantém o resumo diário do fluxo de caixa e os saldos diários de um banco Kavro. O "
        "relatório lê os dias marcados direto das movimentações; --refresh-summary os soma de "
        "novo no resumo (rode-o num agendador, por exemplo a cada hora, com um login de "
        "manutenção no PostgreSQL).");
    help.options = {
        {QStringLiteral("database"),
         QStringLiteral("PASTA"),
         QStringLiteral("Pasta de um banco Kavro SQLite."),
         {}},
        {QStringLiteral("pg"),
         QStringLiteral("CONNINFO"),
         QStringLiteral("Conexão PostgreSQL (conninfo da libpq) de um login membro de "
                        "kavro_manutencao."),
         {}},
        {QStringLiteral("refresh-summary"),
         {},
         QStringLiteral("Soma de novo os dias marcados."),
         {}},
        {QStringLiteral("check-summary"),
         {},
         QStringLiteral("Compara o resumo e os saldos diários com as movimentações e lista cada "
                        "dia diferente."),
         {}},
        {QStringLiteral("rebuild-summary"),
         {},
         QStringLiteral("Refaz o resumo e os saldos diários a partir das movimentações."),
         {}},
        {QStringLiteral("from"),
         QStringLiteral("DATA"),
         QStringLiteral("Primeiro dia verificado (dd/mm/aaaa)."),
         {}},
        {QStringLiteral("to"),
         QStringLiteral("DATA"),
         QStringLiteral("Último dia verificado (dd/mm/aaaa)."),
         {}},
    };
    help.epilogue = QStringLiteral(
        "Senha do papel KAVRO_USER (banco SQLite): da variável KAVRO_ROLE_PASSWORD ou, sem ela,\n"
        "do arquivo ${XDG_CONFIG_HOME:-~/.config}/kavro/role-password; nunca da linha de comando.\n"
        "\n"
        "Saída: 0 pronto (--check-summary: tudo confere); 1 --check-summary achou diferenças;\n"
        "2 parâmetros inválidos ou o banco recusou (o motivo é dito).");
    return help;
}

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

Options readOptions(const QCommandLineParser& parser) {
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
    // The role's password is a secret: from the environment or the demo's file, never the
    // command line.
    const QString rolePassword = cli::findRolePassword();
    if (rolePassword.isEmpty())
        throw dbe::DbError(cli::rolePasswordHint());
    try {
        connection->execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
                            {{QStringLiteral("senha"), rolePassword}});
    } catch (const dbe::DbError& refused) {
        throw dbe::DbError(refused.message() + QStringLiteral("; ") + cli::rolePasswordHint(),
                           refused.nativeCode());
    }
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
    QCoreApplication::setApplicationName(kProgram);
    kavro::sqlite_server::registerConnectionSetup();

    const cli::ProgramHelp help = programHelp();
    QCommandLineParser parser;
    cli::declareOptions(parser, help);
    if (const std::optional<int> exitCode =
            cli::parseCommandLine(parser, help, QCoreApplication::arguments()))
        return *exitCode;
    Options options;
    try {
        options = readOptions(parser);
    } catch (const std::invalid_argument& e) {
        cli::printUsageError(kProgram, QString::fromUtf8(e.what()));
        return exitError;
    }
    try {
        return run(options);
    } catch (const dbe::DbError& e) {
        cli::printError(kProgram, e.message());
    } catch (const std::exception& e) {
        cli::printError(kProgram, QString::fromUtf8(e.what()));
    }
    return exitError;
}
