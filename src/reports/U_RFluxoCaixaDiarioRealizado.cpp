/*
 * Collects the companies, species, period and format of the realized cash-flow report, checks them
 * and starts a run that is previewed or printed. Showing the form sets defaults and then lays the
 * values of the last run over them. An event filter routes keys and focus changes of the two typed
 * fields to their handlers; the species handler leaves its caption and a rejection flag behind for
 * the report click to read. Both report buttons share one handler: validate, prepare the run,
 * remember its parameters, then preview or print. The run is finished however that handler ends.
 */
#include "reports/U_RFluxoCaixaDiarioRealizado.h"

#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/SilentAbort.h"
#include "data/SqlDialect.h"
#include "dbe/Query.h"
#include "forms/FormStyle.h"
#include "forms/ToolGlyphs.h"
#include "forms/preview/U_Preview.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "report/Report.h"
#include "reports/CashFlowLastParameters.h"
#include "reports/CashFlowWorkbookAction.h"
#include "reports/U_DetalheFluxoCaixa.h"
#include "ui/DateEdit.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <algorithm>
#include <stdexcept>

namespace {

// The local company's name as the printed report shows it.
constexpr int kPrintedTextRole = Qt::UserRole + 1;

// Key handlers receive the character, and Enter arrives as a carriage return.
constexpr char16_t enterKey = 13;

// The company lookup: code and "code - name" of the companies the user may see, by name.
const data::DialectSql companyLookup{
    QStringLiteral("select * from (select e.codigo_empresa \"Código\", ' ' || "
                   "printf('%02d', e.codigo_empresa) || ' - ' || e.razao_social \"Empresa\" "
                   "from kavro_fis.empresa e where kavro_permissao_empresa(e.codigo_empresa) = 1) "
                   "order by \"Empresa\""),
    QStringLiteral(
        "select * from (select e.codigo_empresa \"Código\", "
        "to_char(e.codigo_empresa,'09')||' - '||e.razao_social \"Empresa\" "
        "from kavro_fis.empresa e where kavro.permissao_empresa(e.codigo_empresa) = 1) x "
        "order by \"Empresa\"")};

// The title species lookup: every species, description first.
const QString speciesLookup =
    QStringLiteral("select descricao \"Descrição\", codigo_especie \"Código\" "
                   "from KAVRO_FIN.especie_titulo");

// The size is taken from the text given here. A label whose text or font changes later has to be
// resized by the caller.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(QRect(QPoint(left, top), label->sizeHint()));
    return label;
}

// A caption that ends where its field's column begins, however wide this font draws it.
QLabel* makeCaption(QWidget* parent, const QString& name, const QString& text, int right, int top) {
    // Created at 0 first, because the width is known only once the label exists. A caption 40 wide
    // that ends at 101 then moves to x = 61.
    QLabel* label = makeLabel(parent, name, text, 0, top);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->move(right - label->width(), top);
    return label;
}

void emphasize(QLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    forms::setTextColour(label, forms::navyColour);
}

forms::SpeedButton* makeLookupButton(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* button = new forms::SpeedButton(parent);
    button->setObjectName(name);
    button->setGlyph(forms::toolGlyph(forms::ToolGlyph::Find));
    button->setGeometry(geometry);
    return button;
}

ui::DateEdit* makeDateEdit(QWidget* parent, const QString& name, int left, int top) {
    auto* edit = new ui::DateEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, 110, 21);
    return edit;
}

// A focus change that is an exit from a control of the window: not the window itself losing
// the activation (a message box or another window opening over it).
bool isExit(const QFocusEvent& event) {
    // If these counted as exits, the message about an invalid species could set off the same check
    // again by taking the activation from the window.
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

} // namespace

