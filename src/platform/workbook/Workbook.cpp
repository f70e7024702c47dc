#include "Workbook.h"

#include "LxwHandles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace workbook {

namespace {

const QString kDefaultSheetWord = QStringLiteral("Sheet");
const QString kInvalidNameCharacters = QStringLiteral("[]:*?/\\");

// Excel counts 1900 as a leap year, so its serial numbers before 1 March 1900 are one lower than
// the days since 30 December 1899.
double excelSerial(double oleDays) {
    return (oleDays >= 1 && oleDays < 61) ? oleDays - 1 : oleDays;
}

Status osFailure(lxw_error kind, const QString& detail) {
    Status library = Status::fromLibrary(kind);
    return {library.code(), library.message() + QStringLiteral(": ") + detail};
}

// The mode a newly created file would get, or the one of the file being replaced.
mode_t modeFor(const QByteArray& target) {
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

Status writeSheet(lxw_workbook* book, const Worksheet& sheet, lxw_format* dateFormat,
                  lxw_format* dateTimeFormat) {
    const QByteArray name = sheet.name().toUtf8();
    lxw_worksheet* out = workbook_add_worksheet(book, name.constData());
    if (!out)
        return Status::fromLibrary(workbook_validate_sheet_name(book, name.constData()));

    for (const auto& [column, width] : sheet.columns())
        if (lxw_error error =
                worksheet_set_column(out, lxw_col_t(column), lxw_col_t(column), width, nullptr))
            return Status::fromLibrary(error);

    for (int r = 0; r < sheet.rowCount(); ++r) {
        const std::vector<Cell>& cells = sheet.row(r);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const Cell& cell = cells[c];
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            lxw_error error = LXW_NO_ERROR;
            if (const auto* text = std::get_if<std::string>(&cell))
                error = worksheet_write_string(out, row, col, text->c_str(), nullptr);
            else if (const auto* number = std::get_if<double>(&cell))
                error = worksheet_write_number(out, row, col, *number, nullptr);
            else if (const auto* integer = std::get_if<std::int64_t>(&cell))
                error = worksheet_write_number(out, row, col, double(*integer), nullptr);
            else if (const auto* date = std::get_if<DateTimeValue>(&cell)) {
                const bool hasTime = date->days != std::floor(date->days);
                error = worksheet_write_number(out, row, col, excelSerial(date->days),
                                               hasTime ? dateTimeFormat : dateFormat);
            }
            if (error != LXW_NO_ERROR)
                return Status::fromLibrary(error);
        }
    }
    return {};
}

} // namespace

Workbook::Workbook() {
    sheets_.push_back(std::make_unique<Worksheet>(kDefaultSheetWord + QLatin1Char('1')));
}

Workbook::~Workbook() = default;

Worksheet* Workbook::worksheet(int index) {
    return index >= 0 && index < worksheetCount() ? sheets_[std::size_t(index)].get() : nullptr;
}

const Worksheet* Workbook::worksheet(int index) const {
    return index >= 0 && index < worksheetCount() ? sheets_[std::size_t(index)].get() : nullptr;
}

Status Workbook::checkName(const QString& name, int ignoredIndex) const {
    if (name.isEmpty())
        return Status::fromLibrary(LXW_ERROR_PARAMETER_VALIDATION);
    if (name.toUcs4().size() > LXW_SHEETNAME_MAX)
        return Status::fromLibrary(LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED);
    for (const QChar ch : name)
        if (kInvalidNameCharacters.contains(ch))
            return Status::fromLibrary(LXW_ERROR_INVALID_SHEETNAME_CHARACTER);
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return Status::fromLibrary(LXW_ERROR_SHEETNAME_START_END_APOSTROPHE);
    for (int i = 0; i < worksheetCount(); ++i)
        if (i != ignoredIndex &&
            sheets_[std::size_t(i)]->name().compare(name, Qt::CaseInsensitive) == 0)
            return Status::fromLibrary(LXW_ERROR_SHEETNAME_ALREADY_USED);
    return {};
}

Status Workbook::addWorksheet() {
    for (int number = worksheetCount() + 1;; ++number) {
        const QString name = kDefaultSheetWord + QString::number(number);
        if (checkName(name, -1))
            return addWorksheet(name);
    }
}

Status Workbook::addWorksheet(const QString& name) {
    if (Status status = checkName(name, -1); !status)
        return status;
    sheets_.push_back(std::make_unique<Worksheet>(name));
    return {};
}

Status Workbook::renameWorksheet(int index, const QString& name) {
    Worksheet* sheet = worksheet(index);
    if (!sheet)
        return Status::fromLibrary(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    if (Status status = checkName(name, index); !status)
        return status;
    sheet->setName(name);
    return {};
}

void Workbook::keepWorksheets(int count) {
    if (count >= 0 && count < worksheetCount())
        sheets_.resize(std::size_t(count));
}

Status Workbook::save(const QString& path) const {
    if (path.isEmpty())
        return Status::fromLibrary(LXW_ERROR_NULL_PARAMETER_IGNORED);
    const QFileInfo target(path);
    if (target.isDir())
        return osFailure(LXW_ERROR_CREATING_XLSX_FILE,
                         QString::fromLocal8Bit(std::strerror(EISDIR)));

    // Written beside the target and moved over it at the end, so that a failure half-way leaves
    // a file being replaced as it was.
    QTemporaryFile part(target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() +
                                                      QStringLiteral(".XXXXXX")));
    if (!part.open())
        return osFailure(LXW_ERROR_CREATING_XLSX_FILE, part.errorString());
    part.close();
    const QByteArray partName = QFile::encodeName(part.fileName());
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());

    // Rows are written in order from the cells held here, so the library needs to keep only
    // one row at a time.
    lxw_workbook_options options{};
    options.constant_memory = 1;
    LxwWorkbookPtr book(workbook_new_opt(partName.constData(), &options));
    if (!book)
        return Status::fromLibrary(LXW_ERROR_MEMORY_MALLOC_FAILED);

    lxw_format* dateFormat = workbook_add_format(book.get());
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(book.get());
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");

    for (const auto& sheet : sheets_)
        if (Status status = writeSheet(book.get(), *sheet, dateFormat, dateTimeFormat); !status)
            return status;

    if (lxw_error error = closeWorkbook(std::move(book)))
        return Status::fromLibrary(error);
    ::chmod(partName.constData(), modeFor(targetName));
    if (std::rename(partName.constData(), targetName.constData()) != 0)
        return osFailure(LXW_ERROR_CREATING_XLSX_FILE,
                         QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

} // namespace workbook
