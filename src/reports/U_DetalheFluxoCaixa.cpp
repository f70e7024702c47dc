/*
 * Lists the rows behind one figure of the cash-flow report, adds them up and sets the sum beside
 * the figure as printed. The function at the end ties this to a viewer: activating a figure
 * creates a window, showFigure fills it, and placeBeside positions it before it is shown. One
 * query feeds the grid, the total, the printed list and the spreadsheet, so they share its sort
 * order and its current row. The delegate that formats money in the grid also supplies the text
 * the find bar searches. showFigure has to come first, because the caption, the printed text and
 * the total are set there.
 */
#include "reports/U_DetalheFluxoCaixa.h"

#include "app/Application.h"
#include "data/QueryPipeline.h"
#include "data/QueryValues.h"
#include "data/SqlDialect.h"
#include "dbe/Query.h"
#include "forms/FormLifecycle.h"
#include "forms/U_ExportarExcel.h"
#include "report/NumberFormat.h"
#include "report/Report.h"
#include "report/TextElements.h"
#include "reports/CashFlowDrillDown.h"
#include "reportview/Viewer.h"
#include "ui/QueryTableModel.h"

#include <QBoxLayout>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace {

// Two sections, the second for negatives: with a decimal comma, 1234.5 becomes "1.234,50" and
// -1234.5 becomes "(1.234,50)". showTotal reads a leading parenthesis as the minus sign, so the
// two belong together.
const QString kMoney = QStringLiteral("#,0.00;(#,0.00)");

// Money columns read as the report prints them.
class MoneyDelegate : public QStyledItemDelegate {
public:
    MoneyDelegate(QString pattern, QObject* parent)
        : QStyledItemDelegate(parent)
        , format_(std::move(pattern)) {}
    // The stored number through the report's format; empty for Null.
    QString textFor(const QModelIndex& index) const {
        // The edit role is asked for the raw number, since a display text could already be
        // formatted. A value that doesn't convert to a number comes out empty, the same as Null.
        const QVariant raw = index.data(Qt::EditRole);
        bool ok = false;
        const double number = raw.toDouble(&ok);
        return raw.isValid() && ok ? format_.format(number) : QString();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, which fills the text from the model and would overwrite it.
        option->text = textFor(index);
    }

private:
    report::NumberFormat format_;
};

QString money(double value) {
    return report::NumberFormat(kMoney).format(value);
}

// The size the user last gave the window, kept in the user's settings.
const QString kSizeKey = QStringLiteral("detalhe/tamanho");

// Makes a fresh object for one statement at a time. QSettings writes pending changes in its
// destructor, so a stored size reaches the file as soon as the statement ends.
std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("kavro"),
                                       QStringLiteral("fluxo-caixa-realizado"));
}

// The printed list: one line per row with the columns that identify it, and the total.
struct PrintColumn {
    const char* field;
    double width; // mm
    bool number;
};
// The widths add up to 266 mm, within the 277 the title spans. VALOR_CONTADO has to stay last and
// 20 wide, because the summary band places its sum relative to the right end of the columns.
constexpr PrintColumn kPrintColumns[] = {
    {"DIA", 16, false},          {"DATA", 24, false},       {"LANCAMENTO", 30, false},
    {"ORIGEM", 22, false},       {"CONTA", 36, false},      {"DOCUMENTO", 52, false},
    {"EMPENHO", 36, false},      {"VALOR_SINAL", 18, true}, {"INDICE", 12, true},
    {"VALOR_CONTADO", 20, true},
};

} // namespace

