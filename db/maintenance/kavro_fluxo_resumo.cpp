// kavro-fluxo-resumo: upkeep of the cash flow's day summary and daily balances, for
// administrators and schedulers (see the README).
#include "base/MessageLanguage.h"
#include "cli/ProgramHelp.h"
#include "cli/ProgramLanguage.h"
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

// Turns a command line into one job on one database and an exit code. main has readOptions check
// the parsed options into an Options, run hands that to connect for an open session, and a
// SummaryMaintenance on that session sums, compares or rebuilds. Bad parameters travel as
// std::invalid_argument and are met before a connection is opened; a refusal by the database
// travels as dbe::DbError. Both end in main with the same code, and only a finished check can give
// the code for differences.
constexpr int exitClean = 0;
// Kept apart from exitError so that a scheduler can tell a check that ran and found something from
// one that could not run. The help's epilogue states these three numbers in each language and has
// to change with them.
constexpr int exitDifferences = 1;
constexpr int exitError = 2;

const QString kProgram = QStringLiteral("kavro-fluxo-resumo");

// The text goes in as an argument of %s, not as the format, so a percent sign in it prints as
// itself. qPrintable converts to the local 8-bit encoding, and its temporary lives until fprintf
// returns.
void say(const QString& text) {
    std::fprintf(stdout, "%s\n", qPrintable(text));
}

// As readOptions returns it, exactly one of sqliteFolder and pgConninfo is non-empty, which is how
// connect picks the server, and period has a bound only when the action is Check.
struct Options {
    QString sqliteFolder;
    QString pgConninfo;
    enum class Action { Refresh, Check, Rebuild } action = Action::Refresh;
    Period period;
};

// The texts are picked while this runs, not when they are printed, so the program's language has
// to be set before the call. The option names must stay the same as the strings readOptions asks
// the parser for: QCommandLineParser answers for an undeclared name with a warning and an empty or
// false result.
cli::ProgramHelp programHelp() {
    const auto said = base::localized;
    cli::ProgramHelp help;
    help.program = kProgram;
    help.synopsis = said("(--database PASTA | --pg CONNINFO) (--refresh-summary | --check-summary "
                         "[--from DATA] [--to DATA] | --rebuild-summary)",
                         "(--database CARPETA | --pg CONNINFO) (--refresh-summary | "
                         "--check-summary [--from FECHA] [--to FECHA] | --rebuild-summary)",
                         "(--database FOLDER | --pg CONNINFO) (--refresh-summary | "
                         "--check-summary [--from DATE] [--to DATE] | --rebuild-summary)");
    help.description = said(
        "Mantém o resumo diário do fluxo de caixa e os saldos diários de um banco Kavro. O "
        "relatório lê os dias marcados direto das movimentações; --refresh-summary os soma de "
        "novo no resumo (rode-o num agendador, por exemplo a cada hora, com um login de "
        "manutenção no PostgreSQL).",
        "Mantiene el resumen diario del flujo de caja y los saldos diarios de una base Kavro. El "
        "informe lee los días marcados directamente de los movimientos; --refresh-summary los "
        "vuelve a sumar en el resumen (ejecútelo en un planificador, por ejemplo cada hora, con "
        "un login de mantenimiento en PostgreSQL).",
        "Maintains the daily cash-flow summary and the daily balances of a Kavro database. The "
        "report reads the marked days straight from the movements; --refresh-summary sums them "
        "into the summary again (run it from a scheduler, for instance every hour, with a "
        "maintenance login on PostgreSQL).");
    const QString date = said("DATA", "FECHA", "DATE");
    help.options = {
        {QStringLiteral("database"),
         said("PASTA", "CARPETA", "FOLDER"),
         said("Pasta de um banco Kavro SQLite.", "Carpeta de una base Kavro SQLite.",
              "Folder of a Kavro SQLite database."),
         {}},
        {QStringLiteral("pg"),
         QStringLiteral("CONNINFO"),
         said("Conexão PostgreSQL (conninfo da libpq) de um login membro de kavro_manutencao.",
              "Conexión PostgreSQL (conninfo de libpq) de un login miembro de kavro_manutencao.",
              "PostgreSQL connection (libpq conninfo) of a login that is a member of "
              "kavro_manutencao."),
         {}},
        {QStringLiteral("refresh-summary"),
         {},
         said("Soma de novo os dias marcados.", "Vuelve a sumar los días marcados.",
              "Sums the marked days again."),
         {}},
        {QStringLiteral("check-summary"),
         {},
         said("Compara o resumo e os saldos diários com as movimentações e lista cada dia "
              "diferente.",
              "Compara el resumen y los saldos diarios con los movimientos y lista cada día "
              "distinto.",
              "Compares the summary and the daily balances with the movements and lists every "
              "day that differs."),
         {}},
        {QStringLiteral("rebuild-summary"),
         {},
         said("Refaz o resumo e os saldos diários a partir das movimentações.",
              "Rehace el resumen y los saldos diarios a partir de los movimientos.",
              "Rebuilds the summary and the daily balances from the movements."),
         {}},
        {QStringLiteral("from"),
         date,
         said("Primeiro dia verificado (dd/mm/aaaa).", "Primer día verificado (dd/mm/aaaa).",
              "First day checked (dd/mm/yyyy)."),
         {}},
        {QStringLiteral("to"),
         date,
         said("Último dia verificado (dd/mm/aaaa).", "Último día verificado (dd/mm/aaaa).",
              "Last day checked (dd/mm/yyyy)."),
         {}},
    };
    help.epilogue =
        cli::rolePasswordNote() + cli::messageLanguageNote() +
        said(
            "Saída: 0 pronto (--check-summary: tudo confere); 1 --check-summary achou diferenças;\n"
            "2 parâmetros inválidos ou o banco recusou (o motivo é dito).",
            "Salida: 0 listo (--check-summary: todo coincide); 1 --check-summary encontró\n"
            "diferencias; 2 parámetros no válidos o la base rechazó (se dice el motivo).",
            "Exit: 0 done (--check-summary: everything matches); 1 --check-summary found\n"
            "differences; 2 invalid parameters or the database refused (the reason is told).");
    return help;
}

