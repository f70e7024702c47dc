#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace l10n {

// The application's language switch: a list of numbered languages (1-based) and the active one.
// Localization components link to a dispatcher, by pointer or by its object name, and follow its
// changes.
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QStringList languages, QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    // The live dispatcher with this object name (the newest when several share it), or null.
    static LanguageDispatcher* find(const QString& name);

    const QStringList& languages() const { return languages_; }
    int languageCount() const { return int(languages_.size()); }

    int activeLanguage() const { return active_; }
    QString activeLanguageName() const { return languages_.value(active_ - 1); }

    // Numbers outside 1..languageCount() are refused: false, nothing changes.
    bool setActiveLanguage(int number);
    // By name, compared without regard to case; false for an unknown name.
    bool setActiveLanguageName(const QString& name);

Q_SIGNALS:
    void activeLanguageChanged(int number);

private:
    QStringList languages_;
    int active_ = 1;
};

} // namespace l10n
