#pragma once

#include "LookupDialog.h"

#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QRadioButton;

// The basic lookup dialog. The caller puts a finished statement into `Query`, names the column
// to return in `ResultField` (1-based) and says whether the statement takes the search word
// (`WordSearch`, bound to its parameter :WordSearch); `Open` shows the rows modally and returns
// that column of the accepted row, or Null when the user cancelled. The bound word is a LIKE
// pattern whose typed backslash, % and _ are escaped with a backslash, so the statement compares
// it with `LIKE :WordSearch ESCAPE '\'` (the same on every database server).
class TF_PesquisaGlobal : public lookup::LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    QVariant Open();
    // Column `index` (1-based) of the last accepted row.
    QVariant GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false;

    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // Conteúdo
    QRadioButton* RadioButton2 = nullptr; // Iniciado por
    QRadioButton* RadioButton3 = nullptr; // Finalizado por
    QLineEdit* Word_Search = nullptr;
    QToolButton* B_Pesquisa = nullptr;
    QAction* Pesquisar2 = nullptr; // the search box's menu item

    void FormShow();
    void B_PesquisaClick();
    void Pesquisar1Click();
    void Pesquisar2Click();
    // Sorts by the clicked column.
    void DBGrid1TitleClick(int column) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void styleToolbar();
    void buildSearchPanel();
    void routeKeys();
    void connectSearchHandlers();
    void bindSearchValue();
    void reopenQuery();

    QVariantList Results;
};

// Re-sorts the grid's query by the clicked column, toggling the direction on repeated clicks;
// a statement the rewrite breaks is reported ("Erro no filtro!") and put back.
void OrdenaGridPorColuna(QTableView& grid, int column);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