// An option left out gives nullopt, an open end of the period. An option given with text that is
// no date throws, so a typing error cannot silently widen the check to all days.
std::optional<QDate> dateOption(const QCommandLineParser& parser, const QString& name) {
    if (!parser.isSet(name))
        return std::nullopt;
    const QString text = parser.value(name);
    // The day-first form is tried first and ISO second: 05/03/2024 is 5 March, and 2024-03-05
    // fails the first pattern and gives the same day by the second. 31/02/2024 fails both and is
    // refused.
    QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!day.isValid())
        day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid())
        throw std::invalid_argument(base::localized("data inválida em --%1: %2 (use dd/mm/aaaa)",
                                                    "fecha no válida en --%1: %2 (use dd/mm/aaaa)",
                                                    "invalid date in --%1: %2 (use dd/mm/yyyy)")
                                        .arg(name, text)
                                        .toStdString());
    return day;
}

// Checks run from the general to the particular: the database, the action, the form of the dates,
// then whether dates fit the action. The first failure throws, so the user hears of one mistake at
// a time. Messages leave as UTF-8 through toStdString, and main reads them back as UTF-8.
Options readOptions(const QCommandLineParser& parser) {
    Options o;
    o.sqliteFolder = parser.value(QStringLiteral("database"));
    o.pgConninfo = parser.value(QStringLiteral("pg"));
    // Equal emptiness covers both wrong cases at once: neither given (true == true) and both given
    // (false == false). An option given with an empty value counts as not given.
    if (o.sqliteFolder.isEmpty() == o.pgConninfo.isEmpty())
        throw std::invalid_argument(
            base::localized("informe o banco com --database PASTA ou --pg CONNINFO (um dos dois)",
                            "indique la base con --database CARPETA o --pg CONNINFO (uno de los "
                            "dos)",
                            "give the database with --database FOLDER or --pg CONNINFO (one of "
                            "the two)")
                .toStdString());
    // Adding the flags finds a missing action and a conflicting pair with one test: none gives 0,
    // --refresh-summary with --check-summary gives 2, and only 1 passes.
    const int actions = int(parser.isSet(QStringLiteral("refresh-summary"))) +
                        int(parser.isSet(QStringLiteral("check-summary"))) +
                        int(parser.isSet(QStringLiteral("rebuild-summary")));
    if (actions != 1)
        throw std::invalid_argument(
            base::localized(
                "escolha uma ação: --refresh-summary, --check-summary ou --rebuild-summary",
                "elija una acción: --refresh-summary, --check-summary o --rebuild-summary",
                "choose one action: --refresh-summary, --check-summary or --rebuild-summary")
                .toStdString());
    // Refresh needs no branch. Exactly one flag is set by now, so if it is neither of these two it
    // is --refresh-summary, and o.action already holds Refresh from its initializer.
    if (parser.isSet(QStringLiteral("check-summary")))
        o.action = Options::Action::Check;
    else if (parser.isSet(QStringLiteral("rebuild-summary")))
        o.action = Options::Action::Rebuild;
    o.period = {dateOption(parser, QStringLiteral("from")),
                dateOption(parser, QStringLiteral("to"))};
    // Refresh and rebuild take no period. Refusing the dates keeps a user from believing that
    // --rebuild-summary --from 01/01/2024 rebuilt only the days since then.
    if ((o.period.from || o.period.to) && o.action != Options::Action::Check)
        throw std::invalid_argument(base::localized("--from e --to valem só para --check-summary",
                                                    "--from y --to valen solo para "
                                                    "--check-summary",
                                                    "--from and --to are only for --check-summary")
                                        .toStdString());
    // Equal dates pass, since both ends name days that are checked: --from and --to with the same
    // date ask for that single day. With one end open there is nothing to compare.
    if (o.period.from && o.period.to && *o.period.from > *o.period.to)
        throw std::invalid_argument(base::localized("--from é posterior a --to",
                                                    "--from es posterior a --to",
                                                    "--from is later than --to")
                                        .toStdString());
    return o;
}

