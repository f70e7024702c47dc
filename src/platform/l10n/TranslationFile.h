#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace l10n {

// A translation file that exists but cannot be read or parsed.
class TranslationFileError : public std::runtime_error {
public:
    explicit TranslationFileError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// One of Qt's own texts and its translation: `context` is the class that asks for the text
// (QPlatformTheme for dialog buttons, QLineEdit for its context menu, ...), `source` the built-in
// English text exactly as Qt spells it, mnemonic '&' included.
struct TranslatedText {
    QString context;
    QString source;
    QString translation;
};

struct TranslationLanguage {
    QString name;
    std::vector<TranslatedText> texts;
};

// The translation file of Qt's own texts, an INI file in UTF-8 with one section per language,
// in the order the languages are numbered (index 0 first):
//
//   ; comment lines start with ';' or '#'
//   [Portuguese]
//   QPlatformTheme::Cancel = Cancelar
//   QLineEdit::&Copy = &Copiar
//   "QMessageBox::Show Details..." = "Mostrar detalhes..."
//
// A key is a context, "::" and the source text; a value is the translation. Either may be put in
// double quotes to keep surrounding blanks or an '=' in a key; inside quotes \" \\ \n and \t are
// escapes. An unquoted value runs to the end of the line. An empty translation keeps Qt's text.
class TranslationFile {
public:
    // Throws TranslationFileError when the file cannot be read or is malformed.
    static TranslationFile load(const QString& path);
    // `origin` names the text in error messages.
    static TranslationFile parse(const QByteArray& content, const QString& origin);

    const std::vector<TranslationLanguage>& languages() const { return languages_; }
    QStringList languageNames() const;

private:
    std::vector<TranslationLanguage> languages_;
};

} // namespace l10n
