/*
 * Passes the chosen language of a parsed translation file to Qt through a translator installed on
 * the application. The requested index is stored as given and limited only when read, so a request
 * too high for one file can still take effect after a larger one is loaded.
 */
#include "Localizer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace l10n {

Localizer::Localizer(QObject* parent)
    : QObject(parent) {}

Localizer::~Localizer() {
    uninstall();
}

bool Localizer::loadFromFile(const QString& path) {
    if (!QFileInfo::exists(path))
        return false;
    // Remembered because uninstall() clears active_. The old file is dropped before loading, so an
    // exception from load() leaves the localizer empty and inactive.
    const bool wasActive = active_;
    uninstall();
    file_.reset();
    fileName_.clear();
    file_ = TranslationFile::load(path);
    fileName_ = path;
    if (wasActive)
        install();
    return true;
}

QStringList Localizer::languages() const {
    return file_ ? file_->languageNames() : QStringList{};
}

void Localizer::setLanguageIndex(int index) {
    requestedIndex_ = index;
    if (active_)
        install();
}

int Localizer::languageIndex() const {
    if (!file_)
        return -1;
    // With one language and a request for index 1 the result is clamp(1, 0, 0) = 0. The upper
    // bound cannot be negative, as parse() refuses a file without languages.
    return std::clamp(requestedIndex_, 0, int(file_->languages().size()) - 1);
}

QString Localizer::languageName() const {
    return file_ ? file_->languages().at(std::size_t(languageIndex())).name : QString();
}

void Localizer::setActive(bool active) {
    if (active && file_)
        install();
    else
        uninstall();
}

// Requires a loaded file, which the callers ensure.
void Localizer::install() {
    // Reinstalling sends the LanguageChange event that makes open windows retranslate.
    QCoreApplication::removeTranslator(&translator_);
    translator_.clear();
    for (const TranslatedText& text : file_->languages().at(std::size_t(languageIndex())).texts) {
        if (!text.translation.isEmpty())
            translator_.insert(text.context, text.source, text.translation);
    }
    active_ = QCoreApplication::installTranslator(&translator_);
}

void Localizer::uninstall() {
    if (active_)
        QCoreApplication::removeTranslator(&translator_);
    active_ = false;
}

} // namespace l10n