TF_DetalheFluxoCaixa::TF_DetalheFluxoCaixa(QWidget* parent)
    : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_DetalheFluxoCaixa"));
    setWindowTitle(tr("Detalhe do Fluxo de Caixa"));
    setClientSize(980, 460);
    b_detalhe->setVisible(false);
    B_Exportar =
        ToolBar1->addSpeedButton(QStringLiteral("B_Exportar"), tr("&Exportar"),
                                 tr("Exportar a consulta para planilha"), forms::ToolGlyph::Export);
    B_Exportar->setOnClick([this](QObject* Sender) { B_ExportarClick(Sender); });
    b_imprime->setOnClick([this](QObject* Sender) { b_imprimeClick(Sender); });

    Q_Detalhe = new dbe::Query(::data::libraryAlias, this);
    Q_Detalhe->setObjectName(QStringLiteral("Q_Detalhe"));

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 4, 4, 4);
    DBGrid1 = new QTableView(body);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->hide();
    findBar = new QWidget(body);
    findBar->setObjectName(QStringLiteral("findBar"));
    auto* findRow = new QHBoxLayout(findBar);
    findRow->setContentsMargins(0, 0, 0, 2);
    auto* findLabel = new QLabel(tr("Localizar:"), findBar);
    Ed_Localizar = new QLineEdit(findBar);
    Ed_Localizar->setObjectName(QStringLiteral("Ed_Localizar"));
    Ed_Localizar->setClearButtonEnabled(true);
    findLabel->setBuddy(Ed_Localizar);
    Lbl_Localizar = new QLabel(findBar);
    Lbl_Localizar->setObjectName(QStringLiteral("Lbl_Localizar"));
    Lbl_Localizar->setStyleSheet(QStringLiteral("color: #B00000"));
    findRow->addWidget(findLabel);
    findRow->addWidget(Ed_Localizar, 1);
    findRow->addWidget(Lbl_Localizar);
    // textEdited fires for the user's typing and not for setText, so the "not found" message goes
    // away as soon as the search text is changed by hand.
    connect(Ed_Localizar, &QLineEdit::textEdited, Lbl_Localizar, &QLabel::clear);
    findBar->hide();
    column->addWidget(findBar);

    model_ = new ui::QueryTableModel(Q_Detalhe, this);
    model_->attachTo(DBGrid1);
    attachTitleClick(DBGrid1);
    column->addWidget(DBGrid1, 1);

    Lbl_Total = new QLabel(body);
    Lbl_Total->setObjectName(QStringLiteral("Lbl_Total"));
    Lbl_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = Lbl_Total->font();
    bold.setBold(true);
    Lbl_Total->setFont(bold);
    column->addWidget(Lbl_Total);
    // Relies on the base form having installed a box layout, as the cast doesn't check it. The
    // stretch of 1 gives the body the spare height.
    static_cast<QBoxLayout*>(layout())->addWidget(body, 1);

    exporter_ = std::make_unique<SpreadsheetExporter>(this);
}

// Defined here because destroying the unique_ptr needs the full SpreadsheetExporter type, which
// the header merely forward-declares.
TF_DetalheFluxoCaixa::~TF_DetalheFluxoCaixa() = default;

void TF_DetalheFluxoCaixa::showFigure(const CashFlowFigure& figure,
                                      const CashFlowDataSets::Parameters& parameters,
                                      const QString& printedText) {
    caption_ = figure.caption(parameters.dataInicial, parameters.dataFinal);
    printedText_ = printedText;
    setWindowTitle(tr("Detalhe do Fluxo de Caixa: ") + caption_);
    model_->refresh();
    cashflow::openDrillDown(*Q_Detalhe, figure, parameters);
    // The loop and the row count below read the model, so it has to catch up with the reopened
    // query first.
    model_->refresh();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString field = model_->fieldName(c);
        model_->setColumnTitle(field, cashflow::drillDownTitle(field));
        // A view does not take ownership of a column delegate, so the grid is made its parent and
        // deletes it. Delegates are bound to column numbers, which is why they are assigned by
        // field name after the columns are known.
        if (field == QLatin1String("VALOR") || field == QLatin1String("VALOR_SINAL") ||
            field == QLatin1String("VALOR_CONTADO"))
            DBGrid1->setItemDelegateForColumn(c, new MoneyDelegate(kMoney, DBGrid1));
        else if (field == QLatin1String("INDICE"))
            DBGrid1->setItemDelegateForColumn(
                c, new MoneyDelegate(QStringLiteral("#,0.0000"), DBGrid1));
    }
    // Order matters from here: titles and delegates decide how wide the contents are, and
    // fitWindowToColumns adds up the widths that this call sets.
    fitColumns();
    if (model_->rowCount() > 0)
        selectRow(0);
    showTotal();
    fitWindowToColumns();
}

