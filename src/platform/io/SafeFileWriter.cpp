/*
 * Replaces a file so that its name leads to either the old content or the complete new one. Data
 * goes through a buffered device into a temporary file in the target's folder; commit() flushes
 * and syncs it, then renames it over the target. The temporary has no name where the file system
 * allows that, and otherwise a hidden one that carries the process id, by which later writers
 * recognise leftovers. Until commit() succeeds, destroying the writer discards the temporary and
 * leaves the target as it was.
 */
#include "io/SafeFileWriter.h"

#include "io/FileWriteError.h"
#include "io/WriteTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {
namespace {

constexpr qint64 kBufferSize = 64 * 1024;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

QString folderOf(const QString& file) {
    return QFileInfo(file).absolutePath();
}

QString temporaryPrefix(const QString& target) {
    return QLatin1Char('.') + QFileInfo(target).fileName() + QStringLiteral(".kavro-");
}

// Lies in the target's own folder because rename() cannot cross file systems. For "a.txt" and
// process 1234 the name looks like ".a.txt.kavro-1234-k3f9.part"; removeStaleTemporaries() parses
// this form, so the two must change together.
QString newTemporaryName(const QString& target) {
    return QDir(folderOf(target))
        .filePath(temporaryPrefix(target) + QString::number(::getpid()) + QLatin1Char('-') +
                  QString::number(QRandomGenerator::global()->generate64(), 36) +
                  QStringLiteral(".part"));
}

// The permission bits the new file gets: the replaced file's, or what a new file would get.
mode_t modeFor(const QString& target) {
    struct stat existing {};
    if (::stat(encoded(target).constData(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    return 0666 & ~mask;
}

// write() may accept fewer bytes than asked, so the loop goes on with the rest. A signal that
// arrives before anything was written only causes a retry. The error argument is set on failure
// alone.
bool writeAll(int fd, const char* data, qint64 size, int& error) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

void syncFolder(const QString& folder) {
    const int dir = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    ::fsync(dir); // the rename is done; a folder that cannot be synced loses nothing written
    ::close(dir);
}

} // namespace

// A buffered, write-only device over the temporary file's descriptor whose first error sticks.
class SafeFileWriter::Sink final : public QIODevice {
public:
    explicit Sink(int fd)
        : fd_(fd) {
        buffer_.reserve(kBufferSize);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    int error() const { return error_; }

    bool flushBuffer() {
        if (error_ == 0 && !buffer_.isEmpty() &&
            !writeAll(fd_, buffer_.constData(), buffer_.size(), error_))
            setErrorString(systemErrorText(error_));
        // After a failure the unwritten bytes are dropped; error_ stays set, so later writes are
        // refused and commit() reports the first cause.
        buffer_.clear();
        return error_ == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override {
        if (error_ != 0)
            return -1;
        // Flushing first keeps the bytes in order: with 60 KiB waiting, a write of 10 KiB empties
        // the buffer and then starts it anew.
        if (buffer_.size() + size > kBufferSize && !flushBuffer())
            return -1;
        // A block this large skips the buffer, which is empty by now: had it held even one byte,
        // the sum above would have exceeded the limit and forced a flush.
        if (size >= kBufferSize) {
            if (!writeAll(fd_, data, size, error_)) {
                setErrorString(systemErrorText(error_));
                return -1;
            }
            return size;
        }
        buffer_.append(data, size);
        return size;
    }

private:
    int fd_;
    int error_ = 0;
    QByteArray buffer_;
};

SafeFileWriter::SafeFileWriter(const QString& path, TemporaryKind preferred)
    : path_(path)
    , target_(resolveWriteTarget(path)) {
    const QString folder = folderOf(target_);
    removeStaleTemporaries();
    // O_EXCL must stay out of these flags, since with O_TMPFILE it would forbid linkat() from
    // naming the file in commit().
    if (preferred == TemporaryKind::Anonymous) {
        fd_ = ::open(encoded(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        kind_ = TemporaryKind::Anonymous;
    }
    // File systems without unnamed temporary files get a recognisable name instead.
    if (fd_ < 0 && (preferred == TemporaryKind::Named || errno == EOPNOTSUPP || errno == EISDIR ||
                    errno == EINVAL)) {
        namedTemporary_ = newTemporaryName(target_);
        fd_ = ::open(encoded(namedTemporary_).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC,
                     0600);
        kind_ = TemporaryKind::Named;
        if (fd_ < 0)
            namedTemporary_.clear();
    }
    if (fd_ < 0)
        fail(errno);
    // The mode given to open() is not final: the umask cuts it, and a named temporary starts as
    // 0600. fchmod() sets the exact bits.
    if (::fchmod(fd_, modeFor(target_)) != 0) {
        // The destructor does not run when a constructor throws, so the temporary is discarded
        // here, with errno saved before the calls that may change it.
        const int error = errno;
        discard();
        fail(error);
    }
    sink_ = std::make_unique<Sink>(fd_);
}

SafeFileWriter::~SafeFileWriter() {
    if (!committed_)
        discard();
}

QIODevice& SafeFileWriter::device() {
    return *sink_;
}

QString SafeFileWriter::temporaryName() const {
    if (kind_ == TemporaryKind::Named)
        return namedTemporary_;
    // An unnamed file can be reached only through its descriptor; this path works within this
    // process while the descriptor is open.
    return QStringLiteral("/proc/self/fd/%1").arg(fd_);
}

void SafeFileWriter::fail(int errorNumber) const {
    throw writeFailure(path_, errorNumber);
}

void SafeFileWriter::commit() {
    if (committed_)
        return;
    if (fd_ < 0)
        throw writeFailure(path_, QStringLiteral("o arquivo temporário já foi descartado"));
    // Raises an earlier write error too, even if the code that filled the device ignored it.
    if (!sink_->flushBuffer())
        fail(sink_->error());
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (::fsync(fd_) != 0)
        fail(errno);

    const QByteArray target = encoded(target_);
    if (kind_ == TemporaryKind::Anonymous) {
        // The file gets a name only now, and is moved over the target at once.
        namedTemporary_ = newTemporaryName(target_);
        // The /proc entry is a symbolic link, and AT_SYMLINK_FOLLOW makes linkat() name the open
        // file instead of that link. linkat() cannot replace an existing file, hence the fresh
        // name and the rename after it.
        const QByteArray procName = encoded(temporaryName());
        if (::linkat(AT_FDCWD, procName.constData(), AT_FDCWD, encoded(namedTemporary_).constData(),
                     AT_SYMLINK_FOLLOW) != 0) {
            namedTemporary_.clear();
            fail(errno);
        }
    }
    if (::rename(encoded(namedTemporary_).constData(), target.constData()) != 0)
        fail(errno); // the destructor removes the named file
    // The temporary name no longer exists, so discard() must have nothing to unlink.
    namedTemporary_.clear();
    committed_ = true;
    syncFolder(folderOf(target_));
    ::close(fd_);
    fd_ = -1;
}

// Can run repeatedly, as each resource is marked as gone once released. The sink goes first
// because it writes to the descriptor closed below.
void SafeFileWriter::discard() noexcept {
    sink_.reset();
    if (!namedTemporary_.isEmpty()) {
        ::unlink(encoded(namedTemporary_).constData());
        namedTemporary_.clear();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void SafeFileWriter::removeStaleTemporaries() const {
    // Only files of this writer's own pattern for this very target, and only when the process
    // that made them is gone.
    const QString prefix = temporaryPrefix(target_);
    static const QRegularExpression pidPart(QStringLiteral("^(\\d+)-[0-9a-z]+\\.part$"));
    const QDir folder(folderOf(target_));
    const QStringList candidates =
        folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        const QRegularExpressionMatch match = pidPart.match(name.mid(prefix.size()));
        if (!match.hasMatch())
            continue;
        const pid_t owner = pid_t(match.captured(1).toLongLong());
        // Signal 0 only tests whether the process exists. Zero and negative ids address process
        // groups and are skipped; any error but ESRCH, such as EPERM for another user's process,
        // leaves the file alone.
        if (owner <= 0 || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        ::unlink(encoded(folder.filePath(name)).constData());
    }
}

// If fill throws, commit() is not reached and the writer's destructor drops the temporary, leaving
// the target untouched.
void writeFileSafely(const QString& path, const std::function<void(QIODevice&)>& fill) {
    SafeFileWriter writer(path);
    fill(writer.device());
    writer.commit();
}

// By default SIGXFSZ ends the process. Once it is ignored, write() fails with EFBIG, which
// systemErrorText() can explain. The setting holds for the whole process.
void reportFileSizeLimitAsError() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace io
