#include "forms/U_ExportarExcel.h"

#include "app/DateFormat.h"
#include "app/WaitCursor.h"
#include "dbe/OleDate.h"
#include "dbe/Query.h"
#include "forms/ExportMessages.h"

#include <QApplication>
#include <QCursor>
#include <QLocale>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcExport, "kavro.export")

namespace {

using app::MessageButton;
using app::MessageIcon;

const QString kSheetName = QStringLiteral("Relatório");

void check(const workbook::Status& status) {
    if (!status)
        throw SpreadsheetError(status);
}

QDateTime fieldDateTime(const dbe::Field& field) {
    if (field.type() == dbe::FieldType::Date)
        return QDateTime(field.asDate(), QTime(0, 0));
    return field.asDateTime();
}

// A cell typed by the field's data type; a null number is 0 and a null date the date-time 0.
void writeTypedCell(workbook::WorkbookWriter& out, int column, int row, const dbe::Field& field) {
    switch (field.type()) {
    case dbe::FieldType::Float:
        check(out.writeFloat(0, column, row, field.asFloat()));
        break;
    case dbe::FieldType::Integer:
        check(out.writeInteger(0, column, row, field.asInteger()));
        break;
    case dbe::FieldType::Date:
    case dbe::FieldType::DateTime: {
        const QDateTime value = field.isNull() ? QDateTime() : fieldDateTime(field);
        check(out.writeDateTime(0, column, row, value.isValid() ? dbe::toOleDate(value) : 0.0));
        break;
    }
    default:
        check(out.writeText(0, column, row, field.displayText()));
        break;
    }
}

// A cell typed by its text, as a spreadsheet application types what is typed into it.
void writeGuessedCell(workbook::Worksheet& sheet, int column, int row, const dbe::Field& field) {
    const QString text = field.displayText();
    bool isNumber = false;
    const double number = QLocale().toDouble(text, &isNumber);
    if (isNumber) {
        const bool numeric =
            field.type() == dbe::FieldType::Float || field.type() == dbe::FieldType::Integer;
        check(sheet.writeFloat(column, row, numeric ? field.asFloat() : number));
        return;
    }
    const QDateTime date = app::textToDateTime(text);
    if (date.isValid()) {
        check(sheet.writeDateTime(column, row, date));
        return;
    }
    check(sheet.writeText(column, row, text));
}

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

SpreadsheetError::SpreadsheetError(const workbook::Status& status)
    : std::runtime_error(status.message().toStdString()) {}

SpreadsheetExporter::SpreadsheetExporter(QWidget* window)
    : window_(window) {}

void SpreadsheetExporter::writeWorkbook(dbe::Query& query, const QString& path) {
    // The component outlives one export; without this every export would keep the sheet the
    // one before appended and add another.
    XLS.keepWorksheets(1);
    workbook::Worksheet& sheet = *XLS.worksheet(0);
    sheet.clear();
    XLS.setFileName(path);
    check(XLS.addWorksheet());
    check(XLS.renameWorksheet(0, kSheetName));

    query.first();
    const int fields = query.fieldCount();
    std::vector<dbe::Field> columns;
    columns.reserve(std::size_t(fields));
    for (int c = 0; c < fields; ++c) {
        columns.push_back(query.field(c));
        check(sheet.writeText(c, 0, columns.back().name()));
        check(sheet.ensureColumn(c));
    }
    // The records go straight into the file as they are read, so a large result costs no more
    // memory than a small one; the component keeps the sheets and the header.
    workbook::WorkbookWriter out;
    check(XLS.beginSave(path, out));
    int row = 0;
    while (!query.eof()) {
        ++row;
        for (int c = 0; c < fields; ++c)
            writeTypedCell(out, c, row, columns[std::size_t(c)]);
        query.next();
    }
    check(out.close());
}

void SpreadsheetExporter::exportar_excel2(dbe::Query& Q_Registro, const QString& caminho) {
    try {
        writeWorkbook(Q_Registro, caminho);
        if (exportMessage(MessageIcon::Question,
                          QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                          QStringLiteral(".:: Processo Concluído ::."),
                          {MessageButton::Yes, MessageButton::No}, window_) == MessageButton::Yes)
            abrir_planilha(XLS.fileName());
    } catch (...) {
        // The user gets one message whatever failed; the reason goes to the log.
        qCWarning(lcExport).noquote()
            << "spreadsheet export to" << caminho << "failed:" << currentExceptionText();
        exportMessage(MessageIcon::Information,
                      QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado "
                                     "o programa: Office ou OpenOffice."),
                      {MessageButton::Ok}, window_);
    }
}

void SpreadsheetExporter::exportar_excel(dbe::Query& Q_Registro, const QString& caminho,
                                         int NumeroTotalColunas) {
    if (!confirmOverwrite(caminho, window_))
        return;

    workbook::Workbook book; // a new hidden application with one new workbook each time
    workbook::Worksheet& sheet = *book.worksheet(0);
    const int columns = NumeroTotalColunas == 0
                            ? Q_Registro.fieldCount()
                            : std::min(NumeroTotalColunas, Q_Registro.fieldCount());
    {
        Q_Registro.first();
        const app::WaitCursor wait;
        for (int record = 1; !Q_Registro.eof(); ++record) {
            for (int c = 0; c < columns; ++c) {
                const dbe::Field field = Q_Registro.field(c);
                if (record == 1) {
                    const int nameLength = int(field.name().size());
                    if (sheet.columnWidth(c) < nameLength)
                        check(sheet.setColumnWidth(c, std::min(nameLength + 3, 255)));
                    check(sheet.writeText(c, 0, field.name()));
                }
                if (!field.isNull()) {
                    const int textLength = int(field.displayText().size());
                    if (sheet.columnWidth(c) < textLength)
                        check(sheet.setColumnWidth(c, std::min(textLength + 10, 255)));
                }
                writeGuessedCell(sheet, c, record, field);
            }
            Q_Registro.next();
        }
    }
    check(book.save(caminho));
    exportMessage(MessageIcon::Information, QStringLiteral("Relatório exportado com sucesso"),
                  {MessageButton::Ok}, window_);
}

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
                      QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o "
                                     "OpenOffice.\r\nVerifique se algum destes softwares estão "
                                     "instalado!"),
                      QStringLiteral(".:: Advertência ::."), {MessageButton::Ok}, window_);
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
