#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kavro::test {

// A scratch folder removed when the test ends.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// The bytes of a file, empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Writes a whole file, replacing what it held; whether that worked.
bool writeFileBytes(const QString& path, const QByteArray& bytes);
// A file's permission bits (st_mode & 0777), -1 when it cannot be read.
int fileMode(const QString& path);

} // namespace kavro::test
