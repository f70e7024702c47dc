/*
 * Installs the qtbase catalogue that matches a language name, on request or when the followed
 * dispatcher changes language. Each request first removes the installed catalogue and then loads
 * afresh, even for the same language, so a changed folder setting takes effect at the next
 * request. One translator object is reused throughout, and a non-empty installedFile_ means that
 * it is installed.
 */
#include "QtTranslations.h"

#include "LanguageDispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>

namespace l10n {

namespace {
Q_LOGGING_CATEGORY(lcQtTranslations, "kavro.l10n.qt")
}

QtTranslations::QtTranslations(QObject* parent)
    : QObject(parent) {}

QtTranslations::~QtTranslations() {
    uninstall();
}

// No locale means that no catalogue is needed, which the caller counts as success; an unknown name
// therefore ends in English without a warning.
std::optional<QLocale> QtTranslations::catalogueLocale(const QString& languageName) {
    if (languageName.compare(QStringLiteral("Portuguese"), Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    if (languageName.compare(QStringLiteral("Spanish"), Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::Spanish, QLocale::Spain);
    return std::nullopt;
}

QString QtTranslations::translationsFolder() {
    // An empty variable counts the same as an unset one.
    const QString configured = qEnvironmentVariable("KAVRO_QT_TRANSLATIONS");
    return configured.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : configured;
}

void QtTranslations::setDispatcher(LanguageDispatcher* dispatcher) {
    // Disconnecting first keeps the former dispatcher from changing the language after a switch or
    // after null is passed.
    disconnect(connection_);
    dispatcher_ = dispatcher;
    if (!dispatcher)
        return;
    connection_ = connect(dispatcher, &LanguageDispatcher::activeLanguageChanged, this,
                          [this] { setLanguageName(dispatcher_->activeLanguageName()); });
    setLanguageName(dispatcher->activeLanguageName());
}

bool QtTranslations::setLanguageName(const QString& name) {
    // For English this removal is the whole change. For other languages it takes the translator
    // out of use before load() replaces its contents.
    uninstall();
    const std::optional<QLocale> locale = catalogueLocale(name);
    if (!locale)
        return true; // Qt's own English
    const QString folder = translationsFolder();
    // "qtbase_pt_BR.qm", falling back to "qtbase_pt.qm" and the like.
    if (!translator_.load(*locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qCWarning(lcQtTranslations).noquote()
            << QStringLiteral("Qt's %1 texts were not found in %2; they stay in English.")
                   .arg(locale->name(), folder);
        return false;
    }
    // Takes the path that load() settled on, which may be a fallback file. It is set before
    // installing so that code run by the LanguageChange event already sees it; a refused
    // installation clears it again.
    installedFile_ = translator_.filePath();
    // Installing sends the LanguageChange event that makes open windows retranslate.
    if (!QCoreApplication::installTranslator(&translator_)) {
        installedFile_.clear();
        return false;
    }
    return true;
}

void QtTranslations::uninstall() {
    if (installedFile_.isEmpty())
        return;
    QCoreApplication::removeTranslator(&translator_);
    installedFile_.clear();
}

} // namespace l10n
