// kavro-demo-data: creates (or replaces) a Kavro SQLite database folder filled with realistic,
// deterministic demo data.

#include "DemoGenerator.h"
#include "ReportBranches.h"
#include "SqliteDemoLoader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>
#include <kavro/sqlite_server/SqliteServer.h>
#include <map>
#include <vector>

namespace {

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

[[noreturn]] void usageError(const QString& text) {
    say(QStringLiteral("kavro-demo-data: %1").arg(text));
    std::exit(2);
}

qint64 fileSizes(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files))
        total += f.size();
    return total;
}

// Companies of the database with the report rows of each branch the user may see.
void printSummary(const QString& folder, const QString& user) {
    dbe::HostConnection connection(QStringLiteral("SQLITE"),
                                   kavro::sqlite_server::connectionParams(folder, user));
    // The finance data is read only by a session that enabled the application role.
    connection.execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
                       {{QStringLiteral("senha"), qEnvironmentVariable("KAVRO_ROLE_PASSWORD")}});
    const auto& branches = kavro::demo::reportBranches();
    std::map<qint64, std::vector<qint64>> counts;
    for (size_t b = 0; b < branches.size(); ++b) {
        const dbe::ResultSet rows = connection.execute(branches[b].sql);
        for (int r = 0; r < rows.rowCount(); ++r) {
            auto& line = counts[rows.value(r, 0).toLongLong()];
            line.resize(branches.size());
            line[b] = rows.value(r, 1).toLongLong();
        }
    }
    const dbe::ResultSet companies = connection.execute(QStringLiteral(
        "SELECT codigo_empresa, razao_social, uf, kavro_permissao_empresa(codigo_empresa)"
        "  FROM kavro_fis.empresa ORDER BY codigo_empresa"));
    QString header =
        QStringLiteral("%1  %2").arg(QStringLiteral("Empresa"), -62).arg(QStringLiteral("UF"));
    for (const auto& branch : branches)
        header += QStringLiteral(" %1").arg(branch.name, 14);
    std::printf(
        "Banco %s, usuário %s\n%s\n", qPrintable(folder),
        qPrintable(
            connection.execute(QStringLiteral("SELECT kavro_user()")).value(0, 0).toString()),
        qPrintable(header));
    for (int r = 0; r < companies.rowCount(); ++r) {
        const qint64 code = companies.value(r, 0).toLongLong();
        QString line = QStringLiteral("(%1) %2  %3")
                           .arg(code, 2, 10, QLatin1Char('0'))
                           .arg(companies.value(r, 1).toString().left(57), -57)
                           .arg(companies.value(r, 2).toString());
        if (companies.value(r, 3).toInt() != 1) {
            line += QStringLiteral("  (sem permissão)");
        } else {
            const std::vector<qint64> line0(branches.size());
            const auto it = counts.find(code);
            for (qint64 n : it == counts.end() ? line0 : it->second)
                line += QStringLiteral(" %1").arg(n, 14);
        }
        std::printf("%s\n", qPrintable(line));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavro-demo-data"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates or replaces a Kavro SQLite database folder with demo data."));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Database folder to create or replace."),
                                            QStringLiteral("DIR"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the data (default 1)."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"),
        QStringLiteral("Size relative to the default of %1 bank movements.")
            .arg(kavro::demo::defaultMovements),
        QStringLiteral("X"));
    const QCommandLineOption movementsOption(QStringLiteral("movements"),
                                             QStringLiteral("Number of bank movements."),
                                             QStringLiteral("N"));
    const QCommandLineOption lastDayOption(
        QStringLiteral("last-day"),
        QStringLiteral("Last day of realized movements, YYYY-MM-DD (default today)."),
        QStringLiteral("DATE"));
    const QCommandLineOption monthsOption(QStringLiteral("months"),
                                          QStringLiteral("Months of history (default 12)."),
                                          QStringLiteral("N"), QStringLiteral("12"));
    const QCommandLineOption summaryOption(
        QStringLiteral("summary"),
        QStringLiteral(
            "Only show the companies of the database and their report rows per branch."));
    const QCommandLineOption userOption(
        QStringLiteral("user"), QStringLiteral("Session user of --summary (default KAVRO)."),
        QStringLiteral("NAME"));
    parser.addOptions({databaseOption, seedOption, scaleOption, movementsOption, lastDayOption,
                       monthsOption, summaryOption, userOption});
    parser.process(app);

    const QString folder = parser.value(databaseOption);
    if (folder.isEmpty())
        usageError(QStringLiteral("--database DIR is required"));
    if (parser.isSet(summaryOption)) {
        try {
            if (!QFileInfo::exists(kavro::sqlite_server::mainFile(folder)))
                usageError(QStringLiteral("no Kavro database in %1").arg(folder));
            printSummary(folder, parser.value(userOption));
            return 0;
        } catch (const dbe::DbError& e) {
            say(QStringLiteral("kavro-demo-data: %1").arg(e.message()));
            return 1;
        }
    }

    kavro::demo::DemoOptions options;
    bool ok = false;
    options.seed = parser.value(seedOption).toULongLong(&ok);
    if (!ok)
        usageError(QStringLiteral("--seed takes a non-negative integer"));
    if (parser.isSet(movementsOption) && parser.isSet(scaleOption))
        usageError(QStringLiteral("give --scale or --movements, not both"));
    if (parser.isSet(movementsOption)) {
        options.movements = parser.value(movementsOption).toLongLong(&ok);
        if (!ok || options.movements < 1)
            usageError(QStringLiteral("--movements takes a positive integer"));
    } else if (parser.isSet(scaleOption)) {
        const double scale = parser.value(scaleOption).toDouble(&ok);
        if (!ok || !(scale > 0) || scale > 10000)
            usageError(QStringLiteral("--scale takes a positive number"));
        options.movements =
            std::max<qint64>(1, std::llround(double(kavro::demo::defaultMovements) * scale));
    }
    options.lastDay = parser.isSet(lastDayOption)
                          ? QDate::fromString(parser.value(lastDayOption), Qt::ISODate)
                          : QDate::currentDate();
    if (!options.lastDay.isValid())
        usageError(QStringLiteral("--last-day takes a date YYYY-MM-DD"));
    options.months = parser.value(monthsOption).toInt(&ok);
    if (!ok || options.months < 1 || options.months > 240)
        usageError(QStringLiteral("--months takes a number from 1 to 240"));

    // A secret never travels on the command line, where every local user can read it.
    const QString password = qEnvironmentVariable("KAVRO_ROLE_PASSWORD");
    if (password.isEmpty())
        usageError(QStringLiteral("the role password is missing: set KAVRO_ROLE_PASSWORD"));

    const QString target = QDir(folder).absolutePath();
    say(QStringLiteral("Gerando %1 movimentos bancários (semente %2, até %3) em %4")
            .arg(options.movements)
            .arg(options.seed)
            .arg(options.lastDay.toString(Qt::ISODate), target));
    QElapsedTimer timer;
    timer.start();
    try {
        const kavro::demo::DemoSummary summary =
            kavro::demo::loadSqliteDemo(target, options, password, [](qint64 done, qint64 total) {
                say(QStringLiteral("  %1 / %2 movimentos bancários").arg(done).arg(total));
            });
        say(QStringLiteral("Pronto em %1 s: %2 movimentos, %3 pagamentos, %4 recebimentos, "
                           "%5 movimentos de cheque; %6 MB")
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1)
                .arg(summary.bankMovements)
                .arg(summary.payments)
                .arg(summary.receipts)
                .arg(summary.chequeMovements)
                .arg(double(fileSizes(target)) / (1024.0 * 1024.0), 0, 'f', 1));
    } catch (const dbe::DbError& e) {
        say(QStringLiteral("kavro-demo-data: %1").arg(e.message()));
        return 1;
    }
    return 0;
}
