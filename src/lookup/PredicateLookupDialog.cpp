/*
 * Lets the user build a search condition from a column, an operator, a value and a case mode, and
 * runs it over the caller's statement. buildStatement lays out the text with its markers,
 * writeSearchControls fills in the condition, and openQuery runs the result and brings the grid up
 * to date. Changes to the query's text or open state go through DataSource1->change, so the grid
 * never reads a result that is being replaced. A title click replaces the order line and reopens
 * by the same path.
 */
#include "PredicateLookupDialog.h"

#include "ColumnTitles.h"
#include "LookupGridModel.h"
#include "LookupSearch.h"
#include "LookupSql.h"
#include "LookupWidgets.h"
#include "QueryValues.h"
#include "app/WaitCursor.h"
#include "data/SqlDialect.h"
#include "data/StatementMarkers.h"
#include "dbe/Query.h"
#include "l10n/TranslatedTexts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lookup {
namespace {

// The derived table needs a name on PostgreSQL.
const data::DialectSql derivedTableEnd{QStringLiteral(")"), QStringLiteral(") T")};

} // namespace

PredicateLookupDialog::PredicateLookupDialog(const QStringList& operators,
                                             const QString& searchCaption, QWidget* parent)
    : LookupDialog(searchCaption, parent) {
    // The panel comes first because it creates the operator box that later language changes
    // relabel.
    buildSearchPanel(operators);
    Localizar1 = PopupMenu2->addAction(QString());
    texts().add(Localizar1, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "Localizar"));
    Localizar1->setShortcut(Qt::Key_Return);
}

void PredicateLookupDialog::buildSearchPanel(const QStringList& operators) {
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setMinimumWidth(140);
    ComboBox2 = new QComboBox(Panel1);
    // Shown in the module's language; the item data keeps the operator the statement reads.
    for (const QString& op : operators)
        ComboBox2->addItem(op, op);
    // The items were added with their Portuguese keys as text, so they are translated at once
    // rather than at the first language change.
    retranslateOperators();
    Word_Search = new QLineEdit(Panel1);
    RadioMaiuscula = new QRadioButton(Panel1);
    texts().add(RadioMaiuscula, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Maiúsculas"));
    // Radio buttons with the same parent exclude each other, so checking one here means a case
    // mode is chosen from the start.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    texts().add(RadioMinuscula, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "Mi&núsculas"));
    RadioIdentico = new QRadioButton(Panel1);
    texts().add(RadioIdentico, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Idêntico"));
    searchRow_ = new QHBoxLayout;
    searchRow_->addWidget(ComboBox1);
    searchRow_->addWidget(ComboBox2);
    searchRow_->addWidget(Word_Search, 1);
    caseRow_ = new QHBoxLayout;
    caseRow_->addWidget(RadioMaiuscula);
    caseRow_->addWidget(RadioMinuscula);
    caseRow_->addWidget(RadioIdentico);
    caseRow_->addStretch();
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->setSpacing(2);
    panelLayout->addLayout(searchRow_);
    panelLayout->addLayout(caseRow_);
    // The grid was made first; the keyboard still goes from the search panel to the grid.
    setTabOrder(RadioIdentico, DBGrid1);
}

void PredicateLookupDialog::changeEvent(QEvent* event) {
    LookupDialog::changeEvent(event);
    // ComboBox2 items are not registered with texts(), so their translation is renewed here.
    if (event->type() == QEvent::LanguageChange)
        retranslateOperators();
}

void PredicateLookupDialog::retranslateOperators() {
    // The words are translated; the comparison signs are the same in every language.
    for (int i = 0; i < ComboBox2->count(); ++i) {
        // The key is read from the item data and not from the shown text, which may already be in
        // another language. translate() returns the key itself when it finds no translation, so
        // comparison signs pass through unchanged.
        const QByteArray key = ComboBox2->itemData(i).toString().toUtf8();
        ComboBox2->setItemText(i, QCoreApplication::translate("Lookup", key.constData()));
    }
}

// The operators' names, for lupdate; the statement reads the Portuguese one.
[[maybe_unused]] const char* const operatorNames[] = {
    QT_TRANSLATE_NOOP("Lookup", "Iniciado"),
    QT_TRANSLATE_NOOP("Lookup", "Finalizado"),
    QT_TRANSLATE_NOOP("Lookup", "Contendo"),
};

// The caller's statement takes one list entry even if it spans several text lines, so the markers
// stay at entries 3 and 4 (counted from 0) and the order line, when given, is entry 5.
void PredicateLookupDialog::buildStatement(const QString& sql, const QString& orderField) {
    DataSource1->change([&] {
        // The old result is closed before its statement is replaced, inside the same model reset.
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

// The order matters: afterOpen settles which columns are visible, then widths are fitted, and
// showQueryRow comes last because it needs a visible column to place the current cell in.
void PredicateLookupDialog::openQuery() {
    DataSource1->change([this] { Query->open(); });
    afterOpen();
    fitColumns(*DBGrid1);
    showQueryRow(*DBGrid1);
}

// Hidden flags belong to the grid's header and could outlast a result, so every column is shown
// again. An override can hide its own columns afterwards.
void PredicateLookupDialog::afterOpen() {
    for (int c = 0; c < DataSource1->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, false);
}

void PredicateLookupDialog::search() {
    DataSource1->change([this] { writeSearchControls(); });
    openQuery();
}

void PredicateLookupDialog::writeSearchControls() {
    const QString column =
        ComboBox1->currentIndex() >= 0 ? ComboBox1->currentData().toString() : QString();
    // Reads the item data, so the condition gets the same operator whatever language is shown.
    // With nothing selected, an empty name is passed on.
    const QString operador =
        ComboBox2->currentIndex() >= 0 ? ComboBox2->currentData().toString() : QString();
    writeSearchCondition(*Query, column, operador, caseModeOf(*RadioMaiuscula, *RadioMinuscula),
                         Word_Search->text());
}

// Each item shows a readable title but carries the real field name, which is what the search
// condition uses.
void PredicateLookupDialog::fillColumnChooser() {
    ComboBox1->clear();
    for (int i = 0; i < Query->fieldCount(); ++i)
        ComboBox1->addItem(columnTitle(Query->field(i).name()), Query->field(i).name());
}

// The query is first moved to the grid's row, because the value is read from the query's current
// record. Positions are 1-based here and 0-based below: 1 reads field 0, while 0 becomes -1 and
// throws std::out_of_range.
QVariant PredicateLookupDialog::acceptedValue(int resultField) {
    takeGridRow(*DBGrid1);
    return currentValue(*Query, resultField - 1);
}

void PredicateLookupDialog::DBGrid1TitleClick(int column) {
    const app::WaitCursor wait;
    // Grid columns may be mapped to other fields, so the clicked position is translated first. A
    // column bound to nothing gives -1 and the click is ignored.
    const int field = DataSource1->fieldOfColumn(column);
    if (!Query->isActive() || field < 0 || field >= Query->fieldCount())
        return;
    // Works on a copy of the current statement, so a search condition already written stays in
    // force under the new order. No direction is given, so a second click on the same title writes
    // the same order line.
    QStringList lines = Query->sql();
    replaceOrder(lines,
                 QStringLiteral("ORDER BY ") + data::quotedIdentifier(Query->field(field).name()));
    DataSource1->change([&] { Query->setSql(lines); });
    openQuery();
}

} // namespace lookup
