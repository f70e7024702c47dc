/*
 * Holds worksheets in memory and replays them into a WorkbookWriter when saved. Names are checked
 * by nameError() before a sheet is added or renamed, so a refused name leaves the workbook
 * unchanged. beginSave() opens the writer and copies the content, and save() then closes it. A
 * sheet's position in sheets_ is also its index in the writer.
 */
#include "Workbook.h"

#include "WorkbookError.h"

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

// Returns the first rule the name breaks. ignoredIndex leaves one sheet out of the duplicate test,
// so that a rename may keep the name or change just its case; -1 leaves none out.
int Workbook::nameError(const QString& name, int ignoredIndex) const {
    if (name.isEmpty())
        return LXW_ERROR_PARAMETER_VALIDATION;
    // The length is counted in code points, so a character stored as two UTF-16 units counts once.
    if (name.toUcs4().size() > LXW_SHEETNAME_MAX)
        return LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED;
    for (const QChar ch : name)
        if (kInvalidNameCharacters.contains(ch))
            return LXW_ERROR_INVALID_SHEETNAME_CHARACTER;
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return LXW_ERROR_SHEETNAME_START_END_APOSTROPHE;
    for (int i = 0; i < worksheetCount(); ++i)
        if (i != ignoredIndex &&
            sheets_[std::size_t(i)]->name().compare(name, Qt::CaseInsensitive) == 0)
            return LXW_ERROR_SHEETNAME_ALREADY_USED;
    return LXW_NO_ERROR;
}

void Workbook::addWorksheet() {
    // With Sheet1 and Sheet3 present the search starts at Sheet3, finds it taken and settles on
    // Sheet4.
    for (int number = worksheetCount() + 1;; ++number) {
        const QString name = kDefaultSheetWord + QString::number(number);
        if (nameError(name, -1) == LXW_NO_ERROR)
            return addWorksheet(name);
    }
}

void Workbook::addWorksheet(const QString& name) {
    checkLibrary(nameError(name, -1));
    sheets_.push_back(std::make_unique<Worksheet>(name));
}

void Workbook::renameWorksheet(int index, const QString& name) {
    Worksheet* sheet = worksheet(index);
    if (!sheet)
        throw WorkbookError::fromLibrary(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    checkLibrary(nameError(name, index));
    sheet->setName(name);
}

// A negative count, or one not below the current number of sheets, changes nothing.
void Workbook::keepWorksheets(int count) {
    if (count >= 0 && count < worksheetCount())
        sheets_.resize(std::size_t(count));
}

void Workbook::beginSave(const QString& path, WorkbookWriter& out) const {
    if (path.isEmpty())
        throw WorkbookError::fromLibrary(LXW_ERROR_NULL_PARAMETER_IGNORED);
    out.open(path);
    // All sheets are added before any cell is written, so each index below already exists in the
    // writer.
    for (const auto& sheet : sheets_)
        out.addWorksheet(sheet->name());
    for (int index = 0; index < worksheetCount(); ++index) {
        const Worksheet& sheet = *sheets_[std::size_t(index)];
        for (const auto& [column, width] : sheet.columns())
            out.setColumnWidth(index, column, width);
        // Rows go out in ascending order because the writer refuses to go back.
        for (int r = 0; r < sheet.rowCount(); ++r) {
            const std::vector<Cell>& cells = sheet.row(r);
            for (std::size_t c = 0; c < cells.size(); ++c)
                out.writeCell(index, int(c), r, cells[c]);
        }
    }
}

void Workbook::save(const QString& path) const {
    WorkbookWriter out;
    beginSave(path, out);
    out.close();
}

} // namespace workbook
