#pragma once

#include "dbe/Query.h"
#include "forms/C_Consult_Form5.h"
#include "report/Report.h"

#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QToolButton;
class ReportExports;

// The export dialog of the report windows: the user picks "Excel" or "PDF" and a path, and
// saves as often as wanted before leaving with Sair or Esc. A report without query rows starts
// on PDF; one with a workbook of its own writes that workbook as its spreadsheet.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QComboBox* cxComboFormaExportar = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QLineEdit* caminho = nullptr;
    QToolButton* b_arquivo = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label1 = nullptr;

    // Handed over by the calling report window, which owns them.
    QPointer<dbe::Query> Q_Registro;
    QPointer<report::Report> ppRelatorio;
    // Pages already generated (by the preview): a PDF is written from them, without running the
    // report again.
    std::shared_ptr<const report::PageSet> paginas;
    // Column count handed over by the caller; neither export reads it.
    int NumeroTotalColunas = 0;
    // The report's own workbook writer, for reports whose rows no query holds: the "Excel"
    // choice runs it with the path (ending in .xlsx), after asking before a file is replaced.
    std::function<void(const QString& path)> pastaDeTrabalho;

    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void b_arquivoClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender) override;

    // The exports the dialog runs; they live as long as the dialog, workbook included.
    ReportExports* exports() const { return exports_.get(); }

private:
    std::unique_ptr<ReportExports> exports_;
};
