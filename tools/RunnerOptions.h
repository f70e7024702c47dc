#pragma once

#include "reports/CashFlowRun.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace runner {

// The exit codes of kavro-fluxo-caixa.
enum ExitCode { Success = 0, Failure = 1, BadParameters = 2, NoData = 3 };

// Everything the command line asks for.
struct RunnerOptions {
    QString sqliteFolder;              // --database
    QString pgConninfo;                // --pg
    QString userName;                  // --user
    std::optional<int> sessionCompany; // --session-company: the logo's company
    QDate dataInicial;
    QDate dataFinal;
    QDate dataBase;        // defaults to the final date
    QStringList companies; // codes as given
    int localCompany = 0;
    QString species = QStringLiteral("0");
    CashFlowFormat format = CashFlowFormat::Sintetico;
    bool dayColumns = false;
    QString output;                  // PDF; may be left out when the workbook is asked for
    QString xlsx;                    // optional spreadsheet of the movements
    QString xlsxReport;              // optional workbook of the laid-out report
    bool xlsxReportOneSheet = false; // its fortnights as blocks of one sheet
    bool closingChart = false;       // a closing-line chart page ends each fortnight of the PDF
    bool quiet = false;
    double timeoutSeconds = 0; // --timeout: each statement's limit; 0 for none
};

// Reads the command line; on a bad parameter returns nothing and sets `error`. Help and version
// are printed and end the process.
std::optional<RunnerOptions> parseOptions(const QStringList& arguments, QString& error);

// "dd/mm/yyyy" or "yyyy-mm-dd"; null when neither.
QDate parseDate(const QString& text);

} // namespace runner
