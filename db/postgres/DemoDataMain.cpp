// kavro-demo-data-pg: installs the Kavro schemas into a PostgreSQL database and fills them with
// the same deterministic demo data as the embedded database's generator.

#include "DemoCommandLine.h"
#include "kavro/postgres_server/PostgresDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <dbe/ParamList.h>

namespace {

using kavro::demo::SizeOptions;

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Installs the Kavro schemas into a PostgreSQL database and fills them with demo data. "
        "Install as a superuser or a member of pg_read_all_stats."));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("conninfo"),
         QStringLiteral("libpq connection string of the database (default: $KAVRO_PG_CONNINFO). "
                        "A password is best left to ~/.pgpass or $PGPASSWORD."),
         QStringLiteral("CONNINFO")});
    parser.addOption(
        {QStringLiteral("replace"), QStringLiteral("Replace the Kavro schemas of the database.")});
    kavro::demo::addDataOptions(parser, SizeOptions::Movements);
}

QString conninfoOf(const QCommandLineParser& parser) {
    QString conninfo = parser.value(QStringLiteral("conninfo"));
    if (conninfo.isEmpty())
        conninfo = qEnvironmentVariable("KAVRO_PG_CONNINFO");
    if (conninfo.isEmpty())
        kavro::demo::usageError(QStringLiteral("give --conninfo or set KAVRO_PG_CONNINFO"));
    return conninfo;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    kavro::demo::readCommandLine(app, parser, QStringLiteral("kavro-demo-data-pg"), addOptions);

    const QString conninfo = conninfoOf(parser);
    const kavro::demo::DemoOptions options =
        kavro::demo::readDataOptions(parser, SizeOptions::Movements);
    const bool replace = parser.isSet(QStringLiteral("replace"));
    kavro::demo::say(kavro::demo::loadStartText(options));
    return kavro::demo::reportLoad([&](const kavro::demo::DemoGenerator::Progress& progress) {
        return kavro::postgres_server::loadDemo(
            dbe::ParamList({QStringLiteral("CONNINFO=") + conninfo}), options, replace, progress);
    });
}
