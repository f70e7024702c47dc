/*
 * Keeps at most one compiled catalogue installed, chosen by language name directly or through a
 * dispatcher's signal. installedFile_ doubles as the record of whether the translator is
 * installed: uninstall() relies on it, and a request for the same file ends early.
 */
#include "ModuleCatalogue.h"

#include "LanguageDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

namespace l10n {

namespace {
Q_LOGGING_CATEGORY(lcModuleCatalogue, "kavro.l10n.module")
}

ModuleCatalogue::ModuleCatalogue(QString baseName, QString folder, QObject* parent)
    : QObject(parent)
    , baseName_(std::move(baseName))
    , folder_(std::move(folder)) {}

ModuleCatalogue::~ModuleCatalogue() {
    uninstall();
}

// The source language and unknown names both give an empty code, which setLanguageName() treats as
// nothing to install and reports as success.
QString ModuleCatalogue::catalogueCode(const QString& languageName) {
    if (languageName.compare(QStringLiteral("Spanish"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("es");
    if (languageName.compare(QStringLiteral("English"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("en");
    return {};
}

void ModuleCatalogue::setDispatcher(LanguageDispatcher* dispatcher) {
    // The slot reads dispatcher_ when it runs, so the old connection has to go before the pointer
    // changes.
    disconnect(connection_);
    dispatcher_ = dispatcher;
    if (!dispatcher)
        return;
    connection_ = connect(dispatcher, &LanguageDispatcher::activeLanguageChanged, this,
                          [this] { setLanguageName(dispatcher_->activeLanguageName()); });
    // The signal reports later changes only, so the current language is applied here.
    setLanguageName(dispatcher->activeLanguageName());
}

bool ModuleCatalogue::setLanguageName(const QString& name) {
    const QString code = catalogueCode(name);
    const QString file =
        code.isEmpty() ? QString()
                       : QDir(folder_).filePath(QStringLiteral("%1_%2.qm").arg(baseName_, code));
    // Base name "app", folder "/lang" and Spanish give "/lang/app_es.qm". Two empty names also
    // match, so choosing Portuguese with nothing installed sends no event.
    if (file == installedFile_)
        return true;
    uninstall();
    if (file.isEmpty())
        return true;
    if (!translator_.load(file)) {
        qCWarning(lcModuleCatalogue).noquote()
            << QStringLiteral("The %1 catalogue %2 was not found; the texts stay in Portuguese.")
                   .arg(code, file);
        return false;
    }
    if (!QCoreApplication::installTranslator(&translator_))
        return false;
    // Recorded only after loading and installing succeed, so a language that failed is tried again
    // on the next call.
    installedFile_ = file;
    return true;
}

void ModuleCatalogue::uninstall() {
    if (installedFile_.isEmpty())
        return;
    QCoreApplication::removeTranslator(&translator_);
    installedFile_.clear();
}

} // namespace l10n
