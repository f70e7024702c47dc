#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace io {

// Writes a file so that the file named keeps its earlier contents until the new ones are
// complete and on disk, and so that a failed write is never taken for a finished one.
//
// The contents go to a temporary file in the target's own folder (so the final rename stays on
// one file system). Every write, the final flush and fsync are checked; commit() then renames
// the temporary file over the target and syncs the folder. A writer destroyed without commit()
// (an exception, a cancelled run) removes its temporary file and leaves the target untouched.
//
// Where the file system offers it (Linux O_TMPFILE) the temporary file has no name until
// commit(), so a process killed while writing, even by SIGKILL, leaves nothing behind. Elsewhere
// it is named ".<target name>.kavro-<pid>-<random>.part"; a later write to the same target
// removes such leftovers of processes that no longer run.
//
// The target is resolved first (see resolveWriteTarget): a symbolic link is written through to
// the file it points at, and a target that is not a regular file is refused. An existing
// target's permission bits carry over to the new file.
//
// Failures throw FileWriteError with a Portuguese text that names the file.
//
// Not QSaveFile: the workbook library writes by file name and QSaveFile gives its temporary file
// none (temporaryName() here); QSaveFile does not sync the folder after the rename, so a power cut
// can bring the old file back; and it would replace a device or pipe given as target with a
// regular file instead of refusing it.
class SafeFileWriter {
public:
    enum class TemporaryKind { Anonymous, Named };

    explicit SafeFileWriter(const QString& path,
                            TemporaryKind preferred = TemporaryKind::Anonymous);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // The path as given and the file that will be replaced.
    const QString& path() const { return path_; }
    const QString& target() const { return target_; }
    TemporaryKind temporaryKind() const { return kind_; }

    // The temporary file as an open, write-only device. A failed write makes every later one
    // fail too, and commit() reports it.
    QIODevice& device();

    // A name under which other code (a C library that writes by file name) can open the
    // temporary file for writing. Opening it truncates what device() wrote.
    QString temporaryName() const;

    // Flushes, syncs and renames the temporary file over the target. Throws on any error; the
    // target then keeps its earlier contents.
    void commit();

    bool committed() const { return committed_; }

private:
    class Sink;

    void discard() noexcept;
    void removeStaleTemporaries() const;
    [[noreturn]] void fail(int errorNumber) const;

    QString path_;
    QString target_;
    TemporaryKind kind_ = TemporaryKind::Anonymous;
    int fd_ = -1;
    QString namedTemporary_; // Named kind only
    std::unique_ptr<Sink> sink_;
    bool committed_ = false;
};

// Writes a whole file through `fill`, then commits.
void writeFileSafely(const QString& path, const std::function<void(QIODevice&)>& fill);

// Makes writing past the process's file size limit (ulimit -f) fail with an error the writer
// reports, instead of the signal that would end the process without a word.
void reportFileSizeLimitAsError();

} // namespace io