TF_RFluxoCaixaDiarioRealizado::TF_RFluxoCaixaDiarioRealizado(QWidget* parent)
    : TF_Print_Form5(parent)
    , run_(std::make_unique<CashFlowRun>()) {
    setObjectName(QStringLiteral("F_RFluxoCaixaDiarioRealizado"));
    setWindowTitle(tr("Relatório Fluxo de Caixa Realizado"));
    setClientSize(519, 321);
    buildControls();
    ppReport().setDialogParent(this);

    // One handler for both report buttons; the sender tells them apart. Bound before the base
    // takes the buttons over, so both run guarded.
    B_Visualiza->setOnClick([this](QObject* Sender) { B_VisualizaClick(Sender); });
    B_Imprime->setOnClick([this](QObject* Sender) { B_VisualizaClick(Sender); });
    btnEmpresa->setOnClick([this](QObject* Sender) { btnEmpresaClick(Sender); });
    SpeedButton2->setOnClick([this](QObject* Sender) { SpeedButton2Click(Sender); });
    connect(AdrockRadioGroup1, &ui::RadioGroup::changed, this,
            app::guarded(this, [this] { AdrockRadioGroup1PropertiesChange(AdrockRadioGroup1); }));
    // Both edits exist by now, and eventFilter recognizes them by pointer. Another field with key
    // or exit handling has to be added in both places.
    mmEmpresa->installEventFilter(this);
    edEspecie->installEventFilter(this);
}

TF_RFluxoCaixaDiarioRealizado::~TF_RFluxoCaixaDiarioRealizado() = default;

void TF_RFluxoCaixaDiarioRealizado::buildControls() {
    // Captions end at the fields' column, as designed (Label16 at 31 + 70).
    constexpr int captionsEnd = 101;
    Label16 = makeCaption(this, QStringLiteral("Label16"), tr("Empresa Local"), captionsEnd, 72);
    DBLookupComboBox2 = new QComboBox(this);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setGeometry(106, 66, 356, 21);

    Label1 = makeCaption(this, QStringLiteral("Label1"), tr("Empresa"), captionsEnd, 93);
    mmEmpresa = new QPlainTextEdit(this);
    mmEmpresa->setObjectName(QStringLiteral("mmEmpresa"));
    mmEmpresa->setGeometry(106, 93, 69, 45);
    mmEmpresa->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab character among the company codes.
    mmEmpresa->setTabChangesFocus(true);
    btnEmpresa = makeLookupButton(this, QStringLiteral("btnEmpresa"), QRect(177, 95, 22, 21));
    lblEmpresa = makeLabel(this, QStringLiteral("lblEmpresa"), tr("<Todas>"), 202, 99);
    emphasize(lblEmpresa);
    // makeLabel measured the text before emphasize made it bold, so the width is set anew.
    lblEmpresa->resize(120, lblEmpresa->height());

    Label3 = makeCaption(this, QStringLiteral("Label3"), tr("Espécie"), captionsEnd, 146);
    edEspecie = new QLineEdit(this);
    edEspecie->setObjectName(QStringLiteral("edEspecie"));
    edEspecie->setGeometry(106, 144, 68, 21);
    SpeedButton2 = makeLookupButton(this, QStringLiteral("SpeedButton2"), QRect(176, 144, 20, 20));
    SpeedButton2->setToolTip(tr("Consulta ..."));
    Label9 = makeLabel(this, QStringLiteral("Label9"), QStringLiteral("."), 200, 148);
    emphasize(Label9);
    // Starts with a placeholder dot; the width makes room for the species caption that
    // edEspecieExit puts here.
    Label9->resize(300, Label9->height());

    Label21 = makeCaption(this, QStringLiteral("Label21"), tr("Período"), captionsEnd, 173);
    AdrockDateTimeEdit1 = makeDateEdit(this, QStringLiteral("AdrockDateTimeEdit1"), 106, 171);
    AdrockDateTimeEdit3 = makeDateEdit(this, QStringLiteral("AdrockDateTimeEdit3"), 222, 170);
    Label4 = makeCaption(this, QStringLiteral("Label4"), tr("Data Base"), captionsEnd, 201);
    AdrockDateTimeEdit2 = makeDateEdit(this, QStringLiteral("AdrockDateTimeEdit2"), 106, 199);

    cbVisualizaValoresPorData = new QCheckBox(tr(" Visualiza Valores por Data"), this);
    cbVisualizaValoresPorData->setObjectName(QStringLiteral("cbVisualizaValoresPorData"));
    // At least 148 wide, and wider when the translated caption needs it.
    cbVisualizaValoresPorData->setGeometry(
        106, 225, std::max(148, cbVisualizaValoresPorData->sizeHint().width()), 17);

    GroupBox1 = new QGroupBox(tr("Opções de Impressão"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(22, 250, 440, 48);
    QFont boldCaption = GroupBox1->font();
    boldCaption.setBold(true);
    // Children inherit the group box's font, so the loop below turns bold off again for the
    // caption and the radio group.
    GroupBox1->setFont(boldCaption);
    Label2 = makeCaption(GroupBox1, QStringLiteral("Label2"), tr("Formato"), 96, 23);
    AdrockRadioGroup1 = new ui::RadioGroup(GroupBox1);
    AdrockRadioGroup1->setObjectName(QStringLiteral("AdrockRadioGroup1"));
    // The position decides the format: runParameters reads index 1 as analytic, so the two items
    // can't be swapped here alone.
    AdrockRadioGroup1->setItems({tr("Sintético"), tr("Analítico")},
                                {QStringLiteral("0"), QStringLiteral("1")});
    AdrockRadioGroup1->setColumns(2);
    AdrockRadioGroup1->setGeometry(102, 21, 228, 18);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(AdrockRadioGroup1)}) {
        QFont regular = w->font();
        regular.setBold(false);
        w->setFont(regular);
    }
    // Not a tab stop: reached with the mouse, or the arrows once one item has the focus.
    for (int i = 0; i < AdrockRadioGroup1->count(); ++i)
        AdrockRadioGroup1->button(i)->setFocusPolicy(Qt::ClickFocus);

    // Tab order 1 to 8.
    setTabOrder(DBLookupComboBox2, mmEmpresa);
    // Qt takes the tab order in pairs, so each call begins with the control that ended the one
    // before. A new field has to be linked on both sides.
    setTabOrder(mmEmpresa, edEspecie);
    setTabOrder(edEspecie, AdrockDateTimeEdit1);
    setTabOrder(AdrockDateTimeEdit1, AdrockDateTimeEdit3);
    setTabOrder(AdrockDateTimeEdit3, AdrockDateTimeEdit2);
    setTabOrder(AdrockDateTimeEdit2, cbVisualizaValoresPorData);
}