// The size the user gave the window last time; otherwise wide enough for every column, so that
// Valor and Valor Contado, which add up to the total, are in view. Never wider than the screen.
void TF_DetalheFluxoCaixa::fitWindowToColumns() {
    const QRect screen =
        (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Without a stored size the value is empty and toSize gives an invalid QSize, which leads to
    // the computed width.
    QSize wanted = userSettings()->value(kSizeKey).toSize();
    if (!wanted.isValid()) {
        // Both frame edges, 12 pixels to spare, the visible columns and a vertical scroll bar.
        // With a frame of 1, columns of 1100 in all and a bar of 16, that is 2 + 12 + 1100 + 16 =
        // 1130, wider than the initial 980.
        int columns = DBGrid1->frameWidth() * 2 + 12;
        for (int c = 0; c < model_->columnCount(); ++c) {
            if (!DBGrid1->isColumnHidden(c))
                columns += DBGrid1->columnWidth(c);
        }
        columns += DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        wanted = QSize(std::max(width(), columns), height());
    }
    // A stored size can come from a larger screen, so it is capped too. An available area of 1920
    // x 1040 allows at most 1900 x 1000, which leaves room for the window frame.
    resize(std::min(wanted.width(), screen.width() - 20),
           std::min(wanted.height(), screen.height() - 40));
}

void TF_DetalheFluxoCaixa::placeBeside(const QPoint& figure) {
    // screenAt gives null for a point outside the screens; the primary screen then stands in.
    const QScreen* on = QGuiApplication::screenAt(figure);
    const QRect screen = (on ? on : QGuiApplication::primaryScreen())->availableGeometry();
    const QSize outer = frameGeometry().size();
    constexpr int gap = 24;
    int x = figure.x() + gap; // to the right of the figure where it fits, else to its left
    // On a screen from 0 to 1919, a window 1000 wide and a figure at 1200 give 1224 + 1000 = 2224,
    // past the edge, so x becomes 1200 - 24 - 1000 = 176.
    if (x + outer.width() > screen.right())
        x = figure.x() - gap - outer.width();
    // std::clamp requires an upper bound no lower than the lower one. The inner max ensures that
    // for a window wider than the screen, which then starts at the left edge.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() - outer.width()));
    int y = figure.y() - outer.height() / 2;
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() - outer.height()));
    move(x, y);
}

void TF_DetalheFluxoCaixa::hideEvent(QHideEvent* event) {
    // Embedded in another widget, the size would be the parent's choice and not the user's. size()
    // leaves out the frame, which matches the resize call that restores it.
    if (isWindow())
        userSettings()->setValue(kSizeKey, size());
    TF_Consult_Form5::hideEvent(event);
}

// The base sorts first; the values are then normalized again and the model refreshed, so the grid
// shows them in the same form as at first opening. The total is left alone, since sorting changes
// the order and not the sum.
void TF_DetalheFluxoCaixa::CliqueTitulo(QTableView* Grid, int Column) {
    TF_Consult_Form5::CliqueTitulo(Grid, Column);
    data::normalizeReportValues(*Q_Detalhe);
    model_->refresh();
    fitColumns();
}

void TF_DetalheFluxoCaixa::FormShow(QObject* Sender) {
    TF_Consult_Form5::FormShow(Sender);
    // Fitted again because the cap depends on the window's width, which fitWindowToColumns may
    // have changed since the first fit: 980 allows 326 a column, 1500 allows 500.
    fitColumns();
}

// Wide enough for what the rows hold, but no column wider than a third of the window.
void TF_DetalheFluxoCaixa::fitColumns() {
    DBGrid1->resizeColumnsToContents();
    // The floor of 120 takes over in windows narrower than 360.
    const int widest = std::max(120, width() / 3);
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (DBGrid1->columnWidth(c) > widest)
            DBGrid1->setColumnWidth(c, widest);
    }
}

// Turns the printed text back into a number and compares it with the sum of the rows. "(1.234,56)"
// sets the negative flag, loses its parentheses, is read as 1234.56 and becomes -1234.56.
void TF_DetalheFluxoCaixa::showTotal() {
    total_ = cashflow::drillDownTotal(*Q_Detalhe);
    // The printed figure: "1.234,56" or "(1.234,56)" in the workstation's separators.
    QString text = printedText_;
    const bool negative = text.startsWith(QLatin1Char('('));
    text.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    bool ok = false;
    // Reads with the application's default locale, so the figure must have been printed with the
    // same separators.
    double printed = QLocale().toDouble(text, &ok);
    if (negative)
        printed = -printed;
    // Half a cent absorbs floating-point noise while a difference of one cent still shows. A text
    // that can't be read counts as a mismatch.
    matches_ = ok && std::abs(printed - total_) < 0.005;
    QString line = tr("%1 lançamento(s)    Total: %2    Valor no relatório: %3")
                       .arg(model_->rowCount())
                       .arg(money(total_), printedText_);
    // When the printed text was unreadable, it counts as 0 and the difference shown is the whole
    // total.
    if (!matches_)
        line += tr("    Diferença: %1").arg(money(total_ - (ok ? printed : 0.0)));
    Lbl_Total->setText(line);
    Lbl_Total->setStyleSheet(matches_ ? QString() : QStringLiteral("color: #B00000"));
}

