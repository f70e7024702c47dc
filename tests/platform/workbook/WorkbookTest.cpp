#include "workbook/Workbook.h"

#include "TempDir.h"
#include "XlsxReader.h"

#include <QDir>
#include <QFile>
#include <dbe/Messages.h>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using kavro::test::TempDir;
using kavro::test::XlsxContents;
using workbook::Status;
using workbook::Workbook;

namespace {

// The user's text for a failure libxlsxwriter reports.
QString libraryText(lxw_error error) {
    return Status::fromLibrary(error).message();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WorkbookTest : public ::testing::Test {
protected:
    XlsxContents saveAndRead() {
        const Status saved = book.save(path);
        EXPECT_TRUE(saved.ok()) << saved.message().toStdString();
        XlsxContents contents = XlsxContents::read(path);
        EXPECT_TRUE(contents.error().isEmpty()) << contents.error().toStdString();
        return contents;
    }

    TempDir dir;
    QString path = dir.filePath(QStringLiteral("book.xlsx"));
    Workbook book;
};

TEST_F(WorkbookTest, CellsKeepTheirTypesInTheFile) {
    workbook::Worksheet& sheet = *book.worksheet(0);
    ASSERT_TRUE(sheet.writeText(0, 0, QStringLiteral("00123")));
    ASSERT_TRUE(sheet.writeText(1, 0, QStringLiteral("Relatório ção")));
    ASSERT_TRUE(sheet.writeFloat(0, 1, 1234.5));
    ASSERT_TRUE(sheet.writeInteger(1, 1, 9007199254740993LL / 2));
    ASSERT_TRUE(sheet.writeDateTime(0, 2, QDateTime(QDate(2026, 12, 14), QTime(0, 0))));
    ASSERT_TRUE(sheet.writeDateTime(1, 2, QDateTime(QDate(2026, 12, 14), QTime(13, 45, 30))));
    ASSERT_TRUE(sheet.writeDateTime(2, 2, QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
    ASSERT_TRUE(sheet.writeDateTime(3, 2, 0.0));
    ASSERT_TRUE(sheet.writeText(0, 5, QStringLiteral("after a gap")));

    const XlsxContents file = saveAndRead();
    EXPECT_EQ(file.sheetNames(), QStringList{QStringLiteral("Sheet1")});

    struct Expected {
        int row, column;
        const char* type;
        QVariant value;
    };
    const Expected cases[] = {
        {0, 0, "s", QStringLiteral("00123")},
        {0, 1, "s", QStringLiteral("Relatório ção")},
        {1, 0, "n", 1234.5},
        {1, 1, "n", double(9007199254740993LL / 2)},
        {2, 0, "d", QStringLiteral("2026-12-14T00:00:00")},
        {2, 1, "d", QStringLiteral("2026-12-14T13:45:30")},
        {2, 2, "d", QStringLiteral("1900-01-01T00:00:00")},
        {5, 0, "s", QStringLiteral("after a gap")},
    };
    for (const Expected& e : cases) {
        const kavro::test::XlsxCell cell = file.cell(0, e.row, e.column);
        EXPECT_EQ(cell.type, QLatin1String(e.type)) << e.row << "," << e.column;
        EXPECT_EQ(cell.value.toString(), e.value.toString()) << e.row << "," << e.column;
    }
    EXPECT_EQ(file.cell(0, 2, 0).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(file.cell(0, 2, 1).numberFormat, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    // The date-time 0 is a date-formatted zero, whatever a reader makes of day 0.
    EXPECT_EQ(file.cell(0, 2, 3).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(file.maxRow(0), 6);
}

TEST_F(WorkbookTest, WorksheetsAreAddedRenamedAndCleared) {
    ASSERT_TRUE(book.addWorksheet());
    ASSERT_TRUE(book.renameWorksheet(0, QStringLiteral("Relatório")));
    ASSERT_TRUE(book.addWorksheet()); // "Sheet2" is taken: the next free number
    ASSERT_TRUE(book.worksheet(0)->writeText(0, 0, QStringLiteral("old")));
    ASSERT_TRUE(book.worksheet(0)->setColumnWidth(0, 20));
    ASSERT_TRUE(book.worksheet(0)->ensureColumn(1));
    ASSERT_TRUE(book.worksheet(0)->ensureColumn(0)); // keeps the width set before
    book.worksheet(0)->clear();
    ASSERT_TRUE(book.worksheet(0)->writeText(1, 1, QStringLiteral("new")));

    const XlsxContents file = saveAndRead();
    EXPECT_EQ(file.sheetNames(), (QStringList{QStringLiteral("Relatório"), QStringLiteral("Sheet2"),
                                              QStringLiteral("Sheet3")}));
    EXPECT_TRUE(file.cell(0, 0, 0).type.isEmpty()) << "cleared";
    EXPECT_EQ(file.cell(0, 1, 1).value.toString(), QStringLiteral("new"));
    EXPECT_NEAR(file.columnWidth(0, 0), 20, 1);

    book.keepWorksheets(1);
    EXPECT_EQ(book.worksheetCount(), 1);
}

TEST(WorkbookMessageTest, FailuresAreToldInTheModulesLanguage) {
    struct Case {
        int language;
        const char* creatingFile;
    };
    const Case cases[] = {
        {1, "Erro ao criar o arquivo da planilha"},
        {2, "Error al crear el archivo de la planilla"},
        {3, "Error creating the spreadsheet file"},
    };
    for (const Case& c : cases) {
        dbe::setMessageLanguage(c.language);
        EXPECT_TRUE(Status::fromLibrary(LXW_ERROR_CREATING_XLSX_FILE)
                        .message()
                        .startsWith(QString::fromUtf8(c.creatingFile)));
        // None of the library's own (English) texts reaches the user, and every failure has one.
        for (int error = LXW_NO_ERROR + 1; error < LXW_MAX_ERRNO; ++error) {
            const QString message = Status::fromLibrary(error).message();
            EXPECT_FALSE(message.isEmpty()) << error;
            EXPECT_NE(message, QString::fromUtf8(lxw_strerror(lxw_error(error)))) << error;
        }
    }
    dbe::setMessageLanguage(1);
}

TEST_F(WorkbookTest, RejectedOperationsGiveTheLibrarysText) {
    ASSERT_TRUE(book.addWorksheet(QStringLiteral("Dados")));
    struct Case {
        QString name;
        lxw_error error;
    };
    const Case names[] = {
        {QStringLiteral("dados"), LXW_ERROR_SHEETNAME_ALREADY_USED},
        {QString(32, QLatin1Char('x')), LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED},
        {QStringLiteral("a/b"), LXW_ERROR_INVALID_SHEETNAME_CHARACTER},
        {QStringLiteral("[x]"), LXW_ERROR_INVALID_SHEETNAME_CHARACTER},
        {QStringLiteral("'x"), LXW_ERROR_SHEETNAME_START_END_APOSTROPHE},
    };
    for (const Case& c : names) {
        const Status status = book.renameWorksheet(0, c.name);
        EXPECT_FALSE(status.ok()) << c.name.toStdString();
        EXPECT_EQ(status.message(), libraryText(c.error)) << c.name.toStdString();
    }
    EXPECT_TRUE(book.renameWorksheet(1, QStringLiteral("DADOS"))) << "its own name, other case";
    EXPECT_TRUE(book.renameWorksheet(0, QString(31, QChar(0xE7))));

    workbook::Worksheet& sheet = *book.worksheet(0);
    EXPECT_EQ(sheet.writeText(LXW_COL_MAX, 0, QStringLiteral("x")).message(),
              libraryText(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE));
    EXPECT_EQ(sheet.writeFloat(0, LXW_ROW_MAX, 1).message(),
              libraryText(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE));
    EXPECT_EQ(sheet.writeText(0, 0, QString(32768, QLatin1Char('x'))).message(),
              libraryText(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED));
    EXPECT_EQ(book.renameWorksheet(7, QStringLiteral("x")).message(),
              libraryText(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE));
}

TEST_F(WorkbookTest, SavingReplacesAFileOnlyWhenTheNewOneIsWritten) {
    ASSERT_TRUE(book.worksheet(0)->writeText(0, 0, QStringLiteral("first")));
    ASSERT_TRUE(book.save(path));
    ASSERT_TRUE(book.worksheet(0)->writeText(0, 0, QStringLiteral("second")));
    ASSERT_TRUE(book.save(path));
    EXPECT_EQ(XlsxContents::read(path).cell(0, 0, 0).value.toString(), QStringLiteral("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no part file is left behind";

    const QByteArray before = fileBytes(path);
    const Status intoMissingFolder = book.save(dir.filePath(QStringLiteral("no/such/x.xlsx")));
    EXPECT_FALSE(intoMissingFolder.ok());
    EXPECT_TRUE(intoMissingFolder.message().startsWith(libraryText(LXW_ERROR_CREATING_XLSX_FILE)))
        << intoMissingFolder.message().toStdString();

    EXPECT_FALSE(book.save(dir.path()).ok()) << "a folder is not replaced";
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
    EXPECT_FALSE(book.save(QString()).ok());
    EXPECT_EQ(fileBytes(path), before);
}

} // namespace
