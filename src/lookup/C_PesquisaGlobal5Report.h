#pragma once

#include "LocatingLookupDialog.h"
#include "LookupStyle.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <memory>
#include <vector>

class QCheckBox;

// What a caller fills in immediately before every Open; reset after each use.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;    // counted over the searchable columns
    QVariant DefaultOperator = 3; // "Contendo"
    QString nomeCampoAtivo;       // upper-case name of the 1/0 active flag; empty: detect
    pgStyle Style = pgWordSearch; // not consulted: the search panel is always offered
    bool utilizaMultiplasSelecao = false;
};

// The lookup dialog of report filters: optionally several rows ticked at once (the statement's
// first column SEL, ticked in the local cache only) and a situation filter on an active flag,
// with inactive rows drawn red. Open returns the chosen codes as a new list owned by the caller,
// or no list when the user cancelled or the dialog failed.
class TF_PesquisaGlobal5Report : public lookup::LocatingLookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    std::unique_ptr<QStringList> Open();
    void LimpaParametros();
    // Rebuilds the statement around the caller's and opens it.
    void MontaConsultaBase();

    TParametrosPesquisa parametrosPesquisa;

    QTableView* cxGrid1DBTableView1 = nullptr; // the grid (DBGrid1) under this window's name
    QWidget* pnlAtivo = nullptr;               // the situation filter
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr; // the tick buttons of multi-selection
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;

    // View columns: the check column, nine data columns, the hidden active flag.
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;
    static constexpr int viewColumns = 11;

    void FormShow();
    void chkAtivosClick();
    void chkInativosClick();
    // Accepts the row at once; while the show handler runs, once the modal loop does.
    void B_OKClick() override;
    // Ticks the row in multi-selection, then accepts.
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    // The grid's double click, handled as cxGrid1DBTableView1DblClick.
    void DBGrid1DblClick() override;
    // The situation line follows the order marker, so this dialog's titles do not sort.
    void DBGrid1TitleClick(int column) override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool searchRows() override;

private:
    enum class Tick { Set, Clear, Flip };

    void buildSituationPanel();
    void buildMultipleSelectionPanel();
    void connectHandlers();

    void prepareSearch();
    void bindViewColumns(bool multi);
    void offerSearchColumns(int activePosition, int selPosition, bool multi);
    int runModal();
    std::unique_ptr<QStringList> chosenCodes(bool multi);
    QStringList tickedCodes(int resultField);

    void writeSituationLine();
    void tickAll(Tick tick);
    void applyColumnLayout();
    QColor rowTextColor(int row) const;
    int selField() const;
    bool situationShown() const;

    QString activeField_;    // the active flag's name as the result spells it
    int visibleColumns_ = 0; // view columns in use, counted from the first
    bool bestFit_ = false;
    bool showing_ = false; // inside the show handler, before the modal loop runs
    std::exception_ptr showFailure_;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
