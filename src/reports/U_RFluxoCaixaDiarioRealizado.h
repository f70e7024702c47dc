#pragma once

#include "forms/C_Print_Form5.h"
#include "reports/CashFlowRun.h"

#include <QDateTime>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ui {
class DateEdit;
class RadioGroup;
} // namespace ui

// The daily realized cash-flow report's parameter window: local company, company list, title
// species, period, base date, format and day columns; Visualiza previews the report and
// Imprime prints it, both through B_VisualizaClick.
class TF_RFluxoCaixaDiarioRealizado : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RFluxoCaixaDiarioRealizado(QWidget* parent = nullptr);
    ~TF_RFluxoCaixaDiarioRealizado() override;

    // The window's published components, by their design names.
    QLabel* Label16 = nullptr;                // caption "Empresa Local"
    QComboBox* DBLookupComboBox2 = nullptr;   // local company; "<Todas>" has code 0
    QLabel* Label1 = nullptr;                 // caption "Empresa"
    QPlainTextEdit* mmEmpresa = nullptr;      // company codes, one per line; blank = every company
    forms::SpeedButton* btnEmpresa = nullptr; // company lookup (F3 in mmEmpresa)
    QLabel* lblEmpresa = nullptr;             // "<Todas>" while mmEmpresa is blank
    QLabel* Label3 = nullptr;                 // caption "Espécie"
    QLineEdit* edEspecie = nullptr;           // title species code; "0" = every species
    forms::SpeedButton* SpeedButton2 = nullptr;     // species lookup (F3 in edEspecie)
    QLabel* Label9 = nullptr;                       // species description, or "< Todas >"
    QLabel* Label21 = nullptr;                      // caption "Período"
    ui::DateEdit* AdrockDateTimeEdit1 = nullptr;    // initial date of the period
    ui::DateEdit* AdrockDateTimeEdit3 = nullptr;    // final date of the period
    QLabel* Label4 = nullptr;                       // caption "Data Base"
    ui::DateEdit* AdrockDateTimeEdit2 = nullptr;    // base date: no movement after it is counted
    QCheckBox* cbVisualizaValoresPorData = nullptr; // day columns shown; forced on for "Analítico"
    QGroupBox* GroupBox1 = nullptr;                 // frame "Opções de Impressão"
    QLabel* Label2 = nullptr;                       // caption "Formato"
    ui::RadioGroup* AdrockRadioGroup1 = nullptr;    // format: 0 "Sintético", 1 "Analítico"

    // The report, its data sets and the run that ties them to the controls.
    CashFlowRun& run() { return *run_; }
    report::Report& ppReport() { return run_->ppReport(); }

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormKeyPress(QObject* Sender, QChar& Key) override;
    void B_VisualizaClick(QObject* Sender) override;
    void mmEmpresaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void mmEmpresaExit(QObject* Sender);
    void btnEmpresaClick(QObject* Sender);
    void edEspecieKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edEspecieExit(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void AdrockRadioGroup1PropertiesChange(QObject* Sender);

    // The statements of the two lookups, for the database behind the library's alias.
    static QString companyLookupSql();
    static QString speciesLookupSql();

    // What the last run wrote.
    const QString& empresasCabecalho() const { return EmpresasCabecalho; }
    int empresa() const { return Empresa; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillLocalCompanies();
    void offerLastParameters();
    // Tells what is wrong with the period and puts the focus on its date; false then.
    bool ValidaDatas(const QDate& dataInicial, const QDate& dataFinal);
    CashFlowRunParameters runParameters() const;
    void preview();

    std::unique_ptr<CashFlowRun> run_;
    QString EmpresasCabecalho; // the companies as the report header prints them
    qint32 Empresa = 0;        // 1 = the companies of selection list 1, 0 = every company
    // The species check failed when the edit was last left; a run refuses to start then.
    bool speciesRejected_ = false;
    QString speciesCaption_; // as the printed report names the species (Label9 may translate it)
};
