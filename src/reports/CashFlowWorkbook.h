#pragma once

#include <QString>
#include <functional>

class CashFlowRun;

// How the laid-out cash-flow report goes into a workbook. The format and the day columns are
// the run's own, as the printed report shows them.
struct CashFlowWorkbookOptions {
    // One worksheet per fortnight (named by its first and last day), or all fortnights as
    // blocks of one worksheet "Relatório".
    bool oneSheet = false;
    // A chart sheet per fortnight with the daily closing balance, and beside each fortnight a
    // chart of its movements by type.
    bool charts = true;
    // Called before each fortnight is written, with its 0-based number.
    std::function<void(int quinzena)> progress;
};

// Writes the report of a prepared run (CashFlowRun::prepare) as a workbook: the header texts,
// the 15 dated columns and "Total Período", the type, origin, classification-group and item
// rows as outline levels, every sum and total as a formula over the rows it covers (with the
// report's figure stored with it), the bank block and the closing line. Written from the rows
// the run read for its report: its movement rows (the parts of the period the layout has not
// reached yet are read now, and the layout finds them read) and each fortnight's balances as
// the run keeps them (a fortnight not printed yet is read once and kept). Leaves the movements
// open. Throws workbook::WorkbookError when the file cannot be written or the run has no
// movements (the target is then left as it was), and the database's errors as they come.
void exportCashFlowWorkbook(CashFlowRun& run, const QString& path,
                            const CashFlowWorkbookOptions& options = {});
