#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace cashflow {
enum class MovementSource;
enum class PeriodRows;
} // namespace cashflow

namespace dbe {
class Query;
}

// The data sets of the daily realized cash-flow report, all on the library's alias: the
// local-company list, the company check, the movements, the bank balances and the closing line,
// and the company filter (selection list 1). The report only reads: where the session may not
// write (a read-only login, a standby) it reads with the same figures as where it may.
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

        bool operator==(const Parameters&) const = default;
    };

    // A species text that is neither empty nor a whole number cannot name a species code. The
    // movement and closing-line readers refuse it before any statement runs, on every server
    // alike; what() is the message for the user.
    class InvalidSpecies : public std::runtime_error {
    public:
        InvalidSpecies();
    };
    // Empty, or a whole number (blanks around it allowed).
    static bool validSpecies(const QString& especie);
    static QString invalidSpeciesMessage();

    // The fortnights of a period: trunc((final - initial) / 15) + 1; 0 for an empty period.
    static int fortnightCount(const Parameters& parameters);
    // The day column (1..15) of the fortnight's last day that lies within the period. A balance
    // is a stock: its "Total Período" is its figure on that day, not a sum over the days.
    static int lastColumnInPeriod(const QDate& dataInicial, const QDate& dataFinal, int quinzena);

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
    void openLocalCompanies(); // Q_EmpresaLocal

    // Resolves selection list 1 from the company memo's text (one code per line): kept for the
    // run's statements, which bind it, and written to the session's list where the session may
    // write, for other readers of that list. Gives the
    // filter switch and the header text. Database errors (a line that is not a number on
    // PostgreSQL) propagate.
    CompanyFilter resolveCompanyFilter(const QString& memoText);

    // Binds and opens the movements; false when they are empty. Throws InvalidSpecies.
    bool openMovements(const Parameters& parameters); // Q_Relatorio, the whole period

    // Binds and opens the movements of the fortnights firstQuinzena to lastQuinzena only (both
    // included; the range is clamped to the period's fortnights, and an empty range gives no
    // rows); false when they are empty. Throws InvalidSpecies.
    //
    // Reading a period's fortnights as consecutive ranges (for instance one fortnight at a
    // time, 0, 1, ..., fortnightCount - 1) and putting the rows of the ranges one after the
    // other gives exactly the rows, order, columns and figures that openMovements(parameters)
    // gives: rows are ordered by fortnight first, and the rows without classification item,
    // whose values are running sums over the whole period, carry the same sums because each
    // range also reads the earlier rows without item of the period (only when such rows can
    // reach the report). Each call reads the movements of its own fortnights, not the period's,
    // so a preview can show the first fortnight before the period is read. Like the whole
    // statement, it reads selection list 1 as resolveCompanyFilter left it.
    //
    // A run (from resolveCompanyFilter or openMovements(parameters) on, or when the parameters
    // change) first reads the least and greatest key of the period's bank movements, and all
    // its reads keep to them: a movement written later in the run is left out of it.
    bool openMovements(const Parameters& parameters, int firstQuinzena, int lastQuinzena);

    // Reopens the bank balances and the closing line for one fortnight. Their TOTAL is the
    // figure of the fortnight's last day within the period (see lastColumnInPeriod). The closing
    // line's movements come from the same reading of the movement tables as the report's rows: each
    // opening of the movements (for the period or for a range of fortnights) also gives the
    // closing movements of its fortnights, kept for the run. A fortnight that no opening of the
    // run covered (after resolveCompanyFilter, or when the parameters change) reads the
    // movements of the whole period once. The balances are read each time. Throws
    // InvalidSpecies.
    void openBalances(const Parameters& parameters, int quinzena); // Q_Saldo, Q_SaldoFinal

    dbe::Query* Q_EmpresaLocal;
    dbe::Query* qryEmpresa;
    dbe::Query* Q_Relatorio;
    dbe::Query* Q_Saldo;
    dbe::Query* Q_SaldoFinal;

private:
    // The closing line's movement sums of one fortnight, as the server gave them: DATA_1 to
    // DATA_15, then TOTAL.
    using ClosingMovement = std::array<QVariant, 16>;
    struct ClosingMovements {
        Parameters parameters;
        std::vector<std::pair<int, int>> fortnights; // the ranges of fortnights read
        std::map<int, ClosingMovement> sums;         // of those that have movements

        bool covers(const Parameters& p, int quinzena) const;
    };

    const ClosingMovements& closingMovements(const Parameters& parameters, int quinzena);
    // Fills the session's table of the period's movements (grouped by origin, item and day) for
    // the period or a range of its fortnights, and keeps the closing movements of those
    // fortnights. The movements come from the database's summary of them by day when it keeps
    // one (brought up to date once per run), else from the movement tables.
    void readMovements(const Parameters& parameters, std::optional<std::pair<int, int>> range);
    void readClosingMovements(const Parameters& parameters,
                              std::optional<std::pair<int, int>> range);
    // Binds movimento_inicial and movimento_final: the least and greatest key of the period's
    // bank movements, read once per run.
    void bindMovementKeys(dbe::Query& query, const Parameters& parameters,
                          std::optional<std::pair<int, int>> range);
    void readPeriodKeys(const Parameters& parameters);
    cashflow::MovementSource movementSource();
    // Whether the session may not write (read once per run), and so where the period's rows are
    // read from.
    bool sessionReadOnly();
    cashflow::PeriodRows periodRows();
    void bindReading(dbe::Query& query, const Parameters& parameters,
                     std::optional<std::pair<int, int>> range, cashflow::MovementSource source);
    // The company list as the statements bind it: a JSON array of codes.
    QString companyCodesJson() const;
    bool openMovements(const Parameters& parameters, std::optional<std::pair<int, int>> range);
    void bindPeriod(dbe::Query& query, const Parameters& parameters) const;
    void bindMovementFilters(dbe::Query& query, const Parameters& parameters) const;
    void prepare(); // statements of the alias's current driver

    std::unique_ptr<dbe::Query> clearMovementsQuery_;
    std::unique_ptr<dbe::Query> fillMovementsQuery_;
    std::unique_ptr<dbe::Query> closingMovementsQuery_;
    std::unique_ptr<dbe::Query> movementKeysQuery_;
    std::unique_ptr<dbe::Query> daySummaryQuery_;
    std::optional<ClosingMovements> closingMovements_; // of the run in progress
    struct MovementKeys {
        Parameters parameters;
        QVariant first;
        QVariant last;
    };
    std::optional<MovementKeys> movementKeys_;               // of the run in progress
    std::optional<cashflow::MovementSource> movementSource_; // of the run in progress
    std::optional<bool> readOnly_;                           // of the run in progress
    std::vector<int> companyCodes_; // the company list of the last resolveCompanyFilter
};
