#pragma once

#include "DemoGenerator.h"
#include "cli/ProgramHelp.h"

#include <QString>
#include <functional>

class QCommandLineParser;

// What the demo-data programs share on the command line: how they talk to the user, the options
// that shape the data, and the report of a load.
namespace kavro::demo {

// Names the program after `help`, declares its options and reads the application's command line;
// help and version (exit code 0) and a line that does not parse (exit code 2) end the process.
void readCommandLine(QCommandLineParser& parser, const cli::ProgramHelp& help);

// A line on standard error.
void say(const QString& text);
// The program's name, then the text, on standard error.
void sayError(const QString& text);
// A bad command line: said as sayError with the pointer to --help, then the process ends with
// exit code 2.
[[noreturn]] void usageError(const QString& text);

// How the user sizes the data: by the number of bank movements only, or also by a scale of the
// default number.
enum class SizeOptions { Movements, MovementsOrScale };

// --seed, --movements (and --scale), --last-day and --months, in the order the help lists them.
QList<cli::OptionHelp> dataOptions(SizeOptions size);
// Reads those options; a bad value is a usage error.
DemoOptions readDataOptions(const QCommandLineParser& parser, SizeOptions size);

// "Gerando N movimentos bancários (semente S, até D)".
QString loadStartText(const DemoOptions& options);

// Runs a load, saying its progress and then what it wrote, followed by `afterSummary()` when
// given. Returns the exit code: 0 loaded, 1 when the database refused (the reason said).
using Load = std::function<DemoSummary(const DemoGenerator::Progress& progress)>;
int reportLoad(const Load& load, const std::function<QString()>& afterSummary = {});

} // namespace kavro::demo
