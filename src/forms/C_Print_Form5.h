#pragma once

#include "forms/FormWindow.h"
#include "forms/PrintDialog.h"
#include "forms/ReportExports.h"
#include "forms/SpeedButton.h"
#include "forms/ToolStrip.h"

#include <QChar>
#include <QFrame>
#include <QString>

namespace dbe {
class Query;
}
namespace l10n {
class TranslationTable;
}
namespace report {
class Report;
}

// The base of every report parameter window: the tool strip (Visualiza, Imprime, Exportar,
// Envia, Sair), a print dialog, the translation table that follows the shared language
// dispatcher, the Enter rule, the guarded dispatch of the two report buttons, and the export
// operations (spreadsheet, PDF, export dialog) for descendants.
//
// What a descendant does: bind its handlers to B_Visualiza and B_Imprime in its constructor
// (or override B_VisualizaClick / B_ImprimeClick, which the base binds); when it handles
// FormCreate it calls the base first. FormCreate takes over whatever the two buttons are bound
// to then: each click first takes the focus off the field being edited (its exit handling runs
// first), is dropped silently while another report action of this window runs, and otherwise
// calls the descendant's handler with the clicked button as Sender. A handler bound after
// FormCreate bypasses the guard.
//
// The translation table takes the dispatcher's language while the base is built. A descendant
// that sets a caption of its own keeps it in every language: only the base's caption
// ("Relatorio") is translated.
class TF_Print_Form5 : public forms::FormWindow {
    Q_OBJECT
    Q_PROPERTY(QString translatedCaption READ windowTitle WRITE setTranslatedCaption)
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    forms::PrintDialog* PrintDialog1 = nullptr;
    forms::ToolStripPanel* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    forms::ToolBar* ToolBar1 = nullptr;
    forms::SpeedButton* B_Sair = nullptr;
    forms::SpeedButton* B_Imprime = nullptr;
    forms::SpeedButton* B_Visualiza = nullptr;
    forms::BevelLine* Bevel_Panel = nullptr;
    forms::SpeedButton* B_Envia = nullptr;
    l10n::TranslationTable* siLang_F_Print_Form5 = nullptr;
    forms::SpeedButton* B_Exportar = nullptr;
    forms::ToolDivider* ToolButton1 = nullptr;

    // The caption in the active language, unless the window carries a caption of its own.
    void setTranslatedCaption(const QString& caption);

    // Takes over the report buttons.
    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    // Enter as Tab (FormWindow::applyEnterRule).
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    // Empty: descendants put the report actions here.
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    // Shows the print dialog; the printer settings chosen stay in PrintDialog1.
    virtual void B_ConfiguraClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);

    // Shows the report in a preview window made for the purpose and releases the window
    // afterwards, also when showing fails. The report's device is left as it is.
    void Preview(QObject* Sender, report::Report& Report);

    // True while a guarded report action runs.
    bool reportActionRunning() const { return BotaoClicado; }

    // The export dialog for the query's rows and the report.
    void exportar_relatorio(dbe::Query& Q_Registro, report::Report& ppRelatorio,
                            int NumeroTotalColunas);
    // The rows of a query as a spreadsheet file (SpreadsheetExporter).
    void exportar_excel(dbe::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    void exportar_excel2(dbe::Query& Q_Registro, const QString& caminho);
    // The report as a PDF file.
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);

    // The window's spreadsheet workbook and the exports that use it.
    workbook::Workbook& XLS() { return exports_.XLS; }
    ReportExports& exports() { return exports_; }

protected:
    void handleCreate() override { FormCreate(this); }
    void handleShow() override { FormShow(this); }
    void handleKeyPress(QObject* sender, QChar& key) override { FormKeyPress(sender, key); }

private:
    void ExecutaVisualizaFilho(QObject* Sender);
    void ExecutaImprimeFilho(QObject* Sender);
    void runReportAction(forms::SpeedButton::ClickHandler handler, QObject* Sender);
    void buildTranslationTable();

    ReportExports exports_;
    bool BotaoClicado = false;
    forms::SpeedButton::ClickHandler EventoVisualizaFilho;
    forms::SpeedButton::ClickHandler EventoImprimeFilho;
};
