/*
 * Shows the recorded accounting inconsistencies in a grid with a row count below it, and prints
 * them through a report built on the same query. The constructor creates the query, its table
 * model, the report and the grid in that order, then opens the query and calls showRows, so each
 * step finds what it uses. reopen repeats only the close, open and showRows part.
 * registerInconsistencyReport installs a factory whose handle wraps the form, so the error window
 * works through the InconsistencyReportWindow interface alone.
 */
#include "forms/U_ProcessarContabilizacaoInconsistencia.h"

#include "app/DateFormat.h"
#include "data/DatabaseRoutines.h"
#include "data/SqlDialect.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/Query.h"
#include "forms/FormLifecycle.h"
#include "forms/FormStyle.h"
#include "forms/InconsistencyReportWindow.h"
#include "report/NumberFormat.h"
#include "report/Report.h"
#include "report/TextElements.h"
#include "ui/QueryTableModel.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The alias descricao, the first 250 characters of the error text, is what the grid's DESCRICAO
// column matches. The full descricao_erro also arrives through i.* but stays hidden.
const QStringList kStatement{
    QStringLiteral("select i.*,"),
    QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
    QStringLiteral("  from kavro_fis.inconsistencia_contabilizacao i"),
    QStringLiteral("order by i.data,"),
    QStringLiteral("         i.especie"),
    QStringLiteral(" "),
};

const report::NumberFormat kCountFormat(QStringLiteral("Total:,0"));

struct ColumnDesign {
    const char* field;
    const char* title;
    int width; // 0: the rest of the grid
};

// Entries must keep the order and number of the GridColumn enum, whose values index this table:
// Documento is 4 and so finds "DOCUMENTO". showRows also uses an entry's position as the column's
// place on screen.
const ColumnDesign kColumns[] = {
    {"CODIGO_EMPRESA", "Empresa", 76},
    {"DATA", "Data", 74},
    {"CHAVE", "Chave", 69},
    {"ESPECIE", "Espécie", 126},
    {"DOCUMENTO", "Documento", 146},
    {"DESCRICAO", "Descrição", 0},
};

// What the error window holds while it lists the rows: the window, released with the form
// family's destruction event.
class InconsistencyReportHandle final : public InconsistencyReportWindow {
public:
    InconsistencyReportHandle()
        : form_(forms::createForm<TF_ProcessarContabilizacaoInconsistencia>()) {
        form_->setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    }
    // Runs the statement again even right after creation, when the constructor has already opened
    // the query, so the returned count belongs to rows read by this call.
    int refresh() override {
        form_->reopen();
        return form_->Q_Inconsistencia->recordCount();
    }
    void showModal() override { form_->exec(); }

private:
    forms::FormPtr<TF_ProcessarContabilizacaoInconsistencia> form_;
};

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(tr("Inconsistências Contábeis"));
    setBorderIcons(true, true);
    setClientSize(885, 560);

    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    B_Imprime = ToolBar1->addSpeedButton(QStringLiteral("B_Imprime"), tr("&Imprime"),
                                         tr("Imprimir o relatório"), forms::ToolGlyph::Print);
    B_Imprime->setOnClick([this](QObject* Sender) { B_ImprimeClick(Sender); });

    Q_Inconsistencia = new dbe::Query(data::libraryAlias, this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setSql(kStatement);
    DS_Inconsistencia = new ui::QueryTableModel(Q_Inconsistencia, this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));

    report_ = buildInconsistencyReport(*Q_Inconsistencia);
    // A plain pointer to the report that report_ owns; it is valid only as long as report_ keeps
    // that report.
    Relatorio = report_.Relatorio.get();
    Relatorio->setDialogParent(this);
    // The labels are filled when printing starts because their texts do not exist yet: FormCreate
    // sets them, not this constructor.
    Relatorio->setBeforePrint([this](report::Report& r) { RelatorioBeforePrint(r); });

    buildGrid();
    // Stored open: the rows are there as soon as the window exists.
    Q_Inconsistencia->open();
    showRows();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

