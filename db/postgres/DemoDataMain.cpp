// kavro-demo-data-pg: installs the Kavro schemas into a PostgreSQL database and fills them with
// the same deterministic demo data as the embedded database's generator.

#include "DemoCommandLine.h"
#include "base/MessageLanguage.h"
#include "cli/ProgramHelp.h"
#include "cli/ProgramLanguage.h"
#include "kavro/postgres_server/PostgresDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <dbe/ParamList.h>

namespace {

using kavro::demo::SizeOptions;

// Gathers a connection string and the size of the data from the command line, then hands both to
// kavro::postgres_server::loadDemo, which does the work. main runs in a fixed order: language,
// help and parsing, connection, data options, load. The help text is built after the language is
// chosen because its strings are picked as it is built. reportLoad wraps the load, supplies its
// progress callback and gives the program's exit code.
cli::ProgramHelp programHelp() {
    const auto said = base::localized;
    cli::ProgramHelp help;
    help.program = QStringLiteral("kavro-demo-data-pg");
    help.synopsis = said("[--conninfo CONNINFO] [--replace] [opções]",
                         "[--conninfo CONNINFO] [--replace] [opciones]",
                         "[--conninfo CONNINFO] [--replace] [options]");
    help.description =
        said("Instala os esquemas Kavro num banco PostgreSQL e os preenche com os mesmos dados "
             "de demonstração determinísticos do banco embutido. Instale como superusuário ou "
             "membro de pg_read_all_stats.",
             "Instala los esquemas Kavro en una base PostgreSQL y los llena con los mismos datos "
             "de demostración deterministas de la base embebida. Instale como superusuario o "
             "miembro de pg_read_all_stats.",
             "Installs the Kavro schemas into a PostgreSQL database and fills them with the same "
             "deterministic demonstration data as the embedded database's. Install as a "
             "superuser or a member of pg_read_all_stats.");
    help.options = {
        {QStringLiteral("conninfo"),
         QStringLiteral("CONNINFO"),
         said("Conexão libpq do banco (padrão: $KAVRO_PG_CONNINFO). A senha fica melhor em "
              "~/.pgpass ou PGPASSWORD.",
              "Conexión libpq de la base (predeterminada: $KAVRO_PG_CONNINFO). La contraseña va "
              "mejor en ~/.pgpass o PGPASSWORD.",
              "The database's libpq connection (default: $KAVRO_PG_CONNINFO). The password is "
              "better kept in ~/.pgpass or PGPASSWORD."),
         {}},
        {QStringLiteral("replace"),
         {},
         said("Substitui os esquemas Kavro do banco.", "Sustituye los esquemas Kavro de la base.",
              "Replaces the database's Kavro schemas."),
         {}},
    };
    // The options for the amount of data are shared through kavro::demo. The SizeOptions value
    // here must be the one main gives to readDataOptions, so that the options declared are the
    // ones read.
    help.options += kavro::demo::dataOptions(SizeOptions::Movements);
    help.epilogue =
        cli::messageLanguageNote() +
        said("Um login PostgreSQL (membro de kavro_user) vê as empresas que "
             "kavro_ger.usuario_empresa\n"
             "dá ao seu nome em maiúsculas, e nenhuma (relatório vazio) se não estiver nela. Os "
             "dados\n"
             "de demonstração dão a KAVRO as empresas 1 a 4, 6 e 7; a GERENTE, 1 a 8; a OPERADOR,\n"
             "1 e 2.\n"
             "\n"
             "Saída: 0 pronto; 1 o banco recusou (o motivo é dito); 2 parâmetros inválidos.",
             "Un login PostgreSQL (miembro de kavro_user) ve las empresas que\n"
             "kavro_ger.usuario_empresa da a su nombre en mayúsculas, y ninguna (informe vacío) si "
             "no\n"
             "está en ella. Los datos de demostración dan a KAVRO las empresas 1 a 4, 6 y 7; a\n"
             "GERENTE, 1 a 8; a OPERADOR, 1 y 2.\n"
             "\n"
             "Salida: 0 listo; 1 la base rechazó (se dice el motivo); 2 parámetros no válidos.",
             "A PostgreSQL login (a member of kavro_user) sees the companies "
             "kavro_ger.usuario_empresa\n"
             "gives its name in capitals, and none (an empty report) if it is not there. The\n"
             "demonstration data gives KAVRO the companies 1 to 4, 6 and 7; GERENTE, 1 to 8;\n"
             "OPERADOR, 1 and 2.\n"
             "\n"
             "Exit: 0 done; 1 the database refused (the reason is told); 2 invalid parameters.");
    return help;
}

// The option wins over the environment variable. Emptiness is tested, not isSet, so --conninfo
// with an empty value falls back to KAVRO_PG_CONNINFO just as a missing option does.
QString conninfoOf(const QCommandLineParser& parser) {
    QString conninfo = parser.value(QStringLiteral("conninfo"));
    if (conninfo.isEmpty())
        conninfo = qEnvironmentVariable("KAVRO_PG_CONNINFO");
    // usageError is relied on to end the program, as the return below hands on conninfo just as it
    // stands. An unset variable and an empty one both arrive here.
    if (conninfo.isEmpty())
        kavro::demo::usageError(
            base::localized("informe o banco com --conninfo ou na variável KAVRO_PG_CONNINFO",
                            "indique la base con --conninfo o en la variable KAVRO_PG_CONNINFO",
                            "give the database with --conninfo or in the variable "
                            "KAVRO_PG_CONNINFO"));
    return conninfo;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    cli::useProgramLanguage(QCoreApplication::arguments());
    QCommandLineParser parser;
    // Fills the parser that every later step reads, so neither conninfoOf nor readDataOptions can
    // move above it.
    kavro::demo::readCommandLine(parser, programHelp());

    // Settled before the start text is printed, so a run without a database stops on the usage
    // message and never announces a load.
    const QString conninfo = conninfoOf(parser);
    const kavro::demo::DemoOptions options =
        kavro::demo::readDataOptions(parser, SizeOptions::Movements);
    const bool replace = parser.isSet(QStringLiteral("replace"));
    kavro::demo::say(kavro::demo::loadStartText(options));
    // The load is passed as a callable so that reportLoad can run it with its own progress
    // callback. The captures are by reference, which holds because conninfo, options and replace
    // live in main until this call has returned.
    return kavro::demo::reportLoad([&](const kavro::demo::DemoGenerator::Progress& progress) {
        // The connection string goes on whole as one parameter: host=db dbname=x becomes
        // CONNINFO=host=db dbname=x. CONNINFO is also the name connectWith in PostgresCopySink.cpp
        // looks up; there it is passed as dbname with expansion on, and libpq takes it apart.
        return kavro::postgres_server::loadDemo(
            dbe::ParamList({QStringLiteral("CONNINFO=") + conninfo}), options, replace, progress);
    });
}
