/*
 * Holds the number of the active language and signals when it changes. A registry of live
 * dispatchers, filled by the constructor and emptied by the destructor, serves the lookup by
 * object name. Selection by name is turned into a number, so both ways share one range check and
 * one signal.
 */
#include "LanguageDispatcher.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace l10n {
namespace {

// Live dispatchers, oldest first. User-interface thread only, like the dispatchers themselves.
std::vector<LanguageDispatcher*>& registry() {
    static std::vector<LanguageDispatcher*> dispatchers;
    return dispatchers;
}

} // namespace

LanguageDispatcher::LanguageDispatcher(QStringList languages, QObject* parent)
    : QObject(parent)
    , languages_(std::move(languages)) {
    // Checked before registering: a throwing constructor runs no destructor, so a pointer added
    // earlier would stay in the registry and dangle.
    if (languages_.isEmpty())
        throw std::invalid_argument("a language dispatcher needs at least one language");
    registry().push_back(this);
}

LanguageDispatcher::~LanguageDispatcher() {
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

LanguageDispatcher* LanguageDispatcher::find(const QString& name) {
    // Unnamed dispatchers have an empty object name, so an empty search would otherwise match one
    // of them.
    if (name.isEmpty())
        return nullptr;
    const auto& all = registry();
    const auto it = std::find_if(all.rbegin(), all.rend(), [&](const LanguageDispatcher* d) {
        return d->objectName().compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == all.rend() ? nullptr : *it;
}

bool LanguageDispatcher::setActiveLanguage(int number) {
    if (number < 1 || number > languageCount())
        return false;
    if (number != active_) {
        // Stored before the signal, because slots read activeLanguageName() while handling it.
        active_ = number;
        Q_EMIT activeLanguageChanged(active_);
    }
    return true;
}

bool LanguageDispatcher::setActiveLanguageName(const QString& name) {
    for (int i = 0; i < languageCount(); ++i) {
        if (languages_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return setActiveLanguage(i + 1);
    }
    return false;
}

} // namespace l10n
