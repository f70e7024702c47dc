#pragma once

#include "LookupStyle.h"
#include "PredicateLookupDialog.h"

// The sibling of the report windows' lookup dialog: the same search by column, operator, case
// mode and value, but a search never closes the dialog, and every column (ROWID too) is shown.
class TF_PesquisaGlobal2 : public lookup::PredicateLookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // Column `ResultField` (1-based) of the accepted row, or Null when the user cancelled.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

    QToolButton* B_Pesquisa = nullptr;

    void FormShow();
    void B_PesquisaClick();
    void Localizar1Click();
    void Pesquisar1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
