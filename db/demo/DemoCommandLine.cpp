#include "DemoCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dbe/DbError.h>

namespace kavro::demo {

void readCommandLine(QCommandLineParser& parser, const cli::ProgramHelp& help) {
    QCoreApplication::setApplicationName(help.program);
    cli::declareOptions(parser, help);
    if (const std::optional<int> exitCode =
            cli::parseCommandLine(parser, help, QCoreApplication::arguments()))
        std::exit(*exitCode);
}

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void sayError(const QString& text) {
    say(QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(), text));
}

void usageError(const QString& text) {
    cli::printUsageError(QCoreApplication::applicationName(), text);
    std::exit(2);
}

QList<cli::OptionHelp> dataOptions(SizeOptions size) {
    QList<cli::OptionHelp> options{{QStringLiteral("seed"), QStringLiteral("N"),
                                    QStringLiteral("Semente dos dados."), QStringLiteral("1")}};
    if (size == SizeOptions::MovementsOrScale) {
        options.append({QStringLiteral("scale"),
                        QStringLiteral("X"),
                        QStringLiteral("Tamanho relativo ao padrão de %1 movimentos bancários.")
                            .arg(defaultMovements),
                        {}});
        options.append({QStringLiteral("movements"),
                        QStringLiteral("N"),
                        QStringLiteral("Número de movimentos bancários."),
                        {}});
    } else {
        options.append(
            {QStringLiteral("movements"),
             QStringLiteral("N"),
             QStringLiteral("Número de movimentos bancários (padrão: %1).").arg(defaultMovements),
             {}});
    }
    options.append({QStringLiteral("last-day"),
                    QStringLiteral("DATA"),
                    QStringLiteral("Último dia de movimentos realizados, AAAA-MM-DD "
                                   "(padrão: hoje)."),
                    {}});
    options.append({QStringLiteral("months"), QStringLiteral("N"),
                    QStringLiteral("Meses de histórico."), QStringLiteral("12")});
    return options;
}

namespace {

qint64 readMovements(const QCommandLineParser& parser) {
    bool ok = false;
    const qint64 movements = parser.value(QStringLiteral("movements")).toLongLong(&ok);
    if (!ok || movements < 1)
        usageError(QStringLiteral("--movements pede um número inteiro positivo"));
    return movements;
}

qint64 readScaledMovements(const QCommandLineParser& parser) {
    bool ok = false;
    const double scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
    if (!ok || !(scale > 0) || scale > 10000)
        usageError(QStringLiteral("--scale pede um número positivo (até 10000)"));
    return std::max<qint64>(1, std::llround(double(defaultMovements) * scale));
}

} // namespace

DemoOptions readDataOptions(const QCommandLineParser& parser, SizeOptions size) {
    DemoOptions options;
    bool ok = false;
    options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok)
        usageError(QStringLiteral("--seed pede um número inteiro não negativo"));
    const bool scaled =
        size == SizeOptions::MovementsOrScale && parser.isSet(QStringLiteral("scale"));
    if (scaled && parser.isSet(QStringLiteral("movements")))
        usageError(QStringLiteral("informe --scale ou --movements, não os dois"));
    if (parser.isSet(QStringLiteral("movements")))
        options.movements = readMovements(parser);
    else if (scaled)
        options.movements = readScaledMovements(parser);
    const QString lastDay = parser.value(QStringLiteral("last-day"));
    options.lastDay = parser.isSet(QStringLiteral("last-day"))
                          ? QDate::fromString(lastDay, Qt::ISODate)
                          : QDate::currentDate();
    if (!options.lastDay.isValid())
        usageError(QStringLiteral("--last-day pede uma data AAAA-MM-DD"));
    options.months = parser.value(QStringLiteral("months")).toInt(&ok);
    if (!ok || options.months < 1 || options.months > 240)
        usageError(QStringLiteral("--months pede um número de 1 a 240"));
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
