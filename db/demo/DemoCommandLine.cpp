#include "DemoCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <dbe/DbError.h>

namespace kavro::demo {

void readCommandLine(QCoreApplication& app, QCommandLineParser& parser, const QString& name,
                     void (*addOptions)(QCommandLineParser&)) {
    QCoreApplication::setApplicationName(name);
    addOptions(parser);
    parser.process(app);
}

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void sayError(const QString& text) {
    say(QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(), text));
}

void usageError(const QString& text) {
    sayError(text);
    std::exit(2);
}

void addDataOptions(QCommandLineParser& parser, SizeOptions size) {
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the data (default 1)."),
                      QStringLiteral("N"), QStringLiteral("1")});
    if (size == SizeOptions::MovementsOrScale) {
        parser.addOption({QStringLiteral("scale"),
                          QStringLiteral("Size relative to the default of %1 bank movements.")
                              .arg(defaultMovements),
                          QStringLiteral("X")});
    }
    parser.addOption(
        {QStringLiteral("movements"),
         size == SizeOptions::MovementsOrScale
             ? QStringLiteral("Number of bank movements.")
             : QStringLiteral("Number of bank movements (default %1).").arg(defaultMovements),
         QStringLiteral("N")});
    parser.addOption({QStringLiteral("last-day"),
                      QStringLiteral("Last day of realized movements, YYYY-MM-DD (default today)."),
                      QStringLiteral("DATE")});
    parser.addOption({QStringLiteral("months"), QStringLiteral("Months of history (default 12)."),
                      QStringLiteral("N"), QStringLiteral("12")});
}

namespace {

qint64 readMovements(const QCommandLineParser& parser) {
    bool ok = false;
    const qint64 movements = parser.value(QStringLiteral("movements")).toLongLong(&ok);
    if (!ok || movements < 1)
        usageError(QStringLiteral("--movements takes a positive integer"));
    return movements;
}

qint64 readScaledMovements(const QCommandLineParser& parser) {
    bool ok = false;
    const double scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
    if (!ok || !(scale > 0) || scale > 10000)
        usageError(QStringLiteral("--scale takes a positive number"));
    return std::max<qint64>(1, std::llround(double(defaultMovements) * scale));
}

} // namespace

DemoOptions readDataOptions(const QCommandLineParser& parser, SizeOptions size) {
    DemoOptions options;
    bool ok = false;
    options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok)
        usageError(QStringLiteral("--seed takes a non-negative integer"));
    const bool scaled =
        size == SizeOptions::MovementsOrScale && parser.isSet(QStringLiteral("scale"));
    if (scaled && parser.isSet(QStringLiteral("movements")))
        usageError(QStringLiteral("give --scale or --movements, not both"));
    if (parser.isSet(QStringLiteral("movements")))
        options.movements = readMovements(parser);
    else if (scaled)
        options.movements = readScaledMovements(parser);
    const QString lastDay = parser.value(QStringLiteral("last-day"));
    options.lastDay = parser.isSet(QStringLiteral("last-day"))
                          ? QDate::fromString(lastDay, Qt::ISODate)
                          : QDate::currentDate();
    if (!options.lastDay.isValid())
        usageError(QStringLiteral("--last-day takes a date YYYY-MM-DD"));
    options.months = parser.value(QStringLiteral("months")).toInt(&ok);
    if (!ok || options.months < 1 || options.months > 240)
        usageError(QStringLiteral("--months takes a number from 1 to 240"));
    return options;
}

QString loadStartText(const DemoOptions& options) {
    return QStringLiteral("Gerando %1 movimentos bancários (semente %2, até %3)")
        .arg(options.movements)
        .arg(options.seed)
        .arg(options.lastDay.toString(Qt::ISODate));
}

int reportLoad(const Load& load, const std::function<QString()>& afterSummary) {
    QElapsedTimer timer;
    timer.start();
    try {
        const DemoSummary summary = load([](qint64 done, qint64 total) {
            say(QStringLiteral("  %1 / %2 movimentos bancários").arg(done).arg(total));
        });
        say(QStringLiteral("Pronto em %1 s: %2 movimentos, %3 pagamentos, %4 recebimentos, "
                           "%5 movimentos de cheque%6")
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1)
                .arg(summary.bankMovements)
                .arg(summary.payments)
                .arg(summary.receipts)
                .arg(summary.chequeMovements)
                .arg(afterSummary ? afterSummary() : QString()));
    } catch (const dbe::DbError& e) {
        sayError(e.message());
        return 1;
    }
    return 0;
}

} // namespace kavro::demo
