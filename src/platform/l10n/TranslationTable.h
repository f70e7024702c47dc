#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace l10n {

class LanguageDispatcher;

// The standard message boxes' title and button texts that a translation table may carry.
enum class MessageDialogText {
    Warning,
    Error,
    Information,
    Confirm,
    Yes,
    No,
    Ok,
    Cancel,
    Abort,
    Retry,
    Ignore,
    All,
    NoToAll,
    YesToAll,
    Help,
};

// A window's translation table: for each translated property of the window's objects (caption,
// hint, ...) one text per language, in the table's language order; and, optionally, the texts of
// the standard message boxes. Linked to a LanguageDispatcher it follows the dispatcher's active
// language. Properties that are not in the table are never touched.
class TranslationTable : public QObject {
    Q_OBJECT
public:
    explicit TranslationTable(QStringList languages, QObject* parent = nullptr);

    const QStringList& languages() const { return languages_; }

    // `texts` holds one text per language; the one of the active language is applied at once.
    // Throws std::invalid_argument for a null target, a property the object does not declare or
    // a count of texts that differs from the number of languages.
    void addProperty(QObject* target, const char* property, const QStringList& texts);
    void setMessageDialogText(MessageDialogText which, const QStringList& texts);
    // In the active language; empty when the table does not carry it.
    QString messageDialogText(MessageDialogText which) const;

    int activeLanguage() const { return active_; } // 1-based
    // Applies the texts of language `number`; numbers outside the table's languages are refused
    // (false, nothing changes). The message boxes take the table's texts from then on, also
    // after the table is gone, until another table or the application sets others.
    bool setActiveLanguage(int number);

    // Links to `dispatcher` (null unlinks) and takes its active language at once.
    void setDispatcher(LanguageDispatcher* dispatcher);
    // Links to the live dispatcher with that object name; false when there is none.
    [[nodiscard]] bool setDispatcherName(const QString& name);
    LanguageDispatcher* dispatcher() const { return dispatcher_; }

Q_SIGNALS:
    void activeLanguageChanged(int number);

private:
    struct PropertyEntry {
        QPointer<QObject> target;
        QByteArray property;
        QStringList texts;
    };

    void checkCount(const QStringList& texts) const;
    void apply(const PropertyEntry& entry) const;
    void applyMessageDialogTexts() const;

    QStringList languages_;
    int active_ = 1;
    std::vector<PropertyEntry> properties_;
    std::map<MessageDialogText, QStringList> messageDialogTexts_;
    QPointer<LanguageDispatcher> dispatcher_;
    QMetaObject::Connection dispatcherConnection_;
};

} // namespace l10n
