/*
 * Adds the search, details, print and chart buttons to the base window and re-sorts a grid when a
 * column title is clicked. A descendant passes its grid to attachTitleClick, which routes title
 * clicks to CliqueTitulo; that rewrites the statement of the query behind the grid's model and
 * opens it again. The grid must already show a ui::QueryTableModel with a query when a title is
 * clicked.
 */
#include "forms/C_Consult_Form5.h"

#include "app/Application.h"
#include "app/WaitCursor.h"
#include "dbe/Query.h"
#include "forms/OrderByClause.h"
#include "ui/QueryTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <stdexcept>

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    // Replaces the border icons the base constructor has just set.
    setBorderIcons(true, true);
    B_Sair->setToolTip(tr("Fechar a janela"));

    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    B_Localiza = ToolBar1->addSpeedButton(QStringLiteral("B_Localiza"), tr("&Localizar"),
                                          tr("Localiza um registro"), forms::ToolGlyph::Find);
    B_Localiza->setOnClick([this](QObject* Sender) { B_LocalizaClick(Sender); });
    // Only B_Localiza is bound here; a descendant binds the details, print and chart buttons
    // itself.
    b_detalhe = ToolBar1->addSpeedButton(QStringLiteral("b_detalhe"), tr("&Detalhes"),
                                         tr("Exibir detalhes do item selecionado"),
                                         forms::ToolGlyph::Details);
    b_imprime =
        ToolBar1->addSpeedButton(QStringLiteral("b_imprime"), tr("&Imprime"),
                                 tr("Imprimir os dados da consulta"), forms::ToolGlyph::Print);
    b_grafico =
        ToolBar1->addSpeedButton(QStringLiteral("b_grafico"), tr("&Gráfico"),
                                 tr("Exibir o gráfico da consulta"), forms::ToolGlyph::Chart);
    b_grafico->setVisible(false);

    PrintDialog1 = new forms::PrintDialog(this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
}

void TF_Consult_Form5::CliqueTitulo(QTableView* Grid, int Column) {
    const app::WaitCursor hourglass;
    auto* model = Grid ? qobject_cast<ui::QueryTableModel*>(Grid->model()) : nullptr;
    // A grid without a query model is a programming mistake, not a user error, hence the
    // logic_error.
    if (!model || !model->query())
        throw std::logic_error("CliqueTitulo: the grid does not show a query");
    const QString field = model->fieldName(Column);
    // A column without a field name cannot be sorted by, so the click does nothing.
    if (field.isEmpty())
        return;
    dbe::Query& query = *model->query();
    // The new statement closes the query: a failed opening leaves the grid empty, not stale.
    model->change([&] {
        query.setSql(forms::sqlOrderedBy(query.sql(), field));
        query.open();
    });
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) {
    takeFocusAway();
}

void TF_Consult_Form5::attachTitleClick(QTableView* grid) {
    grid->horizontalHeader()->setSectionsClickable(true);
    // CliqueTitulo lets a failed opening propagate, and exceptions must not escape into Qt's event
    // loop, so the slot is wrapped. The connection is to the header the grid has now; a header set
    // later needs another call.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            app::guarded(this, [this, grid](int column) { CliqueTitulo(grid, column); }));
}
