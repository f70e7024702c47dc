/*
 * Turns one ProgramHelp description into a program's help text, parser options, version line and
 * usage errors. parseCommandLine drives a run: it parses the line, then reports a refusal, answers
 * help or version, or lets the program go on. The frame texts are looked up in the active message
 * language at the moment of each call, so the language has to be set before the options are
 * declared or the help is built. The same option list feeds the parser and the help text, which
 * keeps the two in step.
 */
#include "ProgramHelp.h"

#include "base/MessageLanguage.h"

#include <QCommandLineParser>
#include <cstdio>

#ifndef KAVRO_VERSION
#error "KAVRO_VERSION comes from the project's version"
#endif

namespace cli {

namespace {

// The frame every program's command line shares, one table per language.
struct FrameTexts {
    const char* usage;       // "Uso: <program> <synopsis>"
    const char* options;     // the heading of the option list
    const char* defaultNote; // after an option's description; %1 is the default
    const char* help;
    const char* version;
    const char* unknownOption; // %1 is the option as typed
    const char* invalidLine;   // %1 is Qt's own reason (English), kept as the detail
    const char* seeHelp;
};

// Filled by position: the entries must follow the field order of FrameTexts. All of them are plain
// strings, so the compiler would accept two swapped texts.
constexpr FrameTexts portugueseFrame{"Uso:",
                                     "Opções:",
                                     " (padrão: %1)",
                                     "Mostra esta ajuda e sai.",
                                     "Mostra a versão e sai.",
                                     "opção desconhecida: %1",
                                     "linha de comando inválida (%1)",
                                     "use --help para ver os parâmetros"};
constexpr FrameTexts spanishFrame{"Uso:",
                                  "Opciones:",
                                  " (predeterminado: %1)",
                                  "Muestra esta ayuda y sale.",
                                  "Muestra la versión y sale.",
                                  "opción desconocida: %1",
                                  "línea de órdenes no válida (%1)",
                                  "use --help para ver los parámetros"};
constexpr FrameTexts englishFrame{"Usage:",
                                  "Options:",
                                  " (default: %1)",
                                  "Shows this help and exits.",
                                  "Shows the version and exits.",
                                  "unknown option: %1",
                                  "invalid command line (%1)",
                                  "use --help to see the parameters"};

const FrameTexts& frame() {
    switch (base::messageLanguage()) {
    case 2:
        return spanishFrame;
    case 3:
        return englishFrame;
    default:
        return portugueseFrame;
    }
}

// The caller names the field and the table is chosen here, so with language 2 &FrameTexts::options
// gives "Opciones:". The tables hold UTF-8, hence the explicit conversion.
QString frameText(const char* FrameTexts::*member) {
    return QString::fromUtf8(frame().*member);
}

constexpr int kWidth = 80;
constexpr int kDescriptionColumn = 30;

// Encodes for the user's locale, which need not be UTF-8, and writes by length, without treating
// the text as a format string.
void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// `text` broken into lines of at most `width` characters at spaces.
QStringList wrap(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 counts the space before the word: at width 50, a line of 44 characters still takes
        // a word of 5 (50 in all) but not one of 6. A word longer than the width gets a line of
        // its own, unbroken, and the test for an empty line keeps a blank line from appearing
        // before it.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString optionColumn(const OptionHelp& option) {
    QString column = QStringLiteral("  --") + option.name;
    if (!option.valueName.isEmpty())
        column += QLatin1Char(' ') + option.valueName;
    return column;
}

// Descriptions start after 30 characters and get 80 - 30 = 50 per line; continuation lines are
// indented to the same place.
void appendOption(QString& out, const QString& column, const QString& description) {
    const QStringList lines = wrap(description, kWidth - kDescriptionColumn);
    const QString indent(kDescriptionColumn, QLatin1Char(' '));
    // At least two spaces must separate the option from its description. A column of 28 characters
    // just fits, as 28 + 2 = 30; one of 29 stands alone and its description starts on the next
    // line.
    if (column.size() + 2 > kDescriptionColumn)
        out += column + QLatin1Char('\n') + indent;
    else
        out += column.leftJustified(kDescriptionColumn);
    out += lines.join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
}

QList<OptionHelp> standardOptions() {
    return {{QStringLiteral("help"), {}, frameText(&FrameTexts::help), {}},
            {QStringLiteral("version"), {}, frameText(&FrameTexts::version), {}}};
}

} // namespace

QString versionText(const QString& program) {
    return program + QStringLiteral(" " KAVRO_VERSION);
}

QString helpText(const ProgramHelp& help) {
    // The arg() with several strings fills all places in one pass, so a "%1" inside the program
    // name or the synopsis is left as it is.
    QString out = QStringLiteral("%1 %2 %3\n")
                      .arg(frameText(&FrameTexts::usage), help.program, help.synopsis);
    if (!help.description.isEmpty())
        out += QLatin1Char('\n') + wrap(help.description, kWidth).join(QLatin1Char('\n')) +
               QLatin1Char('\n');
    out += QLatin1Char('\n') + frameText(&FrameTexts::options) + QLatin1Char('\n');
    for (const OptionHelp& option : help.options) {
        QString description = option.description;
        // Only the note goes through arg(), so a percent sign in the description is untouched. The
        // note is added before wrapping and may itself be broken across lines.
        if (!option.defaultValue.isEmpty())
            description += frameText(&FrameTexts::defaultNote).arg(option.defaultValue);
        appendOption(out, optionColumn(option), description);
    }
    // These two stand apart from the program's own options because they also have a short name, as
    // in "  -h, --help".
    for (const OptionHelp& option : standardOptions()) {
        const QString shortName =
            option.name == QStringLiteral("help") ? QStringLiteral("-h") : QStringLiteral("-V");
        appendOption(out, QStringLiteral("  %1, --%2").arg(shortName, option.name),
                     option.description);
    }
    if (!help.epilogue.isEmpty())
        out += QLatin1Char('\n') + help.epilogue + QLatin1Char('\n');
    return out;
}

void declareOptions(QCommandLineParser& parser, const ProgramHelp& help) {
    // Long options only: "-database" must not read as "-d -a -t ...".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // An option without a value name is a switch, so its default is withheld from the parser; the
    // help text still shows it.
    for (const OptionHelp& option : help.options)
        parser.addOption(
            QCommandLineOption(option.name, option.description, option.valueName,
                               option.valueName.isEmpty() ? QString() : option.defaultValue));
    // The program's own options must not use the names h, help, V or version, because the parser
    // refuses a name that is already declared.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        frameText(&FrameTexts::help)));
    parser.addOption(QCommandLineOption({QStringLiteral("V"), QStringLiteral("version")},
                                        frameText(&FrameTexts::version)));
}

QString parseErrorText(const QCommandLineParser& parser) {
    // Checked first so that an unknown option is reported in the message language instead of Qt's
    // English. Only the first one is named. Qt gives the names without dashes, so "x" is shown as
    // "-x" and "foo" as "--foo".
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return frameText(&FrameTexts::unknownOption)
            .arg((unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                 unknown.first());
    // Qt's own text (English) names the option that lacks its value.
    return frameText(&FrameTexts::invalidLine).arg(parser.errorText());
}

// Help wins when both are asked for.
bool answerHelpOrVersion(const QCommandLineParser& parser, const ProgramHelp& help) {
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, helpText(help));
        return true;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, versionText(help.program) + QLatin1Char('\n'));
        return true;
    }
    return false;
}

