/*
 * Works out which file a write will replace by following symbolic links one at a time. A stat()
 * first shows what the path finally opens, so folders, pipes and devices are refused before the
 * walk. The loop then uses lstat() and readLink() until it reaches a regular file or a name that
 * does not exist yet. Nothing is created or opened here, so the answer describes the file system
 * at the moment of the call.
 */
#include "io/WriteTarget.h"

#include "io/FileWriteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace io {
namespace {

// The kernel's own limit on links followed in one path.
constexpr int kMaxLinks = 40;

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("é uma pasta");
    if (S_ISFIFO(mode))
        return QStringLiteral("é um FIFO ou pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("é um dispositivo");
    if (S_ISSOCK(mode))
        return QStringLiteral("é um socket");
    return QStringLiteral("não é um arquivo comum");
}

// readlink() adds no terminating zero, so the returned length is what marks the end of the text
// and the buffer is cut to it.
QString readLink(const QString& link) {
    const QByteArray name = QFile::encodeName(link);
    QByteArray buffer(4096, '\0');
    const ssize_t length = ::readlink(name.constData(), buffer.data(), std::size_t(buffer.size()));
    if (length < 0)
        throw writeFailure(link, errno);
    buffer.truncate(length);
    return QFile::decodeName(buffer);
}

} // namespace

QString resolveWriteTarget(const QString& path) {
    if (path.trimmed().isEmpty())
        throw FileWriteError(QStringLiteral("Não foi informado o nome do arquivo a gravar."));
    QString current = QFileInfo(path).absoluteFilePath();
    // What the path finally opens, links followed by the kernel itself: a link of /proc
    // (/proc/self/fd/1) names a pipe, socket or terminal by no path that could be read back.
    struct stat opened {};
    // A failing stat() is no error yet: the file may be new or a link may dangle. The loop below
    // tells these cases apart from real failures.
    if (::stat(QFile::encodeName(current).constData(), &opened) == 0 && !S_ISREG(opened.st_mode))
        throw FileWriteError(
            QStringLiteral("O caminho %1 %2 e não pode ser substituído por um arquivo.")
                .arg(QDir::toNativeSeparators(path), kindOf(opened.st_mode)));
    for (int hops = 0;; ++hops) {
        struct stat status {};
        if (::lstat(QFile::encodeName(current).constData(), &status) != 0) {
            // ENOENT also arises when the folder is missing; the folder check after the loop
            // catches that.
            if (errno != ENOENT)
                throw writeFailure(path, errno);
            break; // a new file
        }
        if (S_ISREG(status.st_mode))
            break;
        if (!S_ISLNK(status.st_mode))
            throw FileWriteError(
                QStringLiteral("O caminho %1 %2 e não pode ser substituído por um arquivo.")
                    .arg(QDir::toNativeSeparators(path), kindOf(status.st_mode)));
        // Tested after the regular-file check, so a file reached through exactly 40 links is
        // accepted and a 41st link fails with ELOOP.
        if (hops == kMaxLinks)
            throw writeFailure(path, ELOOP);
        const QString link = readLink(current);
        // A relative link counts from the folder that holds the link, not from the working
        // directory: /data/out/link containing ../new.txt leads to /data/new.txt.
        current = QDir::cleanPath(
            QFileInfo(link).isAbsolute() ? link : QFileInfo(current).absoluteDir().filePath(link));
    }
    const QFileInfo target(current);
    if (!QFileInfo(target.absolutePath()).isDir())
        throw writeFailure(path, QStringLiteral("a pasta %1 não existe")
                                     .arg(QDir::toNativeSeparators(target.absolutePath())));
    return current;
}

} // namespace io