// Both texts yield the same caption for a company. For code 7, one puts a blank before printf's
// "07", while to_char with '09' keeps a place for the sign, so either way it begins " 07 - ".
QString TF_RFluxoCaixaDiarioRealizado::companyLookupSql() {
    return companyLookup.in(data::currentDialect());
}

QString TF_RFluxoCaixaDiarioRealizado::speciesLookupSql() {
    return speciesLookup;
}

void TF_RFluxoCaixaDiarioRealizado::FormCreate(QObject* Sender) {
    TF_Print_Form5::FormCreate(Sender);
    run_->dataSets().Q_Relatorio->close();
}

// Expects the list query to be open. The code becomes the item's data, which findData searches
// later, and the name is stored in a role of its own for the printed report.
void TF_RFluxoCaixaDiarioRealizado::fillLocalCompanies() {
    dbe::Query& list = *run_->dataSets().Q_EmpresaLocal;
    DBLookupComboBox2->clear();
    for (list.first(); !list.eof(); list.next()) {
        const QString name = list.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
        const int code = int(list.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
        // Code 0 is the list's "all companies" line: shown in the module's language, printed
        // as the list names it.
        DBLookupComboBox2->addItem(code == 0 ? tr("<Todas>") : name, code);
        // addItem appends, so the last index is the item just added.
        DBLookupComboBox2->setItemData(DBLookupComboBox2->count() - 1, name, kPrintedTextRole);
    }
    // The loop leaves the query past its end; this puts it back on the first row.
    list.first();
}

void TF_RFluxoCaixaDiarioRealizado::FormShow(QObject* Sender) {
    TF_Print_Form5::FormShow(Sender);
    // Has to come before fillLocalCompanies, which walks through the opened query.
    run_->dataSets().openLocalCompanies();
    fillLocalCompanies();
    mmEmpresa->clear();
    lblEmpresa->setText(tr("<Todas>"));
    // Selects the "all companies" line by its code, wherever it stands in the list.
    DBLookupComboBox2->setCurrentIndex(DBLookupComboBox2->findData(0));

    const QDate today = QDate::currentDate();
    AdrockDateTimeEdit1->setDate(today);
    AdrockDateTimeEdit2->setDate(today);
    AdrockDateTimeEdit3->setDate(today);
    // The default period ends 30 days after today: from 1 March to 31 March.
    AdrockDateTimeEdit3->setDate(AdrockDateTimeEdit3->date().addDays(30));

    // Choosing the item that is already chosen changes nothing; the coupling holds either way.
    const QSignalBlocker quiet(AdrockRadioGroup1);
    AdrockRadioGroup1->setItemIndex(0);
    AdrockRadioGroup1PropertiesChange(AdrockRadioGroup1);

    edEspecie->setText(QStringLiteral("0"));
    // Setting the text causes no focus change, so the exit handler is called directly. It fills
    // the caption and clears a rejection left from an earlier showing.
    edEspecieExit(edEspecie);
    // Comes last, because it overwrites the defaults set above; without a remembered run they
    // stay.
    offerLastParameters();
}

// The user's last run is offered again: the same companies, species, period and format.
void TF_RFluxoCaixaDiarioRealizado::offerLastParameters() {
    const std::optional<CashFlowRunParameters> last = rememberedCashFlowParameters();
    if (!last)
        return;
    mmEmpresa->setPlainText(last->empresas);
    // As with the species, the label doesn't follow a text set by code until the handler runs.
    mmEmpresaExit(mmEmpresa);
    // A remembered company that is no longer in the list gives -1, and the "all companies" choice
    // stays.
    const int local = DBLookupComboBox2->findData(last->empresaLocal);
    if (local >= 0)
        DBLookupComboBox2->setCurrentIndex(local);
    AdrockDateTimeEdit1->setDate(last->dataInicial);
    AdrockDateTimeEdit3->setDate(last->dataFinal);
    if (last->dataBase.isValid())
        AdrockDateTimeEdit2->setDate(last->dataBase);
    {
        // FormShow still holds its own blocker when it calls this. A QSignalBlocker restores the
        // state it found, so the signals stay blocked until FormShow returns.
        const QSignalBlocker quiet(AdrockRadioGroup1);
        AdrockRadioGroup1->setItemIndex(last->format == CashFlowFormat::Analitico ? 1 : 0);
        AdrockRadioGroup1PropertiesChange(AdrockRadioGroup1);
    }
    // Set after the format, whose handler clears the box for the synthetic format and would undo
    // the choice. For the analytic format the handler has already ticked it.
    if (last->format != CashFlowFormat::Analitico)
        cbVisualizaValoresPorData->setChecked(last->showDayColumns);
    // The species comes last because its check throws when the code is not accepted; the other
    // fields are restored by then.
    edEspecie->setText(last->especie);
    edEspecieExit(edEspecie);
}

void TF_RFluxoCaixaDiarioRealizado::FormKeyPress(QObject* Sender, QChar& Key) {
    // Enter in the memo starts a new line there.
    if (Key == QChar(enterKey) && qobject_cast<QPlainTextEdit*>(activeControl()))
        return;
    TF_Print_Form5::FormKeyPress(Sender, Key);
}

// Gives the memo and the species edit key and exit handlers. Other watched objects go straight to
// the base.
bool TF_RFluxoCaixaDiarioRealizado::eventFilter(QObject* watched, QEvent* event) {
    if (watched != mmEmpresa && watched != edEspecie)
        return TF_Print_Form5::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // A copy that the handlers may set to 0 to say the key is used up.
        int key = keyEvent->key();
        // Exceptions must not escape into Qt's event delivery, so the handlers run guarded here
        // and in the focus branch below.
        app::Application::instance().runGuarded(this, [&] {
            if (watched == mmEmpresa)
                mmEmpresaKeyDown(mmEmpresa, key, keyEvent->modifiers());
            else
                edEspecieKeyDown(edEspecie, key, keyEvent->modifiers());
        });
        // F3 comes back as 0 and stops here; a letter comes back unchanged and goes on to the
        // edit.
        return key == 0;
    }
    // A window being closed runs no exit checks.
    if (event->type() == QEvent::FocusOut && isVisible() &&
        isExit(*static_cast<QFocusEvent*>(event))) {
        app::Application::instance().runGuarded(this, [&] {
            if (watched == mmEmpresa)
                mmEmpresaExit(mmEmpresa);
            else
                edEspecieExit(edEspecie);
        });
    }
    // A focus loss is passed on even when the exit check has failed, since the widget has to
    // process it as well.
    return TF_Print_Form5::eventFilter(watched, event);
}

