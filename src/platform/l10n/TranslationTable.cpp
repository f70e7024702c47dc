/*
 * Keeps one text per language for object properties and message boxes and puts out the one for the
 * active language. Adding a text checks its list's length, stores it and applies it at once; a
 * language change applies all stored texts again and then emits the signal. A linked dispatcher
 * goes through the same setActiveLanguage as a direct caller. Language numbers start at 1 and
 * lists at 0, so lookups use active_ - 1, which stays in range because stored lists are as long as
 * languages_.
 */
#include "TranslationTable.h"

#include "LanguageDispatcher.h"
#include "app/MessageBox.h"

#include <optional>
#include <stdexcept>

namespace l10n {
namespace {

std::optional<MessageDialogText> textOf(app::MessageIcon icon) {
    switch (icon) {
    case app::MessageIcon::Warning:
        return MessageDialogText::Warning;
    case app::MessageIcon::Error:
        return MessageDialogText::Error;
    case app::MessageIcon::Information:
        return MessageDialogText::Information;
    case app::MessageIcon::Question:
        return MessageDialogText::Confirm;
    }
    // Reached for a value outside the cases above; the empty result makes the lookup fall back to
    // the built-in text.
    return std::nullopt;
}

std::optional<MessageDialogText> textOf(app::MessageButton button) {
    switch (button) {
    case app::MessageButton::Ok:
        return MessageDialogText::Ok;
    case app::MessageButton::Cancel:
        return MessageDialogText::Cancel;
    case app::MessageButton::Yes:
        return MessageDialogText::Yes;
    case app::MessageButton::No:
        return MessageDialogText::No;
    }
    return std::nullopt;
}

} // namespace

TranslationTable::TranslationTable(QStringList languages, QObject* parent)
    : QObject(parent)
    , languages_(std::move(languages)) {
    // active_ starts at 1, so index 0 must exist before any text is applied.
    if (languages_.isEmpty())
        throw std::invalid_argument("a translation table needs at least one language");
}

// Runs before anything is stored, so a refused list leaves the table as it was. With 3 languages
// and 2 texts, language 3 would read index 2, past the end.
void TranslationTable::checkCount(const QStringList& texts) const {
    if (texts.size() != languages_.size())
        throw std::invalid_argument(QStringLiteral("translation table: %1 texts given for %2 "
                                                   "languages")
                                        .arg(texts.size())
                                        .arg(languages_.size())
                                        .toStdString());
}

void TranslationTable::addProperty(QObject* target, const char* property,
                                   const QStringList& texts) {
    if (!target || !property || !*property)
        throw std::invalid_argument("translation table: a property needs an object and a name");
    // setProperty on an undeclared name would quietly create a dynamic property, so a misspelt
    // name has to be caught here.
    if (target->metaObject()->indexOfProperty(property) < 0)
        throw std::invalid_argument(QStringLiteral("translation table: %1 has no property %2")
                                        .arg(QString::fromUtf8(target->metaObject()->className()),
                                             QString::fromUtf8(property))
                                        .toStdString());
    checkCount(texts);
    // Entries are not merged: if a property is added twice, both are applied in order and the
    // later text wins.
    properties_.push_back({target, QByteArray(property), texts});
    apply(properties_.back());
}

void TranslationTable::setMessageDialogText(MessageDialogText which, const QStringList& texts) {
    checkCount(texts);
    messageDialogTexts_[which] = texts;
    applyMessageDialogTexts();
}

QString TranslationTable::messageDialogText(MessageDialogText which) const {
    const auto it = messageDialogTexts_.find(which);
    return it == messageDialogTexts_.end() ? QString() : it->second.at(active_ - 1);
}

bool TranslationTable::setActiveLanguage(int number) {
    if (number < 1 || number > languages_.size())
        return false;
    // Choosing the current language again still rewrites the texts but emits no signal.
    const bool changed = number != active_;
    active_ = number;
    for (const PropertyEntry& entry : properties_)
        apply(entry);
    applyMessageDialogTexts();
    // Emitted last, so listeners already find the new texts in place.
    if (changed)
        Q_EMIT activeLanguageChanged(active_);
    return true;
}

void TranslationTable::setDispatcher(LanguageDispatcher* dispatcher) {
    // Drops the earlier link first; otherwise two dispatchers would drive the table.
    disconnect(dispatcherConnection_);
    dispatcher_ = dispatcher;
    if (!dispatcher)
        return;
    // A number beyond this table's languages is refused by setActiveLanguage: with 2 languages, a
    // dispatcher switching to 3 leaves the current texts standing.
    dispatcherConnection_ = connect(dispatcher, &LanguageDispatcher::activeLanguageChanged, this,
                                    [this](int number) { setActiveLanguage(number); });
    setActiveLanguage(dispatcher->activeLanguage());
}

bool TranslationTable::setDispatcherName(const QString& name) {
    LanguageDispatcher* found = LanguageDispatcher::find(name);
    if (!found)
        return false;
    setDispatcher(found);
    return true;
}

void TranslationTable::apply(const PropertyEntry& entry) const {
    // The QPointer turns null when the target is destroyed; its entry stays in the list and is
    // skipped.
    if (entry.target)
        entry.target->setProperty(entry.property.constData(), entry.texts.at(active_ - 1));
}

void TranslationTable::applyMessageDialogTexts() const {
    if (messageDialogTexts_.empty())
        return;
    // Texts the table does not carry keep the application's built-in ones.
    app::resetMessageTexts();
    // Taken after the reset, so the fallback is not the pair of functions an earlier call
    // installed.
    const app::MessageTexts builtIn = app::messageTexts();
    std::map<MessageDialogText, QString> current;
    for (const auto& [which, texts] : messageDialogTexts_)
        current.emplace(which, texts.at(active_ - 1));
    // Captures the texts by value and not the table, so the installed functions outlive it; a
    // language change therefore has to install new ones.
    const auto lookup =
        [current](std::optional<MessageDialogText> which) -> std::optional<QString> {
        const auto it = which ? current.find(*which) : current.end();
        if (it == current.end())
            return std::nullopt;
        return it->second;
    };
    app::setMessageTexts({
        [lookup, builtIn](app::MessageIcon icon) {
            return lookup(textOf(icon)).value_or(builtIn.title(icon));
        },
        [lookup, builtIn](app::MessageButton button) {
            return lookup(textOf(button)).value_or(builtIn.button(button));
        },
    });
}

} // namespace l10n
