#pragma once

#include "forms/C_Form5.h"
#include "forms/InconsistencyReportLayout.h"

#include <QString>

class QLabel;
class QTableView;

namespace dbe {
class Query;
}
namespace ui {
class QueryTableModel;
}
namespace report {
class Report;
}

// The accounting inconsistencies the server recorded after an online posting failed: a grid of
// them with a count under it, and their printed list. Only the error window opens it.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Grid columns, left to right.
    enum GridColumn { Empresa, Data, Chave, Especie, Documento, Descricao, GridColumnCount };

    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    ui::QueryTableModel* DS_Inconsistencia = nullptr;
    dbe::Query* Q_Inconsistencia = nullptr;
    forms::ToolDivider* ToolButton1 = nullptr;
    forms::SpeedButton* B_Imprime = nullptr;
    report::Report* Relatorio = nullptr;
    QTableView* cxGrid1DBTableView1 = nullptr;
    QWidget* cxGrid1 = nullptr;
    // The footer summary under the company column: "Total:" and the row count.
    QLabel* footerCount = nullptr;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender);
    void RelatorioBeforePrint(report::Report& Sender);

    // The query's field shown in a grid column.
    static QString gridField(GridColumn column);
    // Closes and reopens the query, and shows what it now holds.
    void reopen();

private:
    void buildGrid();
    void showRows();
    void placeFooterCount();

    InconsistencyReport report_;
};

// Makes this window the error window's report of accounting inconsistencies.
void registerInconsistencyReport();