// The column must be a real one; GridColumnCount lies one past the end of the table.
QString TF_ProcessarContabilizacaoInconsistencia::gridField(GridColumn column) {
    return QLatin1String(kColumns[column].field);
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid() {
    cxGrid1 = new QWidget(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);

    cxGrid1DBTableView1 = new QTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setAlternatingRowColors(true);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // This is how the width 0 of the description column takes effect: showRows places it last, and
    // the last visible section fills the remaining space.
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    for (const ColumnDesign& c : kColumns)
        DS_Inconsistencia->setColumnTitle(QLatin1String(c.field), QString::fromUtf8(c.title));
    DS_Inconsistencia->attachTo(cxGrid1DBTableView1);
    gridLayout->addWidget(cxGrid1DBTableView1, 1);

    // The grid's footer: the row count under the company column.
    auto* footer = new QFrame(cxGrid1);
    footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    footer->setFrameShape(QFrame::StyledPanel);
    footer->setFixedHeight(22);
    footerCount = new QLabel(footer);
    footerCount->setObjectName(QStringLiteral("cxGrid1DBTableView1CODIGO_EMPRESAFooter"));
    footerCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(footer);

    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    // The count label is in no layout, so it has to be placed again whenever a column is resized
    // or moved or the grid scrolls sideways; otherwise it would drift away from its column.
    connect(header, &QHeaderView::sectionResized, this, [this] { placeFooterCount(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { placeFooterCount(); });
    connect(cxGrid1DBTableView1->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { placeFooterCount(); });

    // The cast is unchecked, so the base form's layout has to be a QBoxLayout.
    static_cast<QBoxLayout*>(layout())->addWidget(cxGrid1, 1);
}

// Brings model, columns and footer in line with what the query holds now. It runs after each
// opening of the query, because the model has to be refreshed before its column count and field
// names are read.
void TF_ProcessarContabilizacaoInconsistencia::showRows() {
    DS_Inconsistencia->refresh();
    // Six of the statement's columns, in the grid's order; the rest stay hidden.
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    // Hiding everything first leaves visible just the fields matched below, whatever columns i.*
    // brings.
    for (int c = 0; c < DS_Inconsistencia->columnCount(); ++c)
        cxGrid1DBTableView1->setColumnHidden(c, true);
    // Places the columns from left to right. When the column for place 3 is moved, places 0 to 2
    // are already filled, so it comes from further right and the move shifts only sections at or
    // after place 3.
    for (int visual = 0; visual < GridColumnCount; ++visual) {
        const QString field = QLatin1String(kColumns[visual].field);
        for (int c = 0; c < DS_Inconsistencia->columnCount(); ++c) {
            // Case is ignored because the statement writes descricao in lower case while the table
            // has DESCRICAO. A field the query does not return is simply not shown.
            if (DS_Inconsistencia->fieldName(c).compare(field, Qt::CaseInsensitive) != 0)
                continue;
            cxGrid1DBTableView1->setColumnHidden(c, false);
            header->moveSection(header->visualIndex(c), visual);
            if (kColumns[visual].width > 0)
                cxGrid1DBTableView1->setColumnWidth(c, kColumns[visual].width);
        }
    }
    // An inactive query is counted as 0 rather than asked for its record count.
    footerCount->setText(
        kCountFormat.format(Q_Inconsistencia->isActive() ? Q_Inconsistencia->recordCount() : 0));
    placeFooterCount();
}

// Lines the count up with the leftmost section, which showRows makes the company column. With a
// frame of 1 and a 76-pixel column, the label starts at 1 and is 72 wide; scrolled 30 pixels to
// the right, it starts at -29. With no sections at all, logicalIndex gives -1, and position 0 and
// the designed width 76 stand in.
void TF_ProcessarContabilizacaoInconsistencia::placeFooterCount() {
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    const int logical = header->logicalIndex(0);
    const int x = logical < 0 ? 0 : header->sectionViewportPosition(logical);
    const int width = logical < 0 ? 76 : header->sectionSize(logical);
    const int left = cxGrid1DBTableView1->frameWidth() + x;
    // Never narrower than the count itself.
    footerCount->setGeometry(left, 1, std::max(width - 4, footerCount->sizeHint().width()), 20);
}

// Closing first makes the statement run again. showRows must follow, since the model and the
// footer still show the previous result until then.
void TF_ProcessarContabilizacaoInconsistencia::reopen() {
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
    showRows();
}

// Both texts are taken once, when the form is created, and kept for RelatorioBeforePrint; reopen
// does not renew them.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender) {
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    sPeriodoContabil = app::dateToText(DataServidor().date()) + QStringLiteral(" a ") +
                       app::dateToText(DataServidor().date());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
}

// The device is set on every click, so a choice left in the report by an earlier run does not
// decide where this one goes.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    Relatorio->setDeviceType(report::kDevicePrinter);
    Relatorio->print();
}

// The labels are looked up by name in the report layout. If one is absent, the report still
// prints, just without that text.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(report::Report& Sender) {
    if (auto* label = Sender.findElementAs<report::Label>(QStringLiteral("pplbEmpresa")))
        label->setText(sEmpresaContabil);
    if (auto* label = Sender.findElementAs<report::Label>(QStringLiteral("pplbPeriodo")))
        label->setText(sPeriodoContabil);
}

void registerInconsistencyReport() {
    // Each call of the factory builds a new handle and with it a new form, whose constructor
    // already runs the query.
    setInconsistencyReportFactory(
        [] { return std::unique_ptr<InconsistencyReportWindow>(new InconsistencyReportHandle); });
}
