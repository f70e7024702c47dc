/*
 * Ties a libxlsxwriter workbook to a temporary file that replaces the target after the finished
 * package has been checked. The constructor sets up the file first, since the library needs its
 * name. close() ends the workbook, checks it and commits the file, in that order. Failures from
 * the file layer are rethrown as WorkbookError, so callers have one type to catch.
 */
#include "WorkbookFile.h"

#include "LibraryMessages.h"
#include "PackageCheck.h"
#include "WorkbookError.h"
#include "io/FileWriteError.h"
#include "io/SafeFileWriter.h"

#include <QFile>
#include <xlsxwriter.h>

namespace workbook {

void WorkbookFile::Free::operator()(lxw_workbook* book) const noexcept {
    lxw_workbook_free(book);
}

WorkbookFile::WorkbookFile(const QString& path)
    : path_(path) {
    try {
        file_ = std::make_unique<io::SafeFileWriter>(path);
    } catch (const io::FileWriteError& refused) {
        throw WorkbookError(libraryMessage(LXW_ERROR_CREATING_XLSX_FILE) + QStringLiteral(": ") +
                            refused.message());
    }
    lxw_workbook_options options{};
    options.constant_memory = 1;
    const QByteArray name = QFile::encodeName(file_->temporaryName());
    book_.reset(workbook_new_opt(name.constData(), &options));
    // A throw here still destroys file_, which is already built, and its temporary file goes with
    // it.
    if (!book_)
        fail(libraryMessage(LXW_ERROR_MEMORY_MALLOC_FAILED));
}

WorkbookFile::~WorkbookFile() = default;

void WorkbookFile::fail(const QString& detail) const {
    throw WorkbookError(
        QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(path_, detail));
}

void WorkbookFile::check(int lxwError) const {
    if (lxwError != LXW_NO_ERROR)
        fail(libraryMessage(lxwError));
}

void WorkbookFile::close(const std::vector<long long>& rowsPerSheet) {
    if (!book_)
        fail(QStringLiteral("já gravada"));
    // Done with either way: a temporary file not committed goes with its writer.
    const std::unique_ptr<io::SafeFileWriter> file = std::move(file_);
    // The library frees the workbook whatever the outcome.
    check(workbook_close(book_.release()));
    try {
        checkPackage(file->temporaryName(), rowsPerSheet);
    } catch (const WorkbookError& incomplete) {
        // Goes through fail() so that the message also names the target.
        fail(incomplete.message());
    }
    // Reached once the package has passed the check; until this commit the target is untouched.
    try {
        file->commit();
    } catch (const io::FileWriteError& error) {
        fail(error.message());
    }
}

} // namespace workbook
