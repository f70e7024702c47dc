/*
 * Lets the user choose one row of a caller's statement and returns one of its columns. Open builds
 * and opens the query, prepares or hides the search panel, and then runs the modal loop. A ROWID
 * column stays in the query, so it can still be the result, but QueryAfterOpen hides it in the
 * grid and offerSearchPanel takes it out of the column chooser.
 */
#include "C_PesquisaGlobal5.h"

#include "LookupGridModel.h"
#include "MenuKeyRouter.h"
#include "QueryValues.h"
#include "app/Application.h"
#include "dbe/Query.h"

#include <QAction>
#include <QComboBox>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

const QString rowIdName = QStringLiteral("ROWID");

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : LocatingLookupDialog(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(540, 438);
    keys()->watch();
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    const lookup::CloseOnExit closeQuery(*DataSource1);
    buildStatement(SQL, OrderField);
    openQuery();
    if (Style == pgWordSearch)
        offerSearchPanel(DefaultField, DefaultOperator);
    else
        hideSearchPanel();

    if (exec() != QDialog::Accepted)
        return {};
    return acceptedValue(ResultField);
}

void TF_PesquisaGlobal5::offerSearchPanel(int DefaultField, int DefaultOperator) {
    B_Localiza->show();
    Panel1->show();
    Pesquisar1->setEnabled(true);
    fillColumnChooser();
    int rowId = -1;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        if (ComboBox1->itemData(i).toString().toUpper() == rowIdName)
            rowId = i;
    }
    // The default is selected while ROWID is still listed, because DefaultField counts it. With
    // ROWID, A, B and DefaultField 2, A is selected at index 1; removing ROWID moves it to index
    // 0, still selected.
    ComboBox1->setCurrentIndex(DefaultField - 1);
    if (rowId >= 0)
        ComboBox1->removeItem(rowId);
    ComboBox2->setCurrentIndex(DefaultOperator - 1);
    Tag = 1;
}

void TF_PesquisaGlobal5::hideSearchPanel() {
    B_Localiza->hide();
    Panel1->hide();
    Pesquisar1->setEnabled(false);
    Tag = 0;
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event) {
    LocatingLookupDialog::showEvent(event);
    app::Application::instance().runGuarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal5::afterOpen() {
    QueryAfterOpen();
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    // Each column is set either way, so one hidden for an earlier statement shows again. A column
    // without a field is left visible and its name is not looked up.
    for (int c = 0; c < DataSource1->columnCount(); ++c) {
        const int field = DataSource1->fieldOfColumn(c);
        DBGrid1->setColumnHidden(c,
                                 field >= 0 && Query->field(field).name().toUpper() == rowIdName);
    }
}
