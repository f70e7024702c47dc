/*
 * Runs a lookup that returns the codes of one row or of several ticked rows, steered by
 * parametrosPesquisa, which the caller fills before Open. Open wraps the caller's statement, maps
 * its fields to view columns and runs the modal loop; showing the window already starts a first
 * search. A search rebuilds the wrapped statement, adds the search condition and the active or
 * inactive restriction, and reopens the query. Ticks live in the SEL field as local values. The
 * parameters are cleared after an accept, a cancel or a failure, so they have to be filled again
 * for the next call.
 */
#include "C_PesquisaGlobal5Report.h"

#include "LookupGridModel.h"
#include "LookupWidgets.h"
#include "MenuKeyRouter.h"
#include "QueryValues.h"
#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/SilentAbort.h"
#include "app/WaitCursor.h"
#include "data/StatementMarkers.h"
#include "dbe/Query.h"
#include "l10n/TranslatedTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

Q_LOGGING_CATEGORY(lookupLog, "kavro.lookup")

const QString selName = QStringLiteral("SEL");
constexpr int checkColumnWidth = 41;
constexpr int firstDataColumnMinimum = 50;

// Takes the widgets over: they are reparented to the new box, which then deletes them. Callers may
// therefore pass widgets created without a parent.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        w->setParent(box);
        layout->addWidget(w);
    }
    layout->addStretch();
    return box;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : LocatingLookupDialog(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(526, 380);
    // A second name for the base dialog's grid, not a second widget; it has to be set before the
    // lines below use it.
    cxGrid1DBTableView1 = DBGrid1;
    N1->setVisible(false); // this window's menu goes from the search straight to OK
    DataSource1->setRowTextColor([this](int r) { return rowTextColor(r); });

    QPalette selection = cxGrid1DBTableView1->palette();
    // The inactive group is set too, so the selected row keeps its colours while the window is not
    // the active one.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        selection.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        selection.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1DBTableView1->setPalette(selection);

    buildSituationPanel();
    buildMultipleSelectionPanel();
    keys()->watch();
    connectHandlers();
    LimpaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::buildSituationPanel() {
    chkAtivos = new QCheckBox;
    texts().add(chkAtivos, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "Ativos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox;
    texts().add(chkInativos, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "Inativos"));
    pnlAtivo = row(Panel1, {chkAtivos, chkInativos});
    caseRow()->addWidget(pnlAtivo);
    setTabOrder(chkInativos, cxGrid1DBTableView1);
}

void TF_PesquisaGlobal5Report::buildMultipleSelectionPanel() {
    b_SelecionarTodos = lookup::makeSpeedButton(nullptr, QString());
    b_DesmarcarTodos = lookup::makeSpeedButton(nullptr, QString());
    b_InverterSelecao = lookup::makeSpeedButton(nullptr, QString());
    for (const char* property : {"text", "toolTip"}) {
        texts().add(b_SelecionarTodos, property, "Lookup",
                    QT_TRANSLATE_NOOP("Lookup", "Selecionar Todos"));
        texts().add(b_DesmarcarTodos, property, "Lookup",
                    QT_TRANSLATE_NOOP("Lookup", "Desmarcar Todos"));
        texts().add(b_InverterSelecao, property, "Lookup",
                    QT_TRANSLATE_NOOP("Lookup", "Inverter Seleção"));
    }
    pnlMultiplasSelecao = row(this, {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao});
    pnlMultiplasSelecao->layout()->setContentsMargins(4, 2, 4, 2);
    windowLayout()->addWidget(pnlMultiplasSelecao);
}

// Qt emits clicked when the user clicks but not on setChecked, so FormShow can reset both boxes
// without starting a search for each.
void TF_PesquisaGlobal5Report::connectHandlers() {
    onSignal(chkAtivos, &QCheckBox::clicked, &TF_PesquisaGlobal5Report::chkAtivosClick);
    onSignal(chkInativos, &QCheckBox::clicked, &TF_PesquisaGlobal5Report::chkInativosClick);
    onSignal(b_SelecionarTodos, &QToolButton::clicked,
             &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
    onSignal(b_DesmarcarTodos, &QToolButton::clicked,
             &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
    onSignal(b_InverterSelecao, &QToolButton::clicked,
             &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);
}

void TF_PesquisaGlobal5Report::LimpaParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

// Null means cancelled or failed. An accepted multiple selection without a tick gives an empty
// list instead, so callers have to tell the two apart.
std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::unique_ptr<QStringList> result;
    try {
        const lookup::CloseOnExit closeQuery(*DataSource1);
        const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
        prepareSearch();
        bindViewColumns(multi);
        if (runModal() == QDialog::Accepted) {
            result = chosenCodes(multi);
            LimpaParametros();
        }
    } catch (const std::exception& e) {
        // A failed Open tells the caller by returning no list; the user has nothing to act on.
        qCWarning(lookupLog, "Lookup failed: %s", e.what());
        result.reset();
        LimpaParametros();
    }
    return result;
}

// The panels this call's parameters ask for, and the caller's rows.
void TF_PesquisaGlobal5Report::prepareSearch() {
    TParametrosPesquisa& p = parametrosPesquisa;
    pnlMultiplasSelecao->setHidden(!p.utilizaMultiplasSelecao);
    // Without a named column, ATIVO is assumed as soon as the statement's text contains that word;
    // the text is tested, not the column list. This is what makes the situation panel appear.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QStringLiteral("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    pnlAtivo->setHidden(p.nomeCampoAtivo.isEmpty());
    activeField_ = p.nomeCampoAtivo;

    MontaConsultaBase();
    B_Localiza->show();
    Panel1->show();
    Pesquisar1->setEnabled(true);
}

// View column i (multi-selection, SEL being the check column) or i + 1 shows field i; the
// active flag and SEL are not offered for searching.
void TF_PesquisaGlobal5Report::bindViewColumns(bool multi) {
    fillColumnChooser();
    int activePosition = -1;
    int selPosition = -1;
    std::vector<int> columns(size_t(viewColumns), -1);
    for (int i = 0; i < Query->fieldCount(); ++i) {
        const QString name = Query->field(i).name();
        // Only the query's name is upper-cased, so nomeCampoAtivo has to be given in capitals to
        // match. activeField_ then takes the query's own spelling, which is what
        // writeSituationLine quotes.
        if (!parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
            name.toUpper() == parametrosPesquisa.nomeCampoAtivo) {
            activePosition = i;
            activeField_ = name;
        }
        if (multi && name.toUpper() == selName)
            selPosition = i;
        // With several rows allowed, fields SEL, A, B go to columns 0, 1, 2. Otherwise A, B go to
        // columns 1, 2, and column 0 keeps -1, meaning no field.
        const int column = multi ? i : i + 1;
        if (column >= viewColumns) {
            qCWarning(lookupLog, "A lookup statement has %d columns; the grid holds %d",
                      Query->fieldCount(), multi ? viewColumns : viewColumns - 1);
            // Open catches this, logs it and returns no list.
            throw std::length_error("more columns than the lookup grid holds");
        }
        columns[size_t(column)] = i;
    }
    offerSearchColumns(activePosition, selPosition, multi);
    DataSource1->setColumnMap(columns);
    DataSource1->setCheckField(multi ? 0 : -1);
    // MontaConsultaBase has already laid the columns out once, but before visibleColumns_,
    // bestFit_ and the check field were set for this statement, so it is done again.
    applyColumnLayout();
}

void TF_PesquisaGlobal5Report::offerSearchColumns(int activePosition, int selPosition, bool multi) {
    if (activePosition >= 0)
        ComboBox1->removeItem(activePosition);
    // Counted after the active flag is gone but before SEL goes, as SEL takes up a view column.
    // SEL, A, B, ATIVO with multi leaves 3, so three columns are visible; A, B, ATIVO without it
    // leaves 2, plus one for the unused column 0.
    const int n = ComboBox1->count();
    visibleColumns_ = multi ? n : n + 1;
    bestFit_ = n > 3;
    // Removing the active flag moves later items up by one: with the flag at 1 and SEL at 2, SEL
    // now stands at 1.
    if (selPosition >= 0)
        ComboBox1->removeItem(selPosition -
                              (activePosition >= 0 && activePosition < selPosition ? 1 : 0));
    // The default counts from 1 among the items left after both removals, unlike a position in the
    // statement; 0 becomes -1 and selects nothing.
    ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
    ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);
    Tag = 1;
}

// The modal loop; a failure of the show handler is rethrown here.
int TF_PesquisaGlobal5Report::runModal() {
    showFailure_ = nullptr;
    const int modalResult = exec();
    // showEvent stored the failure and queued a rejection, which ended the loop. Rethrowing here,
    // outside Qt's event handling, brings it to the catch in Open; the exchange empties the member
    // for the next run.
    if (showFailure_)
        std::rethrow_exception(std::exchange(showFailure_, nullptr));
    return modalResult;
}

// ResultField counts from 1 without SEL. In SEL, A, B the value 1 is therefore field 1, used as it
// is, while in A, B it is field 0, hence the subtraction in the single-row branch.
std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::chosenCodes(bool multi) {
    const int resultField = parametrosPesquisa.ResultField.toInt();
    if (multi)
        return std::make_unique<QStringList>(tickedCodes(resultField));
    lookup::takeGridRow(*cxGrid1DBTableView1);
    // The value is dropped; the call is there to fail on a position outside the field list.
    lookup::currentValue(*Query, resultField - 1);
    return std::make_unique<QStringList>(
        Query->isEmpty() ? QString() : Query->field(resultField - 1).asString());
}

// The ticked rows' codes; a sole row counts as ticked.
QStringList TF_PesquisaGlobal5Report::tickedCodes(int resultField) {
    QStringList codes;
    const int sel = selField();
    if (Query->recordCount() == 1) {
        Query->first();
        lookup::currentValue(*Query, resultField); // a field outside the list fails
        codes.append(Query->field(resultField).asString());
        return codes;
    }
    for (bool more = Query->first(); more; more = Query->next()) {
        if (Query->field(sel).asString() == QStringLiteral("1")) {
            lookup::currentValue(*Query, resultField);
            codes.append(Query->field(resultField).asString());
        }
    }
    return codes;
}

// Wrapping the caller's statement as subquery T lets conditions be added at the markers without
// parsing it. Since the text is built anew each time, nothing of the previous search remains.
void TF_PesquisaGlobal5Report::MontaConsultaBase() {
    DataSource1->change([this] {
        Query->close();
        Query->setSql(QStringList{QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                                  QStringLiteral(") T "), data::whereMarker, data::orderByMarker});
        Query->open();
    });
    applyColumnLayout();
}

void TF_PesquisaGlobal5Report::applyColumnLayout() {
    QTableView& view = *cxGrid1DBTableView1;
    const bool multi = DataSource1->checkField() >= 0;
    QHeaderView* titles = view.horizontalHeader();
    for (int c = 0; c < DataSource1->columnCount(); ++c) {
        // The check column shows only when several rows may be chosen, and the active flag's
        // column stays hidden. With visibleColumns_ at 3 and no check column, columns 1 and 2 are
        // shown.
        const bool used = c == grdColunSelecionado ? multi : c < visibleColumns_ && c != grdAtivo;
        view.setColumnHidden(c, !used);
        titles->setSectionResizeMode(c, QHeaderView::Interactive);
    }
    if (DataSource1->columnCount() <= grdColunSelecionado)
        return;
    if (bestFit_) {
        lookup::fitColumns(view);
    } else {
        for (int c = 1; c < DataSource1->columnCount(); ++c)
            titles->setSectionResizeMode(c, QHeaderView::Stretch);
    }
    // Comes after the fitting so that the check column ends at its fixed width whatever the branch
    // above did.
    titles->setSectionResizeMode(grdColunSelecionado, QHeaderView::Fixed);
    view.setColumnWidth(grdColunSelecionado, checkColumnWidth);
    if (DataSource1->columnCount() > 1 && view.columnWidth(1) < firstDataColumnMinimum)
        view.setColumnWidth(1, firstDataColumnMinimum);
}

// Asks for the explicit hide set in prepareSearch, so the answer does not depend on whether the
// window is on screen yet.
bool TF_PesquisaGlobal5Report::situationShown() const {
    return !pnlAtivo->isHidden();
}

int TF_PesquisaGlobal5Report::selField() const {
    return Query->fieldByName(selName).index();
}

QColor TF_PesquisaGlobal5Report::rowTextColor(int r) const {
    if (!situationShown())
        return QColor(Qt::black);
    // Reads row r directly instead of moving the query, whose current row must not change while
    // the grid is drawn. Any flag other than "1" gives red, including an empty one or a column
    // that is not found.
    const auto active = Query->findField(activeField_);
    const QString flag =
        active ? dbe::Field(Query->rows(), active->index(), r).displayText() : QString();
    return flag == QStringLiteral("1") ? QColor(Qt::black) : QColor(Qt::red);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    LocatingLookupDialog::showEvent(event);
    // A result found while showing can close the dialog only once its modal loop runs.
    showing_ = true;
    try {
        FormShow();
    } catch (const app::SilentAbort&) {
    } catch (...) {
        // Exceptions must not leave a Qt event handler, so the failure is kept for runModal. The
        // rejection is queued because exec has not started its loop yet and there is nothing for
        // done to end.
        showFailure_ = std::current_exception();
        QMetaObject::invokeMethod(
            this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
    }
    showing_ = false;
}

void TF_PesquisaGlobal5Report::done(int result) {
    // An accepted result keeps the parameters, because chosenCodes still needs ResultField; Open
    // clears them afterwards.
    if (result != QDialog::Accepted)
        LimpaParametros();
    LocatingLookupDialog::done(result);
}

// The boxes are reset before the search, so where the situation panel is shown each opening starts
// with the active rows only.
void TF_PesquisaGlobal5Report::FormShow() {
    LocatingLookupDialog::FormShow();
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    B_LocalizaClick();
}

bool TF_PesquisaGlobal5Report::searchRows() {
    if (situationShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        app::showMessage(app::MessageIcon::Information,
                         QCoreApplication::translate(
                             "Lookup", "Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                         {app::MessageButton::Ok}, this);
        return false;
    }
    // Has to come before the search controls are written: it brings the markers back and drops the
    // conditions of the last search.
    MontaConsultaBase();
    const app::WaitCursor wait;
    DataSource1->change([this] {
        writeSearchControls();
        if (situationShown())
            writeSituationLine();
        Query->open();
    });
    applyColumnLayout();
    return true;
}

// One more line after the order marker; this dialog writes no order line, so it continues the
// search condition.
void TF_PesquisaGlobal5Report::writeSituationLine() {
    const QString flag = data::quotedIdentifier(activeField_);
    // With both boxes checked this stays empty and both kinds of row are found; searchRows has
    // already turned away the case of neither.
    QString situation;
    if (chkAtivos->isChecked() && !chkInativos->isChecked())
        situation = QStringLiteral(" AND %1 = 1 ").arg(flag);
    else if (chkInativos->isChecked() && !chkAtivos->isChecked())
        situation = QStringLiteral(" AND %1 = 0 ").arg(flag);
    QStringList lines = Query->sql();
    lines.append(situation);
    Query->setSql(lines);
}

void TF_PesquisaGlobal5Report::chkAtivosClick() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_OKClick() {
    if (showing_)
        QMetaObject::invokeMethod(
            this, [this] { done(QDialog::Accepted); }, Qt::QueuedConnection);
    else
        done(QDialog::Accepted);
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick() {
    cxGrid1DBTableView1DblClick();
}

// Title clicks are ignored. The situation line is appended behind the order marker, so an order
// line written there would come before the condition and break the statement.
void TF_PesquisaGlobal5Report::DBGrid1TitleClick(int) {}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (!Query->isActive() || Query->isEmpty())
        return;
    // The double-clicked row is ticked before accepting, so tickedCodes returns it along with the
    // rows ticked earlier. The grid's row is taken over first, as recNo refers to the query.
    if (DataSource1->checkField() >= 0) {
        lookup::takeGridRow(*cxGrid1DBTableView1);
        DataSource1->setLocalValue(Query->recNo(), selField(), 1);
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::tickAll(Tick tick) {
    if (!Query->isActive() || Query->isEmpty())
        return;
    // The loop moves the query through all rows, so its position is put back at the end; a
    // negative position is raised to the first row.
    const int remembered = Query->recNo();
    const int sel = selField();
    for (int r = 0; r < Query->recordCount(); ++r) {
        Query->moveTo(r);
        int value = 0;
        switch (tick) {
        case Tick::Set:
            value = 1;
            break;
        case Tick::Clear:
            value = 0;
            break;
        case Tick::Flip:
            // Only "0" turns into 1; any other content, an empty value included, becomes 0.
            value = Query->field(sel).asString() == QStringLiteral("0") ? 1 : 0;
            break;
        }
        DataSource1->setLocalValue(r, sel, value);
    }
    Query->moveTo(std::max(0, remembered));
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    tickAll(Tick::Set);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    tickAll(Tick::Clear);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    tickAll(Tick::Flip);
}