void TF_DetalheFluxoCaixa::B_LocalizaClick(QObject* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    findBar->show();
    Ed_Localizar->setFocus();
    Ed_Localizar->selectAll();
}

// In the find bar Enter finds the next row and Esc closes the bar, instead of moving to the next
// control and closing the window.
void TF_DetalheFluxoCaixa::FormKeyPress(QObject* Sender, QChar& Key) {
    if (activeControl() == Ed_Localizar && (Key == QChar(13) || Key == QChar(27))) {
        if (Key == QChar(13)) {
            findNext();
        } else {
            findBar->hide();
            DBGrid1->setFocus();
        }
        // Hands the key back empty through the reference, as used up.
        Key = QChar();
        return;
    }
    TF_Consult_Form5::FormKeyPress(Sender, Key);
}

void TF_DetalheFluxoCaixa::findNext() {
    const QString text = Ed_Localizar->text().trimmed();
    // An empty text is contained in any string, so it would match the next row.
    if (text.isEmpty())
        return;
    Lbl_Localizar->setText(findText(text) ? QString() : tr("Registro não encontrado."));
}

bool TF_DetalheFluxoCaixa::findText(const QString& text) {
    const int rows = model_->rowCount();
    const int start = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    // Step 1 is the row after the current one and the last step is the current row itself: with 5
    // rows and row 3 current, the order is 4, 0, 1, 2, 3. Without a current row, start is -1 and
    // the search begins at row 0. An empty grid skips the loop, so the remainder is not taken by
    // zero.
    for (int step = 1; step <= rows; ++step) {
        const int row = (start + step) % rows;
        for (int c = 0; c < model_->columnCount(); ++c) {
            const QModelIndex index = model_->index(row, c);
            const QString shown = cellText(row, c);
            if (shown.contains(text, Qt::CaseInsensitive)) {
                selectRow(row);
                DBGrid1->scrollTo(index);
                return true;
            }
        }
    }
    return false;
}

