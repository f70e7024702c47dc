#pragma once

#include <QLocale>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <optional>

namespace l10n {

class LanguageDispatcher;

// Qt's own texts (the print and file dialogs, standard buttons, editors' menus) in the language
// of a language dispatcher, from the translations Qt ships (qtbase_<language>.qm in Qt's
// translations folder). Portuguese takes the Brazilian catalogue, Spanish the Spanish one;
// English is Qt's built-in text, so no catalogue is installed for it.
class QtTranslations : public QObject {
    Q_OBJECT
public:
    explicit QtTranslations(QObject* parent = nullptr);
    ~QtTranslations() override;

    // Follows `dispatcher` (null stops following) and takes its active language at once.
    void setDispatcher(LanguageDispatcher* dispatcher);

    // Installs the catalogue of the language named as the dispatcher names it ("Portuguese",
    // "Spanish", "English", without regard to case). Returns false when the language needs a
    // catalogue that cannot be loaded; Qt's built-in English texts are then in use.
    bool setLanguageName(const QString& name);

    // The catalogue installed, empty when none is.
    QString installedFile() const { return installedFile_; }

    // The locale whose catalogue a language name takes; none for English and unknown names.
    static std::optional<QLocale> catalogueLocale(const QString& languageName);
    // Qt's translations folder, or the folder named by KAVRO_QT_TRANSLATIONS when it is set.
    static QString translationsFolder();

private:
    void uninstall();

    QTranslator translator_;
    QString installedFile_;
    QPointer<LanguageDispatcher> dispatcher_;
    QMetaObject::Connection connection_;
};

} // namespace l10n