// Returns a session ready for SummaryMaintenance, or throws dbe::DbError. A PostgreSQL login
// brings its rights with it, so that branch ends at once; a SQLite session has to have its role
// enabled before it is handed over.
std::unique_ptr<dbe::HostConnection> connect(const Options& o) {
    if (!o.pgConninfo.isEmpty())
        return std::make_unique<dbe::HostConnection>(
            QStringLiteral("POSTGRES"),
            dbe::ParamList({QStringLiteral("CONNINFO=") + o.pgConninfo}));
    // Tested before the connection is made, so a mistyped folder is answered by name. SQLite by
    // default creates a missing file when opening it, which would hide the mistake.
    if (!QFileInfo::exists(kavro::sqlite_server::mainFile(o.sqliteFolder)))
        throw dbe::DbError(base::localized("não há banco Kavro em %1", "no hay base Kavro en %1",
                                           "there is no Kavro database in %1")
                               .arg(o.sqliteFolder));
    auto connection = std::make_unique<dbe::HostConnection>(
        QStringLiteral("SQLITE"), kavro::sqlite_server::connectionParams(o.sqliteFolder));
    // The role's password is a secret: from the environment or the demo's file, never the
    // command line.
    const QString rolePassword = cli::findRolePassword();
    if (rolePassword.isEmpty())
        throw dbe::DbError(cli::rolePasswordHint());
    // The role has to be enabled on this very connection, the one run goes on to use. The password
    // is bound to :senha, which keeps it out of the SQL text and needs no quoting.
    try {
        connection->execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
                            {{QStringLiteral("senha"), rolePassword}});
    } catch (const dbe::DbError& refused) {
        // Rethrown with the hint added, because the database's own words do not say where the
        // password is looked up. The native code is carried over for whoever inspects the error.
        throw dbe::DbError(refused.message() + QStringLiteral("; ") + cli::rolePasswordHint(),
                           refused.nativeCode());
    }
    return connection;
}

