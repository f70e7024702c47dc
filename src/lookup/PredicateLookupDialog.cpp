#include "PredicateLookupDialog.h"

#include "LookupSearch.h"
#include "LookupSql.h"
#include "LookupWidgets.h"
#include "MenuKeyRouter.h"
#include "QueryTableModel.h"
#include "QueryValues.h"
#include "app/Application.h"
#include "app/WaitCursor.h"
#include "data/SqlDialect.h"
#include "data/StatementMarkers.h"
#include "dbe/Query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lookup {
namespace {

// The derived table needs a name on PostgreSQL.
const data::DialectSql derivedTableEnd{QStringLiteral(")"), QStringLiteral(") T")};

} // namespace

PredicateLookupDialog::PredicateLookupDialog(const QStringList& operators,
                                             const QString& searchCaption, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pesquisa "));

    Query = new dbe::Query(data::libraryAlias, this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new QueryTableModel(*Query, this);

    QWidget* toolbar = makeToolbar(this, 37);
    toolbarRow_ = static_cast<QHBoxLayout*>(toolbar->layout());
    B_OK = makeToolbarButton(QStringLiteral("&OK"));
    B_Cancela = makeToolbarButton(QStringLiteral("&Cancela"));

    Panel1 = new QWidget(this);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setMinimumWidth(140);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->addItems(operators);
    Word_Search = new QLineEdit(Panel1);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    searchRow_ = new QHBoxLayout;
    searchRow_->addWidget(ComboBox1);
    searchRow_->addWidget(ComboBox2);
    searchRow_->addWidget(Word_Search, 1);
    auto* caseRow = new QHBoxLayout;
    caseRow->addWidget(RadioMaiuscula);
    caseRow->addWidget(RadioMinuscula);
    caseRow->addWidget(RadioIdentico);
    caseRow->addStretch();
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->setSpacing(2);
    panelLayout->addLayout(searchRow_);
    panelLayout->addLayout(caseRow);

    DBGrid1 = makeGrid(this, DataSource1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    Pesquisar1 = PopupMenu1->addAction(searchCaption);
    Pesquisar1->setShortcut(Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setShortcut(Qt::Key_Return);
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setShortcut(Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar"));
    Localizar1->setShortcut(Qt::Key_Return);
    keys_ = new MenuKeyRouter(this);

    connect(B_OK, &QToolButton::clicked, this, app::guarded(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this,
            app::guarded(this, [this] { B_CancelaClick(); }));
    connect(OK1, &QAction::triggered, this, app::guarded(this, [this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, app::guarded(this, [this] { Cancela1Click(); }));
    connect(DBGrid1, &QTableView::doubleClicked, this,
            app::guarded(this, [this] { DBGrid1DblClick(); }));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            app::guarded(this, [this](int column) { DBGrid1TitleClick(column); }));
}

QToolButton* PredicateLookupDialog::makeToolbarButton(const QString& text) {
    QToolButton* button = makeSpeedButton(toolbarRow_->parentWidget(), text);
    // Buttons keep their order; the stretch after them holds them to the left.
    if (toolbarRow_->count() > 0)
        delete toolbarRow_->takeAt(toolbarRow_->count() - 1);
    toolbarRow_->addWidget(button);
    toolbarRow_->addStretch();
    return button;
}

void PredicateLookupDialog::buildStatement(const QString& sql, const QString& orderField) {
    DataSource1->change([&] {
        Query->close();
        QStringList lines{QStringLiteral("SELECT * FROM ("), sql,
                          derivedTableEnd.in(data::currentDialect()), data::whereMarker,
                          data::orderByMarker};
        if (!orderField.isEmpty())
            lines.append(QStringLiteral("ORDER BY ") +
                         data::quotedIdentifier(trimBlanks(orderField)));
        Query->setSql(lines);
    });
}

void PredicateLookupDialog::openQuery() {
    DataSource1->change([this] { Query->open(); });
    afterOpen();
    fitColumns(*DBGrid1);
    showQueryRow(*DBGrid1);
}

void PredicateLookupDialog::afterOpen() {
    for (int c = 0; c < DataSource1->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, false);
}

void PredicateLookupDialog::search() {
    const QString column = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    const QString operador = ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText() : QString();
    DataSource1->change([&] {
        writeSearchCondition(*Query, column, operador, caseModeOf(*RadioMaiuscula, *RadioMinuscula),
                             Word_Search->text());
    });
    openQuery();
}

void PredicateLookupDialog::fillColumnChooser() {
    ComboBox1->clear();
    for (int i = 0; i < Query->fieldCount(); ++i)
        ComboBox1->addItem(Query->field(i).name());
}

QVariant PredicateLookupDialog::acceptedValue(int resultField) {
    takeGridRow(*DBGrid1);
    return currentValue(*Query, resultField - 1);
}

void PredicateLookupDialog::B_OKClick() {
    done(QDialog::Accepted);
}

void PredicateLookupDialog::B_CancelaClick() {
    done(QDialog::Rejected);
}

void PredicateLookupDialog::OK1Click() {
    B_OKClick();
}

void PredicateLookupDialog::Cancela1Click() {
    B_CancelaClick();
}

void PredicateLookupDialog::DBGrid1DblClick() {
    B_OKClick();
}

void PredicateLookupDialog::DBGrid1TitleClick(int column) {
    const app::WaitCursor wait;
    const int field = DataSource1->fieldOfColumn(column);
    if (!Query->isActive() || field < 0 || field >= Query->fieldCount())
        return;
    QStringList lines = Query->sql();
    replaceOrder(lines,
                 QStringLiteral("ORDER BY ") + data::quotedIdentifier(Query->field(field).name()));
    DataSource1->change([&] { Query->setSql(lines); });
    openQuery();
}

} // namespace lookup
