#pragma once

#include "forms/C_Form5.h"
#include "forms/PrintDialog.h"
#include "forms/ToolStrip.h"

class QTableView;

// A consultation window: the standard tool buttons (Localizar, Detalhes, Imprime, Gráfico),
// a print dialog, and re-sorting a grid's query by a click on a column title.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    forms::ToolDivider* ToolButton1 = nullptr;
    forms::SpeedButton* b_detalhe = nullptr;
    forms::SpeedButton* b_grafico = nullptr;
    forms::SpeedButton* b_imprime = nullptr;
    forms::PrintDialog* PrintDialog1 = nullptr;
    forms::SpeedButton* B_Localiza = nullptr;

    // Sorts the query behind `Grid` (a ui::QueryTableModel) by the field of `Column`: the
    // statement from its ORDER BY marker on is rewritten and the query runs again. A failure to
    // open propagates; the statement stays rewritten and the cursor is restored either way.
    virtual void CliqueTitulo(QTableView* Grid, int Column);
    // Takes the focus off the field being edited, so its exit handling has run before the
    // descendant's search goes on.
    virtual void B_LocalizaClick(QObject* Sender);

    // Sends the title clicks of a grid placed on a descendant to CliqueTitulo.
    void attachTitleClick(QTableView* grid);
};