void TF_RFluxoCaixaDiarioRealizado::mmEmpresaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_F3) {
        // Cleared before the click, so the key counts as used even if the lookup ends in an error.
        Key = 0;
        btnEmpresa->click();
    }
}

// A memo that is empty or holds only blanks is labelled as all companies. With text in it the
// label is blank, as the codes speak for themselves.
void TF_RFluxoCaixaDiarioRealizado::mmEmpresaExit(QObject*) {
    lblEmpresa->setText(mmEmpresa->toPlainText().trimmed().isEmpty() ? tr("<Todas>") : QString());
}

void TF_RFluxoCaixaDiarioRealizado::btnEmpresaClick(QObject*) {
    mmEmpresa->setFocus();
    // The search window is a shared global that may not exist; the user then gets a message
    // instead of a null access.
    if (!F_PesquisaGlobal5)
        throw std::runtime_error("A pesquisa de empresas não está disponível.");
    const QVariant chosen =
        F_PesquisaGlobal5->Open(companyLookupSql(), 1, 2, 3, pgWordSearch, QString());
    // A null result means nothing was chosen, and the memo keeps its text.
    if (chosen.isNull())
        return;
    // Adds a line instead of replacing the text, so repeated lookups build up a list: "1" followed
    // by a choice of 7 gives two lines.
    mmEmpresa->appendPlainText(chosen.toString());
    mmEmpresa->setFocus();
    // The focus is back in the memo and no exit has taken place, so the label is updated by hand.
    mmEmpresaExit(mmEmpresa);
}

