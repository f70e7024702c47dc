/*
 * Writes a query's rows to a spreadsheet file in two ways and opens a written file for the user.
 * exportar_excel2 goes through the long-lived member XLS: writeWorkbook prepares its sheets, then
 * streams the rows into the file, and a failure there ends as a log line and a message.
 * exportar_excel fills a local workbook cell by cell, guesses each cell's type from its displayed
 * text and lets exceptions reach the caller. It also asks before replacing a file, which
 * exportar_excel2 leaves to its caller.
 */
#include "forms/U_ExportarExcel.h"

#include "app/DateFormat.h"
#include "app/WaitCursor.h"
#include "dbe/Query.h"
#include "forms/ExportMessages.h"
#include "forms/QueryRowsWriter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QLocale>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcExport, "kavro.export")

namespace {

using app::MessageButton;
using app::MessageIcon;

const QString kSheetName = QStringLiteral("Relatório");

// A cell typed by its text, as a spreadsheet application types what is typed into it.
void writeGuessedCell(workbook::Worksheet& sheet, int column, int row, const dbe::Field& field) {
    const QString text = field.displayText();
    bool isNumber = false;
    // Parsed with the default locale: under Brazilian settings "1.234,56" reads as 1234.56.
    // Numbers are tried before dates, so a text field showing 00123 is written as the number 123.
    const double number = QLocale().toDouble(text, &isNumber);
    if (isNumber) {
        // A numeric field gives its stored value, because the displayed text may carry fewer
        // digits. The parsed number serves the other field types.
        const bool numeric =
            field.type() == dbe::FieldType::Float || field.type() == dbe::FieldType::Integer;
        sheet.writeFloat(column, row, numeric ? field.asFloat() : number);
        return;
    }
    const QDateTime date = app::textToDateTime(text);
    if (date.isValid()) {
        sheet.writeDateTime(column, row, date);
        return;
    }
    sheet.writeText(column, row, text);
}

// Rethrows the exception being handled so that its type can be sorted out here. Call it only from
// inside a catch block: a bare throw with no exception in flight ends the program.
QString currentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

SpreadsheetExporter::SpreadsheetExporter(QWidget* window)
    : window_(window) {}

void SpreadsheetExporter::writeWorkbook(dbe::Query& query, const QString& path) {
    // The component outlives one export; without this every export would keep the sheet the
    // one before appended and add another.
    XLS.keepWorksheets(1);
    workbook::Worksheet& sheet = *XLS.worksheet(0);
    sheet.clear();
    XLS.setFileName(path);
    XLS.addWorksheet();
    XLS.renameWorksheet(0, kSheetName);
    for (int c = 0; c < query.fieldCount(); ++c)
        sheet.ensureColumn(c);
    // The component holds the sheets and their columns; the rows go straight into the file.
    workbook::WorkbookWriter out;
    // Sheet name and columns are set before this point, since the rows that follow bypass XLS and
    // go to the writer. The writer is closed before the caller announces success and offers to
    // open the file.
    XLS.beginSave(path, out);
    forms::writeQueryRows(query, out, 0, forms::CellRules::AsShown);
    out.close();
}

void SpreadsheetExporter::exportar_excel2(dbe::Query& Q_Registro, const QString& caminho) {
    try {
        writeWorkbook(Q_Registro, caminho);
        // The question sits inside the try, but a failed opening cannot be reported as a failed
        // export, because abrir_planilha lets no exception out.
        if (exportMessage(MessageIcon::Question,
                          QCoreApplication::translate(
                              "Export", "Exportação concluída! \r\nDeseja visualizar a planilha?"),
                          QCoreApplication::translate("Export", ".:: Processo Concluído ::."),
                          {MessageButton::Yes, MessageButton::No}, window_) == MessageButton::Yes)
            abrir_planilha(XLS.fileName());
    } catch (...) {
        // The user gets one message whatever failed; the reason goes to the log.
        qCWarning(lcExport).noquote()
            << "spreadsheet export to" << caminho << "failed:" << currentExceptionText();
        exportMessage(MessageIcon::Information,
                      QCoreApplication::translate(
                          "Export", "Erro ao Gerar Arquivo! Por favor verifique se esta instalado "
                                    "o programa: Office ou OpenOffice."),
                      {MessageButton::Ok}, window_);
    }
}

void SpreadsheetExporter::exportar_excel(dbe::Query& Q_Registro, const QString& caminho,
                                         int NumeroTotalColunas) {
    // Declining leaves before the query is moved or a workbook is created.
    if (!confirmOverwrite(caminho, window_))
        return;

    workbook::Workbook book; // a new hidden application with one new workbook each time
    workbook::Worksheet& sheet = *book.worksheet(0);
    // With 6 fields, a request for 0 gives 6 columns, 4 gives 4 and 10 is cut to 6, so field(c)
    // stays within the query.
    const int columns = NumeroTotalColunas == 0
                            ? Q_Registro.fieldCount()
                            : std::min(NumeroTotalColunas, Q_Registro.fieldCount());
    {
        Q_Registro.first();
        const app::WaitCursor wait;
        // Records count from 1 because sheet row 0 holds the field names. Those are written during
        // the first record's pass, so a query without rows saves a sheet without headings.
        for (int record = 1; !Q_Registro.eof(); ++record) {
            for (int c = 0; c < columns; ++c) {
                const dbe::Field field = Q_Registro.field(c);
                if (record == 1) {
                    const int nameLength = int(field.name().size());
                    // Widths only grow, up to 255, the widest column Excel accepts. A 6-letter
                    // name in a narrower column gives 9; a 20-character value later gives 30.
                    if (sheet.columnWidth(c) < nameLength)
                        sheet.setColumnWidth(c, std::min(nameLength + 3, 255));
                    sheet.writeText(c, 0, field.name());
                }
                if (!field.isNull()) {
                    const int textLength = int(field.displayText().size());
                    if (sheet.columnWidth(c) < textLength)
                        sheet.setColumnWidth(c, std::min(textLength + 10, 255));
                }
                writeGuessedCell(sheet, c, record, field);
            }
            Q_Registro.next();
        }
    }
    book.save(caminho);
    // Reached only when save returned normally; an exception from it goes past this message to the
    // caller.
    exportMessage(MessageIcon::Information,
                  QCoreApplication::translate("Export", "Relatório exportado com sucesso"),
                  {MessageButton::Ok}, window_);
}

// Each attempt has its own try, so an exception from the first opener leads to the second and one
// from the second to the warning. An opener that returns without throwing counts as success.
void SpreadsheetExporter::abrir_planilha(const QString& FileName) noexcept {
    try {
        abrir_excel(FileName);
        return;
    } catch (...) {
    }
    try {
        abrir_openoffice(FileName);
        return;
    } catch (...) {
    }
    try {
        exportMessage(MessageIcon::Warning,
                      QCoreApplication::translate(
                          "Export", "Não foi possível iniciar o Microsoft Excel ou o "
                                    "OpenOffice.\r\nVerifique se algum destes softwares estão "
                                    "instalado!"),
                      QCoreApplication::translate("Export", ".:: Advertência ::."),
                      {MessageButton::Ok}, window_);
    } catch (...) {
        // Nothing may leave: the caller's export already succeeded.
    }
}

void SpreadsheetExporter::abrir_excel(const QString& FileName) {
    opener_->openWithDesktopDefault(FileName);
}

void SpreadsheetExporter::abrir_openoffice(const QString& FileName) {
    opener_->openWithLibreOffice(FileName);
}
