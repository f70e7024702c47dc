/*
 * Puts the demo-data programs on the command line: it declares their options, turns the typed
 * values into DemoOptions, and runs a load while telling the user how it goes. readCommandLine
 * comes first, because it parses the arguments that readDataOptions later looks up and sets the
 * program name that error messages carry. The names and defaults listed by dataOptions have to
 * match what readDataOptions reads, and both must be given the same SizeOptions. Bad input ends
 * the process through usageError, while a database error during the load comes back as an exit
 * code from reportLoad.
 */
#include "DemoCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <base/MessageLanguage.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dbe/DbError.h>

namespace kavro::demo {

void readCommandLine(QCommandLineParser& parser, const cli::ProgramHelp& help) {
    // Set before parsing, since sayError and usageError take the program name from the
    // application.
    QCoreApplication::setApplicationName(help.program);
    // The help was built in the language chosen by useProgramLanguage before it.
    cli::declareOptions(parser, help);
    // A value here means the process has to end now with that code; an empty optional lets the
    // program go on.
    if (const std::optional<int> exitCode =
            cli::parseCommandLine(parser, help, QCoreApplication::arguments()))
        std::exit(*exitCode);
}

// The text goes through "%s", so a percent sign in it is printed as it is. qPrintable converts to
// the local 8-bit encoding.
void say(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void sayError(const QString& text) {
    // Both places are filled by one arg() call, so a "%1" or "%2" inside the error text is not
    // taken for a place to fill.
    say(QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(), text));
}

// Code after a call relies on this not returning: the readers below go on to use the value they
// have just checked.
void usageError(const QString& text) {
    cli::printUsageError(QCoreApplication::applicationName(), text);
    std::exit(2);
}

// The last field of an entry is its default. readDataOptions reads --seed and --months without
// asking whether they were given, so their "1" and "12" must stay valid numbers.
QList<cli::OptionHelp> dataOptions(SizeOptions size) {
    QList<cli::OptionHelp> options{
        {QStringLiteral("seed"), QStringLiteral("N"),
         base::localized("Semente dos dados.", "Semilla de los datos.", "Seed of the data."),
         QStringLiteral("1")}};
    // The default count is told once in the help: beside --scale when that option exists,
    // otherwise beside --movements.
    if (size == SizeOptions::MovementsOrScale) {
        options.append({QStringLiteral("scale"),
                        QStringLiteral("X"),
                        base::localized("Tamanho relativo ao padrão de %1 movimentos bancários.",
                                        "Tamaño relativo al predeterminado de %1 movimientos "
                                        "bancarios.",
                                        "Size relative to the default of %1 bank movements.")
                            .arg(defaultMovements),
                        {}});
        options.append(
            {QStringLiteral("movements"),
             QStringLiteral("N"),
             base::localized("Número de movimentos bancários.", "Número de movimientos bancarios.",
                             "Number of bank movements."),
             {}});
    } else {
        options.append({QStringLiteral("movements"),
                        QStringLiteral("N"),
                        base::localized("Número de movimentos bancários (padrão: %1).",
                                        "Número de movimientos bancarios (predeterminado: %1).",
                                        "Number of bank movements (default: %1).")
                            .arg(defaultMovements),
                        {}});
    }
    options.append({QStringLiteral("last-day"),
                    base::localized("DATA", "FECHA", "DATE"),
                    base::localized("Último dia de movimentos realizados, AAAA-MM-DD "
                                    "(padrão: hoje).",
                                    "Último día de movimientos realizados, AAAA-MM-DD "
                                    "(predeterminado: hoy).",
                                    "Last day of realized movements, YYYY-MM-DD (default: today)."),
                    {}});
    options.append(
        {QStringLiteral("months"), QStringLiteral("N"),
         base::localized("Meses de histórico.", "Meses de historial.", "Months of history."),
         QStringLiteral("12")});
    return options;
}

namespace {

qint64 readMovements(const QCommandLineParser& parser) {
    bool ok = false;
    const qint64 movements = parser.value(QStringLiteral("movements")).toLongLong(&ok);
    // The conversion fails on text that is not wholly a number, such as "12x"; zero and negative
    // counts are turned down by the second test.
    if (!ok || movements < 1)
        usageError(base::localized("--movements pede um número inteiro positivo",
                                   "--movements requiere un número entero positivo",
                                   "--movements needs a positive whole number"));
    return movements;
}

qint64 readScaledMovements(const QCommandLineParser& parser) {
    bool ok = false;
    const double scale = parser.value(QStringLiteral("scale")).toDouble(&ok);
    // Written as !(scale > 0) so that NaN, which compares false with everything, is refused too.
    // Infinity falls to the upper limit.
    if (!ok || !(scale > 0) || scale > 10000)
        usageError(base::localized("--scale pede um número positivo (até 10000)",
                                   "--scale requiere un número positivo (hasta 10000)",
                                   "--scale needs a positive number (up to 10000)"));
    // A scale so small that the product rounds to 0 still yields one movement; a scale of 2 gives
    // twice the default.
    return std::max<qint64>(1, std::llround(double(defaultMovements) * scale));
}

} // namespace

DemoOptions readDataOptions(const QCommandLineParser& parser, SizeOptions size) {
    DemoOptions options;
    bool ok = false;
    options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
    if (!ok)
        usageError(base::localized("--seed pede um número inteiro não negativo",
                                   "--seed requiere un número entero no negativo",
                                   "--seed needs a whole number, not negative"));
    // The size is tested first because --scale is declared only for MovementsOrScale, and
    // QCommandLineParser warns when asked about an option it does not know.
    const bool scaled =
        size == SizeOptions::MovementsOrScale && parser.isSet(QStringLiteral("scale"));
    if (scaled && parser.isSet(QStringLiteral("movements")))
        usageError(base::localized("informe --scale ou --movements, não os dois",
                                   "indique --scale o --movements, no los dos",
                                   "give --scale or --movements, not both"));
    // With neither option given, the count that DemoOptions starts with stays.
    if (parser.isSet(QStringLiteral("movements")))
        options.movements = readMovements(parser);
    else if (scaled)
        options.movements = readScaledMovements(parser);
    const QString lastDay = parser.value(QStringLiteral("last-day"));
    // Today stands in only when the option is absent. A date given but impossible, such as
    // 2024-02-30, becomes an invalid QDate and is refused below instead of being replaced.
    options.lastDay = parser.isSet(QStringLiteral("last-day"))
                          ? QDate::fromString(lastDay, Qt::ISODate)
                          : QDate::currentDate();
    if (!options.lastDay.isValid())
        usageError(base::localized("--last-day pede uma data AAAA-MM-DD",
                                   "--last-day requiere una fecha AAAA-MM-DD",
                                   "--last-day needs a date YYYY-MM-DD"));
    options.months = parser.value(QStringLiteral("months")).toInt(&ok);
    if (!ok || options.months < 1 || options.months > 240)
        usageError(base::localized("--months pede um número de 1 a 240",
                                   "--months requiere un número de 1 a 240",
                                   "--months needs a number from 1 to 240"));
    return options;
}

QString loadStartText(const DemoOptions& options) {
    return base::localized("Gerando %1 movimentos bancários (semente %2, até %3)",
                           "Generando %1 movimientos bancarios (semilla %2, hasta %3)",
                           "Generating %1 bank movements (seed %2, up to %3)")
        .arg(options.movements)
        .arg(options.seed)
        .arg(options.lastDay.toString(Qt::ISODate));
}

// The clock covers the load alone up to its summary. A DbError from the load or from afterSummary
// becomes exit code 1; other exceptions pass on to the caller.
int reportLoad(const Load& load, const std::function<QString()>& afterSummary) {
    QElapsedTimer timer;
    timer.start();
    try {
        const DemoSummary summary = load([](qint64 done, qint64 total) {
            say(base::localized("  %1 / %2 movimentos bancários", "  %1 / %2 movimientos bancarios",
                                "  %1 / %2 bank movements")
                    .arg(done)
                    .arg(total));
        });
        // The %6 follows the last word directly, so afterSummary must bring its own leading space
        // or punctuation. It is filled last, which leaves percent signs in its text untouched.
        say(base::localized("Pronto em %1 s: %2 movimentos, %3 pagamentos, %4 recebimentos, "
                            "%5 movimentos de cheque%6",
                            "Listo en %1 s: %2 movimientos, %3 pagos, %4 cobros, %5 movimientos "
                            "de cheque%6",
                            "Done in %1 s: %2 movements, %3 payments, %4 receipts, %5 cheque "
                            "movements%6")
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
