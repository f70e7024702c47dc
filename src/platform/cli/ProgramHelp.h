#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

// The command line of every program of the module, in the message language (see
// ProgramLanguage.h): its own help text (Qt's parser would frame it with English "Usage:" and
// "Options:"), --version, and usage errors that name the program and point to --help.
namespace cli {

struct OptionHelp {
    QString name;         // long name without dashes
    QString valueName;    // empty for a switch
    QString description;  // one sentence; wrapped by the help text
    QString defaultValue; // shown as "(padrão: ...)" when not empty
};

struct ProgramHelp {
    QString program;     // "kavro-fluxo-caixa"
    QString synopsis;    // what follows the program's name on the "Uso:" line
    QString description; // a paragraph under it
    QList<OptionHelp> options;
    QString epilogue; // exit codes, environment; printed as written
};

// "kavro-fluxo-caixa 0.1.0".
QString versionText(const QString& program);

// The whole help text, --help and --version included, options wrapped at 80 columns.
QString helpText(const ProgramHelp& help);

// Declares the help's options on `parser` (and -h/--help, -V/--version), with their defaults.
void declareOptions(QCommandLineParser& parser, const ProgramHelp& help);

// The reason `parser` refused the line it was given, in the module's language.
QString parseErrorText(const QCommandLineParser& parser);

// Prints the help or the version on standard output when the parsed line asks for one of them;
// true when it did.
bool answerHelpOrVersion(const QCommandLineParser& parser, const ProgramHelp& help);

// Reads `arguments` (program name first). Prints the help or the version on standard output and
// returns 0 when they were asked for; prints a usage error on standard error and returns 2 when
// the line does not parse; returns nothing when the program should go on. Needs no
// QCoreApplication, so a program can answer --help before it opens a display.
std::optional<int> parseCommandLine(QCommandLineParser& parser, const ProgramHelp& help,
                                    const QStringList& arguments);

// "use --help para ver os parâmetros", in the message language.
QString seeHelpText();

// The help's paragraphs that every program opening a database, or choosing its language from the
// environment, prints the same way; each ends with an empty line, for the exit codes after it.
QString rolePasswordNote();
QString messageLanguageNote();

// "<program>: <text>" on standard error.
void printError(const QString& program, const QString& text);
// A usage error: "<program>: <text>" and the pointer to --help, on standard error.
void printUsageError(const QString& program, const QString& text);

} // namespace cli
