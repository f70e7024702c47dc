/*
 * Remembers which property of which object shows which source text, sets it at once and sets it
 * again when the window receives LanguageChange. The window is also the parent, so it owns this
 * object.
 */
#include "TranslatedTexts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <stdexcept>

namespace l10n {

TranslatedTexts::TranslatedTexts(QObject* window)
    : QObject(window) {
    window->installEventFilter(this);
}

void TranslatedTexts::add(QObject* target, const char* property, const char* context,
                          const char* source) {
    if (!target)
        throw std::invalid_argument("TranslatedTexts::add: no target");
    // The context and source pointers are stored without copying their text, so they must stay
    // valid as long as this object; string literals do.
    entries_.push_back({target, QByteArray(property), context, source});
    target->setProperty(property, QCoreApplication::translate(context, source));
}

void TranslatedTexts::retranslate() const {
    for (const Entry& entry : entries_) {
        // The pointer turns null when its target is destroyed; the entry stays and is skipped.
        if (entry.target) {
            entry.target->setProperty(entry.property.constData(),
                                      QCoreApplication::translate(entry.context, entry.source));
        }
    }
}

bool TranslatedTexts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LanguageChange && watched == parent())
        retranslate();
    return QObject::eventFilter(watched, event);
}

} // namespace l10n
