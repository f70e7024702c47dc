/*
 * Turns a text file of [language] sections and "context::text = translation" lines into a list of
 * languages with their texts. load() checks and reads the file, then parse() decodes it and goes
 * through the lines, leaving the splitting of each translation line to LineParser. Errors are
 * thrown as TranslationFileError, so a caller gets the complete contents or nothing.
 */
#include "TranslationFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <optional>

namespace l10n {
namespace {

// Larger files are certainly not translation files; refuse them instead of reading them whole.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

const QString kContextSeparator = QStringLiteral("::");

class LineParser {
public:
    LineParser(const QString& origin, int lineNumber)
        : origin_(origin)
        , lineNumber_(lineNumber) {}

    [[noreturn]] void fail(const QString& what) const {
        throw TranslationFileError(QStringLiteral("Translation file \"%1\", line %2: %3")
                                       .arg(origin_)
                                       .arg(lineNumber_)
                                       .arg(what));
    }

    // A double-quoted string starting at `pos` (on the quote); `pos` ends behind the closing one.
    QString quoted(const QString& line, qsizetype& pos) const {
        QString result;
        // The first step moves past the opening quote. For "a\"b" = x the result is a"b and pos
        // ends at 6, just behind the closing quote, where the caller goes on.
        for (++pos; pos < line.size(); ++pos) {
            const QChar c = line.at(pos);
            if (c == QLatin1Char('"')) {
                ++pos;
                return result;
            }
            if (c != QLatin1Char('\\')) {
                result += c;
                continue;
            }
            // A backslash at the very end has nothing to escape; leaving the loop reports the text
            // as not closed.
            if (++pos >= line.size())
                break;
            switch (line.at(pos).unicode()) {
            case u'"':
                result += QLatin1Char('"');
                break;
            case u'\\':
                result += QLatin1Char('\\');
                break;
            case u'n':
                result += QLatin1Char('\n');
                break;
            case u't':
                result += QLatin1Char('\t');
                break;
            default:
                // fail() throws, so an unknown escape is refused instead of being kept as written.
                fail(QStringLiteral("unknown escape \\%1").arg(line.at(pos)));
            }
        }
        fail(QStringLiteral("a quoted text is not closed"));
    }

    static void skipBlanks(const QString& line, qsizetype& pos) {
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
    }

    struct KeyValue {
        QString key;
        QString value;
        // Tells parse() whether blanks around the source text were written on purpose.
        bool keyQuoted = false;
    };

