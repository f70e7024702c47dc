#pragma once

#include <QByteArray>
#include <QString>

namespace workbook {

// A file written under a temporary name beside its target and moved over the target only once
// it is complete, so that a failure leaves an existing file as it was and no part file behind.
// The target's folder must exist and the target, when it exists, must be a regular file.
class PendingFile {
public:
    // Creates the empty part file; throws WorkbookError when it cannot.
    explicit PendingFile(const QString& target);
    // Removes the part file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Where the writer puts the content, in the file system's encoding.
    const QByteArray& partPath() const { return part_; }
    const QString& target() const { return target_; }

    // Flushes the part file to the disk, gives it the target's permissions and renames it over
    // the target; throws WorkbookError when any of it fails (the part file is then removed).
    void commit();

private:
    QString target_;
    QByteArray targetPath_;
    QByteArray part_;
    bool committed_ = false;
};

// "Não foi possível gravar a planilha FILE: DETAIL"
QString writeFailure(const QString& target, const QString& detail);

} // namespace workbook
