/*
 * Checks the in-memory workbook by saving it and reading the file back through openpyxl, so what
 * counts is the file and not the object's own state. The fixture gives each test a fresh folder, a
 * target path and a book that already has one sheet. Refused operations are turned into their
 * message and compared with the text for the matching libxlsxwriter error code. Cell writes take
 * column before row, while XlsxContents::cell takes row before column, so the two orders must not
 * be mixed up when adding cases.
 */
#include "workbook/Workbook.h"

#include "TempDir.h"
#include "WorkbookFailure.h"
#include "XlsxReader.h"

#include <QDir>
#include <QFile>
#include <base/MessageLanguage.h>
#include <functional>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using kavro::test::TempDir;
using kavro::test::workbookFailure;
using kavro::test::XlsxContents;
using workbook::Workbook;
using workbook::WorkbookError;

namespace {

// The user's text for a failure libxlsxwriter reports.
QString libraryText(lxw_error error) {
    // Expected texts come from the same mapping as the real ones, so the tests that use this do
    // not depend on the message language.
    return WorkbookError::fromLibrary(error).message();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WorkbookTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT cannot return from a function with a result. After a failed save
    // it therefore still tries to read, and the caller gets whatever that yields.
    XlsxContents saveAndRead() {
        const QString failure = workbookFailure([&] { book.save(path); });
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        XlsxContents contents = XlsxContents::read(path);
        EXPECT_TRUE(contents.error().isEmpty()) << contents.error().toStdString();
        return contents;
    }

    TempDir dir;
    // Built from `dir`, which must stay declared above it because members are initialised in
    // declaration order.
    QString path = dir.filePath(QStringLiteral("book.xlsx"));
    Workbook book;
};

TEST_F(WorkbookTest, CellsKeepTheirTypesInTheFile) {
    workbook::Worksheet& sheet = *book.worksheet(0);
    // Digits given as text must stay text, or the leading zeros would be lost.
    ASSERT_NO_THROW(sheet.writeText(0, 0, QStringLiteral("00123")));
    ASSERT_NO_THROW(sheet.writeText(1, 0, QStringLiteral("Relatório ção")));
    ASSERT_NO_THROW(sheet.writeFloat(0, 1, 1234.5));
    // The literal is 2^53 + 1; halved with truncation it is 2^52, which a double holds exactly, so
    // the value can survive a file that stores numbers as doubles.
    ASSERT_NO_THROW(sheet.writeInteger(1, 1, 9007199254740993LL / 2));
    // A date at midnight is expected to get the date-only format, and the next one, with a time of
    // day, the format with hours; both are checked below.
    ASSERT_NO_THROW(sheet.writeDateTime(0, 2, QDateTime(QDate(2026, 12, 14), QTime(0, 0))));
    ASSERT_NO_THROW(sheet.writeDateTime(1, 2, QDateTime(QDate(2026, 12, 14), QTime(13, 45, 30))));
    ASSERT_NO_THROW(sheet.writeDateTime(2, 2, QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
    ASSERT_NO_THROW(sheet.writeDateTime(3, 2, 0.0));
    // Column 0, row 5: nothing is written to row 4, so the file has to keep an empty row in
    // between.
    ASSERT_NO_THROW(sheet.writeText(0, 5, QStringLiteral("after a gap")));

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
        // Both sides are compared as text, so one check serves strings, numbers and dates.
        EXPECT_EQ(cell.value.toString(), e.value.toString()) << e.row << "," << e.column;
    }
    EXPECT_EQ(file.cell(0, 2, 0).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(file.cell(0, 2, 1).numberFormat, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    // The date-time 0 is a date-formatted zero, whatever a reader makes of day 0.
    EXPECT_EQ(file.cell(0, 2, 3).numberFormat, QStringLiteral("dd/mm/yyyy"));
    // The last row used has index 5, and the reader counts from 1.
    EXPECT_EQ(file.maxRow(0), 6);
}

TEST_F(WorkbookTest, WorksheetsAreAddedRenamedAndCleared) {
    ASSERT_NO_THROW(book.addWorksheet());
    ASSERT_NO_THROW(book.renameWorksheet(0, QStringLiteral("Relatório")));
    ASSERT_NO_THROW(book.addWorksheet()); // "Sheet2" is taken: the next free number
    ASSERT_NO_THROW(book.worksheet(0)->writeText(0, 0, QStringLiteral("old")));
    ASSERT_NO_THROW(book.worksheet(0)->setColumnWidth(0, 20));
    ASSERT_NO_THROW(book.worksheet(0)->ensureColumn(1));
    ASSERT_NO_THROW(book.worksheet(0)->ensureColumn(0)); // keeps the width set before
    // Clearing drops the cells but not the column widths: the saved file has no A1 any more, yet
    // column 0 is still about 20 wide.
    book.worksheet(0)->clear();
    ASSERT_NO_THROW(book.worksheet(0)->writeText(1, 1, QStringLiteral("new")));

    const XlsxContents file = saveAndRead();
    EXPECT_EQ(file.sheetNames(), (QStringList{QStringLiteral("Relatório"), QStringLiteral("Sheet2"),
                                              QStringLiteral("Sheet3")}));
    EXPECT_TRUE(file.cell(0, 0, 0).type.isEmpty()) << "cleared";
    EXPECT_EQ(file.cell(0, 1, 1).value.toString(), QStringLiteral("new"));
    // The tolerance leaves room for the cell padding that the file format counts into a stored
    // width.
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
        base::setMessageLanguage(c.language);
        EXPECT_TRUE(libraryText(LXW_ERROR_CREATING_XLSX_FILE)
                        .startsWith(QString::fromUtf8(c.creatingFile)));
        // None of the library's own (English) texts reaches the user, and every failure has one.
        for (int error = LXW_NO_ERROR + 1; error < LXW_MAX_ERRNO; ++error) {
            // Walking all codes between the two bounds makes a code without a text of its own fail
            // here, for instance after a library update adds one.
            const QString message = libraryText(lxw_error(error));
            EXPECT_FALSE(message.isEmpty()) << error;
            EXPECT_NE(message, QString::fromUtf8(lxw_strerror(lxw_error(error)))) << error;
        }
    }
    // The language outlives this test, so 1 is left set for the tests that run after it in the
    // same process.
    base::setMessageLanguage(1);
}

TEST_F(WorkbookTest, RejectedOperationsGiveTheLibrarysText) {
    ASSERT_NO_THROW(book.addWorksheet(QStringLiteral("Dados")));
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
    // Sheet names are compared without regard to case, so "dados" collides with "Dados"; 32
    // characters are one more than allowed.
    for (const Case& c : names) {
        EXPECT_EQ(workbookFailure([&] { book.renameWorksheet(0, c.name); }), libraryText(c.error))
            << c.name.toStdString();
    }
    // A sheet must not collide with itself when only the case of its name changes.
    EXPECT_NO_THROW(book.renameWorksheet(1, QStringLiteral("DADOS"))) << "its own name, other case";
    // 31 letters of two UTF-8 bytes each make 62 bytes, so this passes only if the limit counts
    // characters.
    EXPECT_NO_THROW(book.renameWorksheet(0, QString(31, QChar(0xE7))));

    workbook::Worksheet& sheet = *book.worksheet(0);
    // LXW_COL_MAX and LXW_ROW_MAX are counts, so used as 0-based indexes they are the first ones
    // outside the sheet. A cell holds at most 32767 characters, one fewer than the text here.
    const struct {
        const char* operation;
        std::function<void()> call;
        lxw_error error;
    } refused[] = {
        {"a column past the last", [&] { sheet.writeText(LXW_COL_MAX, 0, QStringLiteral("x")); },
         LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE},
        {"a row past the last", [&] { sheet.writeFloat(0, LXW_ROW_MAX, 1); },
         LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE},
        {"a text too long", [&] { sheet.writeText(0, 0, QString(32768, QLatin1Char('x'))); },
         LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED},
        {"no such worksheet", [&] { book.renameWorksheet(7, QStringLiteral("x")); },
         LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE},
    };
    for (const auto& r : refused)
        EXPECT_EQ(workbookFailure(r.call), libraryText(r.error)) << r.operation;
}

TEST_F(WorkbookTest, SavingReplacesAFileOnlyWhenTheNewOneIsWritten) {
    ASSERT_NO_THROW(book.worksheet(0)->writeText(0, 0, QStringLiteral("first")));
    ASSERT_NO_THROW(book.save(path));
    // The same book is changed and saved again, so save() must leave it usable and must overwrite
    // its own earlier file.
    ASSERT_NO_THROW(book.worksheet(0)->writeText(0, 0, QStringLiteral("second")));
    ASSERT_NO_THROW(book.save(path));
    EXPECT_EQ(XlsxContents::read(path).cell(0, 0, 0).value.toString(), QStringLiteral("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no part file is left behind";

    // Taken before the refused saves and compared after them, to show that none of them touched
    // the good file.
    const QByteArray before = fileBytes(path);
    const QString intoMissingFolder =
        workbookFailure([&] { book.save(dir.filePath(QStringLiteral("no/such/x.xlsx"))); });
    // Only the start is compared, as the message may go on with details after the library's text.
    EXPECT_TRUE(intoMissingFolder.startsWith(libraryText(LXW_ERROR_CREATING_XLSX_FILE)))
        << intoMissingFolder.toStdString();

    EXPECT_THROW(book.save(dir.path()), WorkbookError) << "a folder is not replaced";
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
    EXPECT_THROW(book.save(QString()), WorkbookError);
    EXPECT_EQ(fileBytes(path), before);
}

} // namespace