void TF_DetalheFluxoCaixa::selectRow(int row) {
    // The current row, not only the selection: the query follows it.
    DBGrid1->selectionModel()->setCurrentIndex(
        model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString TF_DetalheFluxoCaixa::cellText(int row, int column) const {
    const QModelIndex index = model_->index(row, column);
    // The cast tells the columns with a money delegate from the rest. Their text is taken from the
    // delegate, so a search for "1.234" meets what the user sees and not the stored number.
    if (const auto* money =
            dynamic_cast<const MoneyDelegate*>(DBGrid1->itemDelegateForIndex(index)))
        return money->textFor(index);
    return index.data().toString();
}

void TF_DetalheFluxoCaixa::B_ExportarClick(QObject*) {
    const QString path = QFileDialog::getSaveFileName(this, tr("Exportar"), QString(),
                                                      tr("Planilha do Excel (*.xlsx)"));
    if (path.isEmpty())
        return;
    exporter_->exportar_excel2(*Q_Detalhe, path);
}

void TF_DetalheFluxoCaixa::buildPrintedList(report::Report& list,
                                            report::Pipeline& pipeline) const {
    // The paper is given upright and turned by the orientation, which makes it 297 mm across; the
    // title takes 277 of that.
    list.setPaperSize(QSizeF(210, 297));
    list.setDesignOrientation(report::Orientation::Landscape);
    list.setOrientation(report::Orientation::Landscape);
    list.setMargins({8, 8, 10, 10});
    list.setPrintJobName(tr("Detalhe do Fluxo de Caixa"));
    list.setPipeline(&pipeline);

    const report::FontStyle regular = report::FontStyle::arial(7);
    const report::FontStyle bold = report::FontStyle::arial(7, true);
    report::Band& header = list.pageHeader();
    header.setHeight(14);
    auto& title = header.add<report::Label>(QStringLiteral("Titulo"));
    title.setGeometry(0, 0, 277, 6);
    title.setFont(report::FontStyle::arial(11, true));
    title.setText(tr("Detalhe do Fluxo de Caixa: ") + caption_);
    report::Band& detail = list.detail();
    detail.setHeight(4);
    // Running left edge in mm: DIA starts at 0, DATA at 16, LANCAMENTO at 40. Heading and value
    // share it, and the width less 1 leaves a gap between neighbours.
    double left = 0;
    for (const PrintColumn& c : kPrintColumns) {
        const QString field = QString::fromLatin1(c.field);
        auto& heading = header.add<report::Label>(QStringLiteral("Titulo_") + field);
        heading.setGeometry(left, 9, c.width - 1, 4);
        heading.setFont(bold);
        heading.setText(cashflow::drillDownTitle(field));
        auto& value = detail.add<report::DataText>(QStringLiteral("Campo_") + field);
        value.setGeometry(left, 0, c.width - 1, 4);
        value.setField(field);
        value.setFont(regular);
        if (c.number) {
            heading.setAlignment(Qt::AlignRight);
            value.setAlignment(Qt::AlignRight);
            value.setDisplayFormat(field == QLatin1String("INDICE") ? QStringLiteral("#,0.0000")
                                                                    : kMoney);
        }
        left += c.width;
    }
    report::Band& summary = list.summary();
    summary.setHeight(8);
    auto& totalLabel = summary.add<report::Label>(QStringLiteral("Total"));
    totalLabel.setGeometry(0, 2, 120, 4);
    totalLabel.setFont(bold);
    totalLabel.setText(tr("Total (valor no relatório: %1)").arg(printedText_));
    // Added up by the report from the rows it prints, not copied from total_.
    auto& total = summary.add<report::Sum>(QStringLiteral("Soma_VALOR_CONTADO"));
    // After the loop left is 266, so the sum sits at 246 with a width of 19, exactly under the
    // VALOR_CONTADO column.
    total.setGeometry(left - 20, 2, 19, 4);
    total.setField(QStringLiteral("VALOR_CONTADO"));
    total.setFont(bold);
    total.setAlignment(Qt::AlignRight);
    total.setDisplayFormat(kMoney);
}

void TF_DetalheFluxoCaixa::b_imprimeClick(QObject*) {
    // The report is given this object's address, so it is declared first and outlives the report.
    data::QueryPipeline pipeline(QStringLiteral("Detalhe"), *Q_Detalhe);
    report::Report list;
    buildPrintedList(list, pipeline);
    list.setDeviceType(report::kDevicePrinter);
    list.setShowPrintDialog(true);
    list.setShowCancelDialog(true);
    // Printing walks through the same query the grid stands on. The row is noted here and restored
    // afterwards; a negative number means there was no row to return to.
    const int current = Q_Detalhe->recNo();
    list.print();
    if (current >= 0)
        Q_Detalhe->moveTo(current);
}

void connectCashFlowDrillDown(report::Viewer& viewer, QWidget* owner,
                              std::function<CashFlowDataSets::Parameters()> parameters) {
    // With owner as the context object the connection ends when owner is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(&viewer, &report::Viewer::sourceActivated, owner,
                     app::guarded(owner, [owner, parameters = std::move(parameters)](
                                             const QVariantMap& source, const QString& text) {
                         const auto figure = CashFlowFigure::fromSource(source);
                         // Activated elements that don't describe a figure are ignored.
                         if (!figure)
                             return;
                         auto window = forms::createForm<TF_DetalheFluxoCaixa>(owner);
                         // Takes effect once release() below gives up ownership: closing the
                         // window then deletes it.
                         window->setAttribute(Qt::WA_DeleteOnClose);
                         // Where the figure was double-clicked: the window goes beside it.
                         const QPoint clicked = QCursor::pos();
                         // The parameters are asked for at the click, not when connecting. If
                         // reading the rows throws, the local pointer still owns the window and
                         // deletes it unshown.
                         window->showFigure(*figure, parameters(), text);
                         window->placeBeside(clicked);
                         // Beside the preview, which owns it: several figures can be compared.
                         window.release()->show();
                     }));
}
