#pragma once

#include "forms/C_Consult_Form5.h"
#include "reports/CashFlowDataSets.h"
#include "reports/CashFlowFigure.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTableView;
class SpreadsheetExporter;

namespace dbe {
class Query;
}
namespace ui {
class QueryTableModel;
}
namespace report {
class Pipeline;
class Report;
class Viewer;
} // namespace report

// The consultation window that lists what makes up one figure of the cash-flow report: the
// movements (or balances and movements) behind it, with their sum beside the printed figure.
// The grid sorts by a click on a column title; Localizar opens a find bar above the rows, Imprime
// prints them, Exportar writes them to a spreadsheet. It opens wide enough for its columns
// (within the screen), beside the figure it explains, and keeps the size the user gave it.
class TF_DetalheFluxoCaixa : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_DetalheFluxoCaixa(QWidget* parent = nullptr);
    ~TF_DetalheFluxoCaixa() override;

    dbe::Query* Q_Detalhe = nullptr;          // the rows behind the figure
    QTableView* DBGrid1 = nullptr;            // the grid over Q_Detalhe
    QLabel* Lbl_Total = nullptr;              // row count, their sum and the printed figure
    forms::SpeedButton* B_Exportar = nullptr; // writes the rows to a spreadsheet
    QWidget* findBar = nullptr;               // Localizar's bar above the grid
    QLineEdit* Ed_Localizar = nullptr;        // the text to find; Enter finds the next row
    QLabel* Lbl_Localizar = nullptr;          // "Registro não encontrado." after a miss

    // Reads the rows of the figure with the parameters of the run that printed it;
    // `printedText` is the figure as the report shows it. Database errors propagate.
    void showFigure(const CashFlowFigure& figure, const CashFlowDataSets::Parameters& parameters,
                    const QString& printedText);

    // Sorts by the column as the base does, with the values read as the first time.
    void CliqueTitulo(QTableView* Grid, int Column) override;
    void FormShow(QObject* Sender) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;

    // Shows the find bar with the focus in it; Enter there moves to the next row that shows
    // the text, Esc closes the bar.
    void B_LocalizaClick(QObject* Sender) override;
    // Moves the window beside `figure` (a point on the screen) rather than over it, within the
    // screen.
    void placeBeside(const QPoint& figure);
    // Moves to the first row after the current one (wrapping round) with a cell that contains
    // the text, without regard to case; false, and the row stays, when none has it.
    bool findText(const QString& text);
    // The text a cell of the grid shows (money as the report prints it).
    QString cellText(int row, int column) const;
    // Prints the rows: buildPrintedList over Q_Detalhe, with the print dialog.
    void b_imprimeClick(QObject* Sender);
    // The printed list of the rows of `pipeline` (over Q_Detalhe): title, one line per row
    // and the total beside the printed figure.
    void buildPrintedList(report::Report& list, report::Pipeline& pipeline) const;
    // Asks for a file name and writes the rows there as a spreadsheet.
    void B_ExportarClick(QObject* Sender);

    // The sum of the listed rows and whether it matches the printed figure to the cent.
    double listedTotal() const { return total_; }
    bool matchesPrintedFigure() const { return matches_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void findNext();
    void fitWindowToColumns();
    void showTotal();
    void selectRow(int row);
    void fitColumns();

    ui::QueryTableModel* model_ = nullptr;
    std::unique_ptr<SpreadsheetExporter> exporter_;
    QString caption_;
    QString printedText_;
    double total_ = 0.0;
    bool matches_ = false;
};

// Opens the drill-down window over `owner` whenever a figure of the cash-flow report is
// double-clicked (or chosen with Enter) in `viewer`; `parameters` gives those of the run shown.
void connectCashFlowDrillDown(report::Viewer& viewer, QWidget* owner,
                              std::function<CashFlowDataSets::Parameters()> parameters);
