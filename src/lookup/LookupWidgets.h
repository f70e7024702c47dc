#pragma once

#include <QString>

class QTableView;
class QToolButton;
class QWidget;

namespace lookup {

class LookupGridModel;

// The lookup grid: read-only, whole-row selection, bold clickable titles that users can resize.
QTableView* makeGrid(QWidget* parent, LookupGridModel* model);
// Makes the query's current row the grid's current row (the first row after an opening).
void showQueryRow(QTableView& grid);
// Moves the query to the grid's current row; false when the grid has none.
bool takeGridRow(QTableView& grid);
// Widens columns to their content, within reason.
void fitColumns(QTableView& grid);

// A flat toolbar button that never takes the focus, as the classic speed button.
QToolButton* makeSpeedButton(QWidget* parent, const QString& text);
// The white top toolbar that carries the speed buttons.
QWidget* makeToolbar(QWidget* parent, int height);

} // namespace lookup