    // "key = value" with the key and the value as written (quotes resolved).
    KeyValue keyValue(const QString& line) const {
        qsizetype pos = 0;
        QString key;
        const bool keyQuoted = line.startsWith(QLatin1Char('"'));
        if (keyQuoted) {
            key = quoted(line, pos);
            skipBlanks(line, pos);
            if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
                fail(QStringLiteral("expected '=' after the quoted key"));
        } else {
            // An unquoted key ends at the first '='. The line QDialog::a=b = x gives the key
            // QDialog::a and the value "b = x", so a source text containing '=' needs a quoted
            // key.
            pos = line.indexOf(QLatin1Char('='));
            if (pos < 0)
                fail(QStringLiteral("expected a [language] section or a line \"context::text = "
                                    "translation\""));
            key = line.left(pos).trimmed();
        }
        // Both branches above leave pos on the '=' itself.
        ++pos; // the '='
        skipBlanks(line, pos);
        QString value;
        // Quotes keep outer blanks and resolve escapes. An unquoted value is trimmed and keeps its
        // backslashes, so \n in it stays two characters.
        if (pos < line.size() && line.at(pos) == QLatin1Char('"')) {
            value = quoted(line, pos);
            skipBlanks(line, pos);
            if (pos < line.size())
                fail(QStringLiteral("unexpected text after the quoted translation"));
        } else {
            value = line.mid(pos).trimmed();
        }
        return {key, value, keyQuoted};
    }

private:
    // Held by reference, so the string must outlive the parser. parse() meets this by making a new
    // parser for each line it examines.
    const QString& origin_;
    int lineNumber_;
};

QString decodeUtf8(const QByteArray& content, const QString& origin) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError() means something only after
    // it. Without that check, invalid bytes would turn into replacement characters unnoticed.
    QString text = decoder(content);
    if (decoder.hasError())
        throw TranslationFileError(
            QStringLiteral("Translation file \"%1\" is not valid UTF-8 text").arg(origin));
    // A byte order mark left in place would become part of the first line and hide a '[' or
    // comment sign there.
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

} // namespace

// The message is stored as UTF-8, so what() has to be decoded as such.
TranslationFileError::TranslationFileError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

TranslationFile TranslationFile::load(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        throw TranslationFileError(
            QStringLiteral("Translation file \"%1\" cannot be read: it is a folder").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TranslationFileError(QStringLiteral("Translation file \"%1\" cannot be read: %2")
                                       .arg(path, file.errorString()));
    // Checked before readAll() so that memory use stays bounded; a file of exactly 16777216 bytes
    // is still accepted.
    if (file.size() > kMaxFileSize)
        throw TranslationFileError(QStringLiteral("Translation file \"%1\" is too large (%2 bytes)")
                                       .arg(path)
                                       .arg(file.size()));
    const QByteArray content = file.readAll();
    // readAll() has no failure result of its own and may return only part of the data, so the
    // error state decides.
    if (file.error() != QFileDevice::NoError)
        throw TranslationFileError(QStringLiteral("Translation file \"%1\" cannot be read: %2")
                                       .arg(path, file.errorString()));
    return parse(content, path);
}

TranslationFile TranslationFile::parse(const QByteArray& content, const QString& origin) {
    const QString text = decodeUtf8(content, origin);
    TranslationFile result;
    // Language names are compared case-folded across the whole file, while translation keys are
    // compared exactly and within one language.
    QSet<QString> languageNames;
    QSet<QPair<QString, QString>> keysOfLanguage;
    int lineNumber = 0;
    for (const QStringView rawLine : QStringTokenizer(text, u'\n')) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match
        // those in an editor.
        ++lineNumber;
        // Trimming also removes the carriage return of Windows line endings.
        const QString line = rawLine.trimmed().toString();
        // Comments take whole lines; a ';' or '#' behind a translation belongs to it.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        const LineParser parser(origin, lineNumber);
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                parser.fail(QStringLiteral("a section name must end with ']'"));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (name.isEmpty())
                parser.fail(QStringLiteral("empty language name"));
            if (languageNames.contains(name.toCaseFolded()))
                parser.fail(QStringLiteral("language \"%1\" is defined twice").arg(name));
            languageNames.insert(name.toCaseFolded());
            // The language exists from its header on, so a section without translations is valid.
            // The name keeps its written spelling.
            result.languages_.push_back({name, {}});
            // The same key may appear once in each language, so the set starts empty for every
            // section.
            keysOfLanguage.clear();
            continue;
        }
        const auto [key, value, keyQuoted] = parser.keyValue(line);
        if (result.languages_.empty())
            parser.fail(QStringLiteral("a translation before the first [language] section"));
        // The first "::" separates the parts, so later ones stay in the source: QDialog::a::b
        // gives context QDialog and source a::b.
        const qsizetype separator = key.indexOf(kContextSeparator);
        const QString context = separator < 0 ? QString() : key.left(separator).trimmed();
        // The 2 is the length of the separator. In QPlatformTheme::&Save it stands at 14, so the
        // source starts at 16.
        QString source = separator < 0 ? QString() : key.mid(separator + 2);
        // A quoted key keeps the blanks of its source text, which must match the text Qt asks for
        // exactly.
        if (!keyQuoted)
            source = source.trimmed();
        // A key without a separator leaves both parts empty and so ends here too.
        if (context.isEmpty() || source.isEmpty())
            parser.fail(QStringLiteral("the key \"%1\" is not of the form context::text").arg(key));
        if (keysOfLanguage.contains({context, source}))
            parser.fail(QStringLiteral("\"%1\" is translated twice in language \"%2\"")
                            .arg(key, result.languages_.back().name));
        keysOfLanguage.insert({context, source});
        // An empty translation is accepted and stored; Localizer leaves it out when filling its
        // translator.
        result.languages_.back().texts.push_back({context, source, value});
    }
    // Ensures at least one language in a parsed file, on which Localizer's index limit depends.
    if (result.languages_.empty())
        throw TranslationFileError(
            QStringLiteral("Translation file \"%1\" defines no language").arg(origin));
    return result;
}

QStringList TranslationFile::languageNames() const {
    // Names keep the order of the sections, so a position in this list is also the index that
    // Localizer uses.
    QStringList names;
    for (const TranslationLanguage& language : languages_)
        names.append(language.name);
    return names;
}

} // namespace l10n
