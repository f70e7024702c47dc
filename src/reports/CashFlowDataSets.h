#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <optional>

namespace dbe {
class Query;
}

// The data sets of the daily realized cash-flow report, all on the library's alias: the
// local-company list, the company check, the movements, the bank balances and the closing line,
// and the company filter that writes selection list 1.
class CashFlowDataSets : public QObject {
    Q_OBJECT
public:
    explicit CashFlowDataSets(QObject* parent = nullptr);
    ~CashFlowDataSets() override;

    // What a run is asked for; the fields carry the parameter values the statements bind.
    struct Parameters {
        QDate dataInicial;
        QDate dataFinal;
        QDate dataBase;
        int empresaLocal = 0;  // key of the local-company list; 0 = every local company
        int codigoEmpresa = 0; // 1 = the companies of selection list 1, 0 = every company
        QString especie;       // as typed; empty or "0" = every species
    };

    // The outcome of resolving the company list. When a line names no permitted company the run
    // must stop: `unknownLine` holds that line as typed, and the lines before it are already in
    // selection list 1.
    struct CompanyFilter {
        int Empresa = 0;
        QString EmpresasCabecalho;
        std::optional<QString> unknownLine;

        bool ok() const { return !unknownLine.has_value(); }
    };

    // "Empresa (" + line + ") não cadastrada!"
    static QString unknownCompanyMessage(const QString& line);

    // Opens the local-company list: "<Todas>" with code 0 and the permitted companies.
    void openEmpresaLocal();

    // Rewrites selection list 1 from the company memo's text (one code per line) and gives the
    // filter switch and the header text. Database errors (a line that is not a number on
    // PostgreSQL) propagate.
    CompanyFilter resolveCompanyFilter(const QString& memoText);

    // Binds and opens the movements; false when they are empty.
    bool openRelatorio(const Parameters& parameters);

    // Reopens the bank balances and the closing line for one fortnight.
    void openSaldos(const Parameters& parameters, int quinzena);

    dbe::Query* Q_EmpresaLocal;
    dbe::Query* qryEmpresa;
    dbe::Query* Q_Relatorio;
    dbe::Query* Q_Saldo;
    dbe::Query* Q_SaldoFinal;

private:
    void bindPeriod(dbe::Query& query, const Parameters& parameters) const;
    void bindMovementFilters(dbe::Query& query, const Parameters& parameters) const;
    void prepare(); // statements of the alias's current driver
};
