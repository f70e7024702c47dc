#include "ProgramHelp.h"

#include <QCommandLineParser>
#include <cstdio>

#ifndef KAVRO_VERSION
#error "KAVRO_VERSION comes from the project's version"
#endif

namespace cli {

namespace {

constexpr int kWidth = 80;
constexpr int kDescriptionColumn = 30;

void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// `text` broken into lines of at most `width` characters at spaces.
QStringList wrap(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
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

void appendOption(QString& out, const QString& column, const QString& description) {
    const QStringList lines = wrap(description, kWidth - kDescriptionColumn);
    const QString indent(kDescriptionColumn, QLatin1Char(' '));
    if (column.size() + 2 > kDescriptionColumn)
        out += column + QLatin1Char('\n') + indent;
    else
        out += column.leftJustified(kDescriptionColumn);
    out += lines.join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
}

QList<OptionHelp> standardOptions() {
    return {{QStringLiteral("help"), {}, QStringLiteral("Mostra esta ajuda e sai."), {}},
            {QStringLiteral("version"), {}, QStringLiteral("Mostra a versão e sai."), {}}};
}

} // namespace

QString versionText(const QString& program) {
    return program + QStringLiteral(" " KAVRO_VERSION);
}

QString helpText(const ProgramHelp& help) {
    QString out = QStringLiteral("Uso: %1 %2\n").arg(help.program, help.synopsis);
    if (!help.description.isEmpty())
        out += QLatin1Char('\n') + wrap(help.description, kWidth).join(QLatin1Char('\n')) +
               QLatin1Char('\n');
    out += QStringLiteral("\nOpções:\n");
    for (const OptionHelp& option : help.options) {
        QString description = option.description;
        if (!option.defaultValue.isEmpty())
            description += QStringLiteral(" (padrão: %1)").arg(option.defaultValue);
        appendOption(out, optionColumn(option), description);
    }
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
    for (const OptionHelp& option : help.options)
        parser.addOption(
            QCommandLineOption(option.name, option.description, option.valueName,
                               option.valueName.isEmpty() ? QString() : option.defaultValue));
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Mostra esta ajuda e sai.")));
    parser.addOption(QCommandLineOption({QStringLiteral("V"), QStringLiteral("version")},
                                        QStringLiteral("Mostra a versão e sai.")));
}

QString parseErrorText(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("opção desconhecida: %1")
            .arg((unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                 unknown.first());
    // Qt's own text (English) names the option that lacks its value.
    return QStringLiteral("linha de comando inválida (%1)").arg(parser.errorText());
}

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
    if (!parser.parse(arguments)) {
        printUsageError(help.program, parseErrorText(parser));
        return 2;
    }
    if (answerHelpOrVersion(parser, help))
        return 0;
    return std::nullopt;
}

void printError(const QString& program, const QString& text) {
    print(stderr, QStringLiteral("%1: %2\n").arg(program, text));
}

void printUsageError(const QString& program, const QString& text) {
    printError(program, text);
    printError(program, QStringLiteral("use --help para ver os parâmetros"));
}

} // namespace cli
