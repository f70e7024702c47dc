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

    QLabel* Label16 = nullptr;
    QComboBox* DBLookupComboBox2 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* mmEmpresa = nullptr;
    forms::SpeedButton* btnEmpresa = nullptr;
    QLabel* lblEmpresa = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edEspecie = nullptr;
    forms::SpeedButton* SpeedButton2 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label21 = nullptr;
    ui::DateEdit* AdrockDateTimeEdit1 = nullptr;
    ui::DateEdit* AdrockDateTimeEdit3 = nullptr;
    QLabel* Label4 = nullptr;
    ui::DateEdit* AdrockDateTimeEdit2 = nullptr;
    QCheckBox* cbVisualizaValoresPorData = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label2 = nullptr;
    ui::RadioGroup* AdrockRadioGroup1 = nullptr;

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
    bool ValidaDatas(const QDate& dataInicial, const QDate& dataFinal);
    CashFlowRunParameters runParameters() const;
    void preview();

    std::unique_ptr<CashFlowRun> run_;
    QString EmpresasCabecalho;
    qint32 Empresa = 0;
    // The species check failed when the edit was last left; a run refuses to start then.
    bool especieRejected_ = false;
};
