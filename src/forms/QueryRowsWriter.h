#pragma once

namespace dbe {
class Query;
}
namespace workbook {
class WorkbookWriter;
}

namespace forms {

// How the cells of a query's rows are typed. In both, float fields are numbers, integer fields
// integers and date fields dates; they differ in nulls and in texts.
enum class CellRules {
    // For the user (the export window): a null number is 0 and a null date the date-time 0;
    // every other field is its display text, as a grid shows it.
    AsShown,
    // For further processing (the runner): a null is an empty cell; a text is the stored value.
    AsStored,
};

// Writes an open query into worksheet `sheet` of `out`: the field names as texts on row 0, then
// one row per record from the first one, each cell typed by its field's data type under
// `rules`. Leaves the query at its end. Throws workbook::WorkbookError when a cell cannot be
// written.
void writeQueryRows(dbe::Query& query, workbook::WorkbookWriter& out, int sheet, CellRules rules);

} // namespace forms
