#include "C_PesquisaGlobal5.h"

#include "LookupWidgets.h"
#include "MenuKeyRouter.h"
#include "QueryTableModel.h"
#include "QueryValues.h"
#include "app/Application.h"
#include "app/SilentAbort.h"
#include "app/WaitCursor.h"
#include "dbe/Query.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

const QString rowIdName = QStringLiteral("ROWID");

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : PredicateLookupDialog({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                             QStringLiteral("Contendo"), QStringLiteral("="), QStringLiteral("<"),
                             QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                             QStringLiteral("<>")},
                            QStringLiteral("&Localizar"), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(540, 438);

    B_Localiza = makeToolbarButton(QStringLiteral("&Localizar"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);

    keys()->addMenu(this, PopupMenu1);
    keys()->addMenu(Word_Search, PopupMenu2);
    keys()->watch();

    connect(B_Localiza, &QToolButton::clicked, this,
            app::guarded(this, [this] { B_LocalizaClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this,
            app::guarded(this, [this] { Word_SearchChange(); }));
    connect(Localizar1, &QAction::triggered, this,
            app::guarded(this, [this] { Localizar1Click(); }));
    connect(Pesquisar1, &QAction::triggered, this,
            app::guarded(this, [this] { Pesquisar1Click(); }));
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    const lookup::CloseOnExit closeQuery(*DataSource1);
    buildStatement(SQL, OrderField);
    openQuery();

    if (Style == pgWordSearch) {
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        fillColumnChooser();
        int rowId = -1;
        for (int i = 0; i < ComboBox1->count(); ++i) {
            if (ComboBox1->itemText(i).toUpper() == rowIdName)
                rowId = i;
        }
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (rowId >= 0)
            ComboBox1->removeItem(rowId);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        Tag = 1;
    } else {
        B_Localiza->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    if (exec() != QDialog::Accepted)
        return {};
    return acceptedValue(ResultField);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event) {
    PredicateLookupDialog::showEvent(event);
    app::Application::instance().runGuarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal5::FormShow() {
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    {
        const app::WaitCursor wait;
        search();
    }
    if (Query->isEmpty())
        return;
    if (Query->recordCount() == 1) {
        B_OKClick();
        return;
    }
    Query->first();
    lookup::showQueryRow(*DBGrid1);
    app::abortSilently();
}

void TF_PesquisaGlobal5::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::Localizar1Click() {
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Pesquisar1Click() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5::afterOpen() {
    QueryAfterOpen();
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    for (int c = 0; c < DataSource1->columnCount(); ++c) {
        const int field = DataSource1->fieldOfColumn(c);
        DBGrid1->setColumnHidden(c,
                                 field >= 0 && Query->field(field).name().toUpper() == rowIdName);
    }
}
