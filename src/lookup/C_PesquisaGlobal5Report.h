#pragma once

#include "LookupStyle.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace dbe {
class Query;
}
namespace lookup {
class QueryTableModel;
}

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
class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    std::unique_ptr<QStringList> Open();
    void LimpaParametros();
    void MontaConsultaBase();

    TParametrosPesquisa parametrosPesquisa;
    int Tag = 0;

    dbe::Query* Query = nullptr;
    lookup::QueryTableModel* DataSource1 = nullptr;
    QTableView* cxGrid1DBTableView1 = nullptr;
    QWidget* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QWidget* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    // View columns: the check column, nine data columns, the hidden active flag.
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;
    static constexpr int viewColumns = 11;

    void FormShow();
    void B_LocalizaClick();
    void chkAtivosClick();
    void chkInativosClick();
    void Word_SearchChange();
    void Localizar1Click();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void B_OKClick();
    void B_CancelaClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    enum class Tick { Set, Clear, Flip };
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
