#pragma once

#include "TextTranslator.h"
#include "TranslationFile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace l10n {

// The control pack's localizer: Qt's own texts (dialog buttons, context menus of the editors,
// ...) in a language of a translation file (see TranslationFile for the format). While active,
// it feeds the selected language through a translator installed on the application.
class Localizer : public QObject {
    Q_OBJECT
public:
    explicit Localizer(QObject* parent = nullptr);
    ~Localizer() override;

    // Reads the translation file at `path`. Returns false, changing nothing, when no file exists
    // there. Throws TranslationFileError when the file exists but cannot be read or parsed; the
    // localizer is then left without a file and inactive (Qt's built-in texts).
    bool loadFromFile(const QString& path);
    bool isLoaded() const { return file_.has_value(); }
    QString fileName() const { return fileName_; }
    QStringList languages() const;

    // 0-based index into languages(). The index in use is limited to the languages the file
    // defines: asking for the second language of a file with only one gives the first.
    void setLanguageIndex(int index);
    int languageIndex() const; // -1 without a file
    QString languageName() const;

    // Without a loaded file the localizer stays inactive.
    void setActive(bool active);
    bool isActive() const { return active_; }

private:
    void install();
    void uninstall();

    std::optional<TranslationFile> file_;
    QString fileName_;
    int requestedIndex_ = 0;
    bool active_ = false;
    TextTranslator translator_;
};

} // namespace l10n
