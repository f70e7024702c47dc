#include "OutputFiles.h"

#include <QDir>
#include <QStandardPaths>

namespace report {

// A new account may have no documents folder yet: it is made, and where it cannot be, files go
// to the home folder, so that the first print to a file does not fail on a missing folder.
QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir().mkpath(documents))
        return QDir::homePath();
    return documents;
}

QString defaultPdfFileName() {
    return QDir(documentsFolder()).filePath(QStringLiteral("Report.pdf"));
}

QString defaultArchiveFileName() {
    return QDir(documentsFolder()).filePath(QStringLiteral("ReportArchive.raf"));
}

} // namespace report
