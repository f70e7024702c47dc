#pragma once

#include "report/Pipeline.h"
#include "reports/CashFlowLayout.h"

#include <QDate>
#include <map>
#include <vector>

namespace cashflow::test {

// Day column k (1 to 15) -> value; the days not given are Null, as the pivot leaves them.
using Days = std::map<int, double>;

// The three data sets of the cash-flow report held in memory, shaped as the database returns
// them. The balance sets hold per-fortnight rows and are refilled from them by the reopening
// hook, as the real balance queries are reopened for each fortnight header.
class CashFlowSample {
public:
    CashFlowSample(QDate initial, QDate final);

    QDate initialDate() const { return initial_; }
    QDate finalDate() const { return final_; }

    // Rows must come in the order of the main query: fortnight, order, origin, group, item.
    void addMovement(int quinzena, const QString& type, int order, const QString& origin, int group,
                     const QString& groupName, int item, const QString& itemName, const Days& days);
    void addAccount(int quinzena, const QString& number, const QString& name, const Days& days);
    void addClosing(int quinzena, const Days& days);

    report::MemoryPipeline& relatorio() { return relatorio_; }
    report::MemoryPipeline& saldo() { return saldo_; }
    report::MemoryPipeline& saldoFinal() { return saldoFinal_; }
    // Fortnights in the order the layout asked for them.
    const std::vector<int>& reopened() const { return reopened_; }

    CashFlowSources sources();

private:
    void reopen(int quinzena);

    QDate initial_;
    QDate final_;
    report::MemoryPipeline relatorio_;
    report::MemoryPipeline saldo_;
    report::MemoryPipeline saldoFinal_;
    std::map<int, std::vector<std::vector<QVariant>>> accounts_;
    std::map<int, std::vector<QVariant>> closing_;
    std::vector<int> reopened_;
};

// Two fortnights (a 20-day period) of entries and exits from three origins, with three bank
// accounts and a closing line each; a zero and negative values among them.
void fillSmallSample(CashFlowSample& sample);

// A period and texts of a typical run.
CashFlowRunTexts sampleRunTexts(const CashFlowSample& sample, const QString& formatCaption);

} // namespace cashflow::test
