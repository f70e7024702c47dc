// The runner's option parser: any command line (one argument per input line) is either
// accepted or refused with a message, never crashes.

#include "FuzzInput.h"
#include "RunnerOptions.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {

// Help and version end the process by design; such command lines are not this target's business.
bool asksForHelp(const QStringList& arguments) {
    static const QStringList helpNames = {QStringLiteral("h"), QStringLiteral("help"),
                                          QStringLiteral("V"), QStringLiteral("version")};
    for (const QString& a : arguments) {
        if (a.startsWith(QStringLiteral("--"))) {
            // A long option may be any of the option's names, short ones too ("--h").
            if (helpNames.contains(a.mid(2).section(QLatin1Char('='), 0, 0)))
                return true;
        } else if (a.startsWith(QLatin1Char('-')) &&
                   (a.contains(QLatin1Char('h')) || a.contains(QLatin1Char('V')))) {
            return true; // compacted short options
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList arguments = fuzz::lines(data, size);
    if (asksForHelp(arguments))
        return 0;
    arguments.prepend(QStringLiteral("kavro-fluxo-caixa"));
    QString error;
    const std::optional<runner::RunnerOptions> options = runner::parseOptions(arguments, error);
    if (!options && error.isEmpty())
        std::abort(); // a refusal always says why
    runner::parseDate(arguments.value(1));
    return 0;
}
