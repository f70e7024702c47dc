/*
 * Hands a written workbook to a desktop program that runs on independently of this process. Both
 * ways of opening make the path absolute first and turn a failed start into an exception; the
 * default-application way also asks xdg-mime beforehand whether a handler exists.
 */
#include "forms/SpreadsheetOpener.h"

#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace {

const QString kWorkbookMimeType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

// The desktop entry registered for workbooks; empty when none is or xdg-mime is missing.
QString defaultWorkbookApplication() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), kWorkbookMimeType});
    // Also false when xdg-mime could not be started, so a missing tool, a timeout after 5 seconds
    // and a failed run all give the same empty answer.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

// An absolute path never starts with '-', so no program reads the file name as an option.
QString argumentPath(const QString& fileName) {
    return QFileInfo(fileName).absoluteFilePath();
}

} // namespace

void DesktopSpreadsheetOpener::openWithDesktopDefault(const QString& fileName) {
    // Asked first because startDetached only tells whether xdg-open itself started, not whether it
    // found an application.
    if (defaultWorkbookApplication().isEmpty())
        throw std::runtime_error("No default spreadsheet application is registered");
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {argumentPath(fileName)}))
        throw std::runtime_error("xdg-open could not be started");
}

void DesktopSpreadsheetOpener::openWithLibreOffice(const QString& fileName) {
    if (!QProcess::startDetached(QStringLiteral("soffice"),
                                 {QStringLiteral("--calc"), argumentPath(fileName)}))
        throw std::runtime_error("LibreOffice (soffice) could not be started");
}

std::shared_ptr<SpreadsheetOpener> desktopSpreadsheetOpener() {
    // Created on the first call and shared by later callers; the class holds no state of its own.
    static const auto opener = std::make_shared<DesktopSpreadsheetOpener>();
    return opener;
}
