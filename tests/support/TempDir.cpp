#include "TempDir.h"

#include <QFile>
#include <stdexcept>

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

} // namespace kavro::test
