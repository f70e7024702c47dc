#include "Workbook.h"

#include <xlsxwriter.h>

namespace workbook {

namespace {

const QString kDefaultSheetWord = QStringLiteral("Sheet");
const QString kInvalidNameCharacters = QStringLiteral("[]:*?/\\");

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

Status Workbook::beginSave(const QString& path, WorkbookWriter& out) const {
    if (path.isEmpty())
        return Status::fromLibrary(LXW_ERROR_NULL_PARAMETER_IGNORED);
    if (Status status = out.open(path); !status)
        return status;
    for (const auto& sheet : sheets_)
        if (Status status = out.addWorksheet(sheet->name()); !status)
            return status;
    for (int index = 0; index < worksheetCount(); ++index) {
        const Worksheet& sheet = *sheets_[std::size_t(index)];
        for (const auto& [column, width] : sheet.columns())
            if (Status status = out.setColumnWidth(index, column, width); !status)
                return status;
        for (int r = 0; r < sheet.rowCount(); ++r) {
            const std::vector<Cell>& cells = sheet.row(r);
            for (std::size_t c = 0; c < cells.size(); ++c)
                if (Status status = out.writeCell(index, int(c), r, cells[c]); !status)
                    return status;
        }
    }
    return {};
}

Status Workbook::save(const QString& path) const {
    WorkbookWriter out;
    if (Status status = beginSave(path, out); !status)
        return status;
    return out.close();
}

} // namespace workbook
