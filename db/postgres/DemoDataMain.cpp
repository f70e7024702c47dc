// kavro-demo-data-pg: installs the Kavro schemas into a PostgreSQL database and fills them with
// the same deterministic demo data as the embedded database's generator.

#include "kavro/postgres_server/PostgresDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>

namespace {

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

[[noreturn]] void usageError(const QString& text) {
    say(QStringLiteral("kavro-demo-data-pg: %1").arg(text));
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavro-demo-data-pg"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Installs the Kavro schemas into a PostgreSQL database and fills them with demo data. "
        "Install as a superuser or a member of pg_read_all_stats."));
    parser.addHelpOption();
    const QCommandLineOption conninfoOption(
        QStringLiteral("conninfo"),
        QStringLiteral("libpq connection string of the database (default: $KAVRO_PG_CONNINFO). "
                       "A password is best left to ~/.pgpass or $PGPASSWORD."),
        QStringLiteral("CONNINFO"));
    const QCommandLineOption replaceOption(
        QStringLiteral("replace"), QStringLiteral("Replace the Kavro schemas of the database."));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the data (default 1)."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption movementsOption(
        QStringLiteral("movements"),
        QStringLiteral("Number of bank movements (default %1).").arg(kavro::demo::defaultMovements),
        QStringLiteral("N"));
    const QCommandLineOption lastDayOption(
        QStringLiteral("last-day"),
        QStringLiteral("Last day of realized movements, YYYY-MM-DD (default today)."),
        QStringLiteral("DATE"));
    const QCommandLineOption monthsOption(QStringLiteral("months"),
                                          QStringLiteral("Months of history (default 12)."),
                                          QStringLiteral("N"), QStringLiteral("12"));
    parser.addOptions(
        {conninfoOption, replaceOption, seedOption, movementsOption, lastDayOption, monthsOption});
    parser.process(app);

    QString conninfo = parser.value(conninfoOption);
    if (conninfo.isEmpty())
        conninfo = qEnvironmentVariable("KAVRO_PG_CONNINFO");
    if (conninfo.isEmpty())
        usageError(QStringLiteral("give --conninfo or set KAVRO_PG_CONNINFO"));

    kavro::demo::DemoOptions options;
    bool ok = false;
    options.seed = parser.value(seedOption).toULongLong(&ok);
    if (!ok)
        usageError(QStringLiteral("--seed takes a non-negative integer"));
    if (parser.isSet(movementsOption)) {
        options.movements = parser.value(movementsOption).toLongLong(&ok);
        if (!ok || options.movements < 1)
            usageError(QStringLiteral("--movements takes a positive integer"));
    }
    options.lastDay = parser.isSet(lastDayOption)
                          ? QDate::fromString(parser.value(lastDayOption), Qt::ISODate)
                          : QDate::currentDate();
    if (!options.lastDay.isValid())
        usageError(QStringLiteral("--last-day takes a date YYYY-MM-DD"));
    options.months = parser.value(monthsOption).toInt(&ok);
    if (!ok || options.months < 1 || options.months > 240)
        usageError(QStringLiteral("--months takes a number from 1 to 240"));

    QElapsedTimer timer;
    timer.start();
    try {
        say(QStringLiteral("Gerando %1 movimentos bancários (semente %2, até %3)")
                .arg(options.movements)
                .arg(options.seed)
                .arg(options.lastDay.toString(Qt::ISODate)));
        const kavro::demo::DemoSummary summary = kavro::postgres_server::loadDemo(
            dbe::ParamList({QStringLiteral("CONNINFO=") + conninfo}), options,
            parser.isSet(replaceOption), [](qint64 done, qint64 total) {
                say(QStringLiteral("  %1 / %2 movimentos bancários").arg(done).arg(total));
            });
        say(QStringLiteral("Pronto em %1 s: %2 movimentos, %3 pagamentos, %4 recebimentos, "
                           "%5 movimentos de cheque")
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1)
                .arg(summary.bankMovements)
                .arg(summary.payments)
                .arg(summary.receipts)
                .arg(summary.chequeMovements));
    } catch (const dbe::DbError& e) {
        say(QStringLiteral("kavro-demo-data-pg: %1").arg(e.message()));
        return 1;
    }
    return 0;
}
