/*
 * Backs the tests' scratch folder and file helpers: a folder that cannot be made is thrown as an
 * exception, while the helpers report failure through what they return.
 */
#include "TempDir.h"

#include <QFile>
#include <stdexcept>
#include <sys/stat.h>

namespace kavro::test {

TempDir::TempDir() {
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder: " +
                                 dir_.errorString().toStdString());
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure, and an empty array succeeds once the file opens.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int fileMode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace kavro::test