void TF_RFluxoCaixaDiarioRealizado::edEspecieKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_F3) {
        Key = 0;
        SpeedButton2->click();
    }
}

// Looks up the caption of the typed species and stores the result before it throws. The error is
// reported by whoever guards the call, and a report click that caused the exit still arrives; it
// finds speciesRejected_ set and stops.
void TF_RFluxoCaixaDiarioRealizado::edEspecieExit(QObject*) {
    const std::optional<QString> caption = cashFlowSpeciesCaption(edEspecie->text());
    speciesRejected_ = !caption.has_value();
    // The printed report keeps the Portuguese caption; the window shows it translated.
    speciesCaption_ = caption.value_or(QString());
    Label9->setText(speciesCaption_ == QLatin1String("< Todas >") ? tr("< Todas >")
                                                                  : speciesCaption_);
    if (!caption) {
        // Brings the user back to the field before the error is reported.
        edEspecie->setFocus();
        throw std::runtime_error(tr("Espécie inválida !").toStdString());
    }
}

void TF_RFluxoCaixaDiarioRealizado::SpeedButton2Click(QObject*) {
    edEspecie->setFocus();
    if (!F_PesquisaGlobal5)
        throw std::runtime_error("A pesquisa de espécies não está disponível.");
    const QVariant chosen = F_PesquisaGlobal5->Open(speciesLookupSql(), 2, 1, 1, pgWordSearch,
                                                    QStringLiteral("Descrição"));
    if (chosen.isNull())
        return;
    // Replaces the text, unlike the company lookup, because the run takes a single species.
    edEspecie->setText(chosen.toString());
    edEspecieExit(edEspecie);
}

// Couples the day-column box to the format: analytic ticks and locks it, synthetic clears and
// frees it. A change of format therefore discards what the user had ticked.
void TF_RFluxoCaixaDiarioRealizado::AdrockRadioGroup1PropertiesChange(QObject*) {
    const bool analytic = AdrockRadioGroup1->itemIndex() != 0;
    cbVisualizaValoresPorData->setEnabled(!analytic);
    cbVisualizaValoresPorData->setChecked(analytic);
}

// Shows the message and moves the focus itself, so a caller has nothing more to report when it
// gets false.
bool TF_RFluxoCaixaDiarioRealizado::ValidaDatas(const QDate& dataInicial, const QDate& dataFinal) {
    const CashFlowPeriodProblem problem = checkCashFlowPeriod(dataInicial, dataFinal);
    if (problem == CashFlowPeriodProblem::None)
        return true;
    app::showMessage(app::MessageIcon::Warning, cashFlowPeriodMessage(problem),
                     {app::MessageButton::Ok}, this);
    // A missing final date sends the user to the final date; the other problems lead to the
    // initial one.
    if (problem == CashFlowPeriodProblem::MissingFinal)
        AdrockDateTimeEdit3->setFocus();
    else
        AdrockDateTimeEdit1->setFocus();
    return false;
}

