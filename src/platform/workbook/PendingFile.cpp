/*
 * Reserves a uniquely named file in the target's folder, lets a writer fill it by name, then swaps
 * it in for the target. The constructor checks the target and creates the empty file, and commit()
 * syncs it, checks it, sets its mode and renames it. The committed_ flag tells the destructor
 * whether a file remains to be unlinked, so a failed commit() sets it too.
 */
#include "PendingFile.h"

#include "WorkbookError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace workbook {

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The mode a newly created file would get, or the one of the file being replaced.
mode_t modeFor(const struct stat* existing) {
    if (existing)
        return existing->st_mode & 07777;
    // The mask can only be read by setting it, so the next call puts the old value back. A mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

QString writeFailure(const QString& target, const QString& detail) {
    return QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(target, detail);
}

PendingFile::PendingFile(const QString& target)
    : target_(target) {
    if (target.isEmpty())
        throw WorkbookError(QStringLiteral("Informe o arquivo da planilha."));
    const QFileInfo info(target);
    // The absolute path keeps commit() on the same target even if the working directory changes
    // meanwhile.
    targetPath_ = QFile::encodeName(info.absoluteFilePath());
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw WorkbookError(writeFailure(
            target, QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(folder))));
    // Only a regular file is replaced: renaming over a device or a folder would destroy it.
    struct stat existing {};
    if (::stat(targetPath_.constData(), &existing) == 0 && !S_ISREG(existing.st_mode))
        throw WorkbookError(writeFailure(target, QStringLiteral("não é um arquivo comum")));

    QByteArray pattern = QFile::encodeName(
        QDir(folder).filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    // mkstemp replaces the X's in place, so pattern then holds the real name. The descriptor is
    // closed because the content is written by path.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw WorkbookError(writeFailure(target, systemError(errno)));
    ::close(fd);
    part_ = pattern;
}

PendingFile::~PendingFile() {
    if (!committed_ && !part_.isEmpty())
        ::unlink(part_.constData());
}

void PendingFile::commit() {
    const auto fail = [this](const QString& detail) {
        ::unlink(part_.constData());
        committed_ = true; // nothing left to remove
        throw WorkbookError(writeFailure(target_, detail));
    };
    const int fd = ::open(part_.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(systemError(errno));
    struct stat written {};
    const bool synced = ::fsync(fd) == 0 && ::fstat(fd, &written) == 0;
    // close() may overwrite errno, so the sync error is saved first.
    const int syncError = errno;
    if (::close(fd) != 0 || !synced)
        fail(systemError(synced ? errno : syncError));
    if (written.st_size == 0)
        fail(QStringLiteral("o arquivo gravado ficou vazio"));

    // The target may have appeared, changed or gone since the constructor looked, so its type and
    // mode are read afresh.
    struct stat existing {};
    const bool replacing = ::stat(targetPath_.constData(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode))
        fail(QStringLiteral("não é um arquivo comum"));
    // mkstemp creates the file readable by its owner alone, so the mode is set before the rename
    // makes it visible under the target's name.
    if (::chmod(part_.constData(), modeFor(replacing ? &existing : nullptr)) != 0)
        fail(systemError(errno));
    if (std::rename(part_.constData(), targetPath_.constData()) != 0)
        fail(systemError(errno));
    committed_ = true;
}

} // namespace workbook
