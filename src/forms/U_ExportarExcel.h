#pragma once

#include "forms/SpreadsheetOpener.h"
#include "workbook/Workbook.h"

#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

namespace dbe {
class Query;
}

// The spreadsheet exports of a report window: its workbook component `XLS`, the two ways of
// writing a query's rows to a spreadsheet file, and opening a written one for the user.
class SpreadsheetExporter {
public:
    explicit SpreadsheetExporter(QWidget* window = nullptr);

    // Writes the rows through the window's own workbook, typed by the fields' types, into the
    // sheet "Relatório"; then offers to open the file. Failures end in one message; nothing is
    // raised.
    void exportar_excel2(dbe::Query& Q_Registro, const QString& caminho);

    // Writes the first NumeroTotalColunas fields (0: all) the way a spreadsheet application
    // types what it is given: numbers and dates recognised from the fields' texts, widths
    // following the texts. Asks before replacing a file. Failures are raised
    // (workbook::WorkbookError).
    void exportar_excel(dbe::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);

    // Opens the file in the desktop's spreadsheet application, else in LibreOffice, else warns.
    // Never raises.
    void abrir_planilha(const QString& FileName) noexcept;
    void abrir_excel(const QString& FileName);
    void abrir_openoffice(const QString& FileName);

    void setOpener(std::shared_ptr<SpreadsheetOpener> opener) { opener_ = std::move(opener); }

    workbook::Workbook XLS;

private:
    void writeWorkbook(dbe::Query& query, const QString& path);

    QPointer<QWidget> window_;
    std::shared_ptr<SpreadsheetOpener> opener_ = desktopSpreadsheetOpener();
};
