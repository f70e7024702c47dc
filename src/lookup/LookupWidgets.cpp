/*
 * Builds the controls of a lookup dialog and keeps the grid's current row and the query's current
 * row in step. showQueryRow copies the position from query to grid, and takeGridRow copies it back
 * when the user's choice is needed. Both do nothing unless the grid shows a LookupGridModel whose
 * query is open and has rows.
 */
#include "LookupWidgets.h"

#include "LookupGridModel.h"
#include "dbe/Query.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

namespace lookup {
namespace {

constexpr int widestFittedColumn = 320;

// Null when the grid has no model or one of another class, so callers test the result first.
LookupGridModel* modelOf(const QTableView& grid) {
    return qobject_cast<LookupGridModel*>(grid.model());
}

// Falls back to column 0 when every column is hidden or there is no model.
int firstVisibleColumn(const QTableView& grid) {
    const int columns = grid.model() ? grid.model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        if (!grid.isColumnHidden(c))
            return c;
    }
    return 0;
}

} // namespace

QTableView* makeGrid(QWidget* parent, LookupGridModel* model) {
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->hide();
    QHeaderView* titles = grid->horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    return grid;
}

void showQueryRow(QTableView& grid) {
    LookupGridModel* model = modelOf(grid);
    if (!model || !model->query()->isActive() || model->rowCount() == 0)
        return;
    // A negative record number, as before any row is current, becomes row 0.
    const int row = std::max(0, model->query()->recNo());
    // Keeps the column the user was in while it is still visible, so that a change of row does not
    // scroll the grid sideways.
    const int column =
        grid.currentIndex().isValid() && !grid.isColumnHidden(grid.currentIndex().column())
            ? grid.currentIndex().column()
            : firstVisibleColumn(grid);
    grid.setCurrentIndex(model->index(row, column));
}

bool takeGridRow(QTableView& grid) {
    LookupGridModel* model = modelOf(grid);
    if (!model || !model->query()->isActive() || model->rowCount() == 0)
        return false;
    const QModelIndex current = grid.currentIndex();
    // With rows but no current cell, the first row counts as the chosen one.
    model->query()->moveTo(current.isValid() ? current.row() : 0);
    return true;
}

void fitColumns(QTableView& grid) {
    grid.resizeColumnsToContents();
    const int columns = grid.model() ? grid.model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        // Only wider columns are cut: 500 pixels becomes 320, while 200 stays. The user can still
        // drag a column wider.
        if (grid.columnWidth(c) > widestFittedColumn)
            grid.setColumnWidth(c, widestFittedColumn);
    }
}

QToolButton* makeSpeedButton(QWidget* parent, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QWidget* makeToolbar(QWidget* parent, int height) {
    auto* bar = new QWidget(parent);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    bar->setPalette(palette);
    bar->setFixedHeight(height);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    return bar;
}

} // namespace lookup