int run(const Options& o) {
    // Declared before maintenance, which keeps only a reference to the session: locals are
    // destroyed in reverse order, so the connection outlives its user.
    const auto connection = connect(o);
    SummaryMaintenance maintenance(*connection);
    switch (o.action) {
    case Options::Action::Refresh: {
        const auto result = maintenance.refresh();
        say(base::localized("%1 dia(s) somado(s) de novo.", "%1 día(s) sumado(s) de nuevo.",
                            "%1 day(s) summed again.")
                .arg(result.daysSummed));
        return exitClean;
    }
    case Options::Action::Rebuild: {
        const auto result = maintenance.rebuild();
        say(base::localized("Resumo e saldos diários refeitos: %1 dia(s).",
                            "Resumen y saldos diarios rehechos: %1 día(s).",
                            "Summary and daily balances rebuilt: %1 day(s).")
                .arg(result.daysSummed));
        return exitClean;
    }
    case Options::Action::Check: {
        // With neither --from nor --to the period has two open ends, the same as check's default
        // argument.
        const auto result = maintenance.check(o.period);
        for (const auto& difference : result.differences)
            say(SummaryMaintenance::describe(difference));
        // Marked days are reported but leave the exit code alone, as they await a refresh and are
        // not differences. With 3 marked days and no difference the output is this line, then the
        // line that all matches, and the code is 0.
        if (result.markedDays > 0)
            say(base::localized("%1 dia(s) marcado(s) aguardam a atualização (o relatório os lê "
                                "das movimentações).",
                                "%1 día(s) marcado(s) esperan la actualización (el informe los "
                                "lee de los movimientos).",
                                "%1 marked day(s) await the refresh (the report reads them from "
                                "the movements).")
                    .arg(result.markedDays));
        // The count follows the list, so two differences print two described lines, then the total
        // 2, and end with code 1.
        if (!result.clean()) {
            say(base::localized("%1 diferença(s).", "%1 diferencia(s).", "%1 difference(s).")
                    .arg(result.differences.size()));
            return exitDifferences;
        }
        say(base::localized("Resumo e saldos diários conferem com as movimentações.",
                            "El resumen y los saldos diarios coinciden con los movimientos.",
                            "The summary and the daily balances match the movements."));
        return exitClean;
    }
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enumeration. A new action without a case would end here as an error.
    return exitError;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kProgram);
    kavro::sqlite_server::registerConnectionSetup();

    // Has to come before programHelp and before any message, since each localized text is fixed at
    // the moment it is asked for.
    cli::useProgramLanguage(QCoreApplication::arguments());
    const cli::ProgramHelp help = programHelp();
    QCommandLineParser parser;
    cli::declareOptions(parser, help);
    // A value here means the run ends at this point with that exit code; an empty optional means
    // the options are parsed and can be read.
    if (const std::optional<int> exitCode =
            cli::parseCommandLine(parser, help, QCoreApplication::arguments()))
        return *exitCode;
    Options options;
    // Kept apart from the try around run so that a wrong parameter is reported as a usage error,
    // with no database touched yet.
    try {
        options = readOptions(parser);
    } catch (const std::invalid_argument& e) {
        cli::printUsageError(kProgram, QString::fromUtf8(e.what()));
        return exitError;
    }
    try {
        return run(options);
    } catch (const dbe::DbError& e) {
        // The DbError's own QString message is used as it is; other exceptions have only what(),
        // read as UTF-8. Both handlers fall through to the shared exitError below.
        cli::printError(kProgram, e.message());
    } catch (const std::exception& e) {
        cli::printError(kProgram, QString::fromUtf8(e.what()));
    }
    return exitError;
}