std::optional<int> parseCommandLine(QCommandLineParser& parser, const ProgramHelp& help,
                                    const QStringList& arguments) {
    // parse() only reports failure, whereas process() would print Qt's message and end the program
    // itself. declareOptions() must have run on this parser, or --help would count as unknown. A
    // refused line comes before help: --help together with an unknown option returns 2.
    if (!parser.parse(arguments)) {
        printUsageError(help.program, parseErrorText(parser));
        return 2;
    }
    if (answerHelpOrVersion(parser, help))
        return 0;
    return std::nullopt;
}

QString seeHelpText() {
    return frameText(&FrameTexts::seeHelp);
}

// Lines are broken by hand because helpText() adds the epilogue without wrapping it; a changed
// text needs its breaks set again in each language.
QString rolePasswordNote() {
    return base::localized(
        "Senha do papel KAVRO_USER (banco SQLite): da variável KAVRO_ROLE_PASSWORD ou, sem ela,\n"
        "do arquivo ${XDG_CONFIG_HOME:-~/.config}/kavro/role-password; nunca da linha de "
        "comando.\n\n",
        "Contraseña del rol KAVRO_USER (base SQLite): de la variable KAVRO_ROLE_PASSWORD o, sin\n"
        "ella, del archivo ${XDG_CONFIG_HOME:-~/.config}/kavro/role-password; nunca de la línea\n"
        "de órdenes.\n\n",
        "Password of the role KAVRO_USER (SQLite database): from the variable\n"
        "KAVRO_ROLE_PASSWORD or, without it, from the file\n"
        "${XDG_CONFIG_HOME:-~/.config}/kavro/role-password; never from the command line.\n\n");
}

QString messageLanguageNote() {
    return base::localized(
        "Idioma das mensagens: LANGUAGE, LC_ALL, LC_MESSAGES ou LANG (es, en; padrão português).\n"
        "\n",
        "Idioma de los mensajes: LANGUAGE, LC_ALL, LC_MESSAGES o LANG (es, en; predeterminado\n"
        "portugués).\n\n",
        "Message language: LANGUAGE, LC_ALL, LC_MESSAGES or LANG (es, en; Portuguese by\n"
        "default).\n\n");
}

void printError(const QString& program, const QString& text) {
    print(stderr, QStringLiteral("%1: %2\n").arg(program, text));
}

// Gives two lines, both starting with the program's name: the reason, such as "unknown option:
// --foo", then the pointer to the help.
void printUsageError(const QString& program, const QString& text) {
    printError(program, text);
    printError(program, seeHelpText());
}

} // namespace cli
