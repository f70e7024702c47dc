#pragma once

#include "LocatingLookupDialog.h"
#include "LookupStyle.h"

// The lookup dialog of the report windows: the user picks a column, an operator, a case mode
// and a value; a search that finds one row accepts it at once. A column named ROWID is carried
// but neither shown nor offered for searching.
class TF_PesquisaGlobal5 : public lookup::LocatingLookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Column `ResultField` (1-based) of the accepted row, or Null when the user cancelled.
    // `DefaultField` counts ROWID; `OrderField` names the column of the initial order.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);

    void QueryAfterOpen();

protected:
    void showEvent(QShowEvent* event) override;
    void afterOpen() override;

private:
    void offerSearchPanel(int DefaultField, int DefaultOperator);
    void hideSearchPanel();
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
