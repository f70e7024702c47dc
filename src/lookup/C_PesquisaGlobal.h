#pragma once

#include <QDialog>
#include <QVariant>
#include <QVariantList>

class QAction;
class QLabel;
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

// The basic lookup dialog. The caller puts a finished statement into `Query`, names the column
// to return in `ResultField` (1-based) and says whether the statement takes the search word
// (`WordSearch`, bound to its parameter :WordSearch); `Open` shows the rows modally and returns
// that column of the accepted row, or Null when the user cancelled. The bound word is a LIKE
// pattern whose typed backslash, % and _ are escaped with a backslash, so the statement compares
// it with `LIKE :WordSearch ESCAPE '\'` (the same on every database server).
class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    QVariant Open();
    // Column `index` (1-based) of the last accepted row.
    QVariant GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false;

    dbe::Query* Query = nullptr;
    lookup::QueryTableModel* DataSource1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QToolButton* B_Pesquisa = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* N1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Pesquisar2 = nullptr;

    void FormShow();
    void B_PesquisaClick();
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar2Click();
    void DBGrid1TitleClick(int column);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bindSearchValue();
    void reopenQuery();

    QVariantList Results;
};

// Re-sorts the grid's query by the clicked column, toggling the direction on repeated clicks;
// a statement the rewrite breaks is reported ("Erro no filtro!") and put back.
void OrdenaGridPorColuna(QTableView& grid, int column);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
