#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>

namespace l10n {

class LanguageDispatcher;

// The windows' own texts in the language of a language dispatcher, from compiled catalogues
// named "<base>_<code>.qm" (es, en) in `folder`. The source texts are Portuguese, so the first
// language installs nothing. Installing or removing a catalogue sends the LanguageChange event
// that open windows retranslate on.
class ModuleCatalogue : public QObject {
    Q_OBJECT
public:
    ModuleCatalogue(QString baseName, QString folder, QObject* parent = nullptr);
    ~ModuleCatalogue() override;

    // Follows `dispatcher` (null stops following) and takes its active language at once.
    void setDispatcher(LanguageDispatcher* dispatcher);

    // Installs the catalogue of a language named as the dispatcher names it ("Portuguese",
    // "Spanish", "English", without regard to case). False when it needs a catalogue that
    // cannot be loaded: the source texts stay.
    bool setLanguageName(const QString& name);

    // The catalogue installed, empty when none is.
    QString installedFile() const { return installedFile_; }

    // The file suffix of a language's catalogue ("es", "en"); empty for the source language
    // and for unknown names.
    static QString catalogueCode(const QString& languageName);

private:
    void uninstall();

    QString baseName_;
    QString folder_;
    QTranslator translator_;
    QString installedFile_;
    QPointer<LanguageDispatcher> dispatcher_;
    QMetaObject::Connection connection_;
};

} // namespace l10n