CashFlowRunParameters TF_RFluxoCaixaDiarioRealizado::runParameters() const {
    CashFlowRunParameters p;
    p.dataInicial = AdrockDateTimeEdit1->date();
    p.dataFinal = AdrockDateTimeEdit3->date();
    p.dataBase = AdrockDateTimeEdit2->date();
    p.empresas = mmEmpresa->toPlainText();
    // Without a selected item the data is empty and toInt gives 0, the code for all companies.
    p.empresaLocal = DBLookupComboBox2->currentData().toInt();
    p.empresaLocalText = DBLookupComboBox2->currentData(kPrintedTextRole).toString();
    p.especie = edEspecie->text();
    p.especieCaption = speciesCaption_;
    p.format =
        AdrockRadioGroup1->itemIndex() == 1 ? CashFlowFormat::Analitico : CashFlowFormat::Sintetico;
    p.showDayColumns = cbVisualizaValoresPorData->isChecked();
    return p;
}

void TF_RFluxoCaixaDiarioRealizado::B_VisualizaClick(QObject* Sender) {
    TF_Print_Form5::B_VisualizaClick(Sender);
    // Leaving the species edit for this click has just reported a species that does not exist.
    if (speciesRejected_)
        app::abortSilently();
    // The user has seen the message by now, so the click ends without another one.
    if (!ValidaDatas(AdrockDateTimeEdit1->date(), AdrockDateTimeEdit3->date()))
        app::abortSilently();

    // Set up before prepare, so the run is finished on every way out, including the aborts below
    // and an exception. preview() destroys its window before it returns, which puts the end of the
    // run after the last use of it there.
    const auto closeRun = qScopeGuard([this] { run_->finish(); });
    // Emptied before the run is prepared, so an error in prepare doesn't leave the header lines of
    // the previous report.
    EmpresasCabecalho.clear();
    // The preview shows page 1 as soon as the first fortnight is read; a printout reads all.
    const CashFlowRun::Preparation prepared = run_->prepare(
        runParameters(), Sender == B_Visualiza ? CashFlowRun::MovementReading::ByFortnight
                                               : CashFlowRun::MovementReading::WholePeriod);
    Empresa = prepared.companies.Empresa;
    EmpresasCabecalho = prepared.companies.EmpresasCabecalho;
    // The refusing cases have no break and rely on app::abortSilently() not returning. Each one
    // shows the run's message first, and where a field is to blame the focus goes there.
    switch (prepared.outcome) {
    case CashFlowRun::Outcome::UnknownCompany:
        app::showMessage(app::MessageIcon::Error, prepared.message, {app::MessageButton::Ok}, this);
        mmEmpresa->setFocus();
        app::abortSilently();
    case CashFlowRun::Outcome::InvalidSpecies:
        app::showMessage(app::MessageIcon::Error, prepared.message, {app::MessageButton::Ok}, this);
        edEspecie->setFocus();
        app::abortSilently();
    case CashFlowRun::Outcome::NoData:
        app::showMessage(app::MessageIcon::Warning, prepared.message, {app::MessageButton::Ok},
                         this);
        app::abortSilently();
    case CashFlowRun::Outcome::Ready:
        break;
    }
    // Reached only when the run is ready, so refused parameters or a period without data don't
    // replace the remembered ones.
    rememberCashFlowParameters(runParameters());

    if (Sender == B_Visualiza) {
        // The device has to be chosen before the preview executes the report.
        ppReport().setDeviceType(report::kDeviceScreen);
        preview();
    } else {
        run_->print();
    }
}

void TF_RFluxoCaixaDiarioRealizado::preview() {
    // Owned by this window and released however the preview ends.
    const std::unique_ptr<TF_Preview> F_Preview = std::make_unique<TF_Preview>(this);
    // A double-click on a figure lists the movements behind it, read with this run's parameters.
    connectCashFlowDrillDown(*F_Preview->ppViewer1, F_Preview.get(),
                             [this] { return run_->boundParameters(); });
    // Like the drill-down, this keeps references to the preview and the run, so both have to
    // outlive its menu action. It is added before Execute, so the item is there when the report
    // appears.
    offerCashFlowWorkbook(*F_Preview, *run_);
    F_Preview->Execute(ppReport());
}
