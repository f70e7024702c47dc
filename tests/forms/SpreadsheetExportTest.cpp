/*
 * Exports query rows to real .xlsx files and reads them back to check cell types, values, sheets,
 * widths and the message boxes shown on the way. The rows live in a temp table that each test
 * fills and reads through one shared query. Message boxes take scripted answers and applications
 * are started through a fake, so a test runs without a user or an office suite. Two export methods
 * are compared: exportar_excel2 types cells by field and turns a failure into a message, while
 * exportar_excel guesses types from texts and lets a write error reach its caller.
 */
#include "LibraryFixture.h"
#include "ModalAnswers.h"
#include "RowsSpreadsheet.h"
#include "TempDir.h"
#include "XlsxReader.h"
#include "data/SqlDialect.h"
#include "dbe/Database.h"
#include "dbe/Query.h"
#include "forms/U_ExportarExcel.h"
#include "workbook/WorkbookError.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

using kavro::test::kNo;
using kavro::test::kOk;
using kavro::test::kYes;
using kavro::test::LibraryFixture;
using kavro::test::MessageBoxAnswers;
using kavro::test::TempDir;
using kavro::test::XlsxContents;

namespace {

// Compared whole with the box text, so the space before the line break counts as well as the
// accents.
const QString kDoneText = QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
const QString kFailedText = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
    "OpenOffice.");

// Notes which applications the export tried, failing the ones told to fail.
struct FakeOpener : SpreadsheetOpener {
    bool desktopFails = false;
    bool libreOfficeFails = false;
    QStringList tried;
    void openWithDesktopDefault(const QString& fileName) override {
        // Noted before the throw below, so a failed attempt counts too: with both flags set, tried
        // ends up with two entries.
        tried << QStringLiteral("desktop:") + fileName;
        if (desktopFails)
            throw std::runtime_error("no spreadsheet application");
    }
    void openWithLibreOffice(const QString& fileName) override {
        tried << QStringLiteral("soffice:") + fileName;
        if (libreOfficeFails)
            throw std::runtime_error("soffice missing");
    }
};

// Gives each test a fresh table, folder, opener and exporter. Members are destroyed in reverse
// order of declaration, so the query and the exporter go before the fixture that holds the
// connection.
class SpreadsheetExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A temp table is visible only on the connection that created it. Database1 takes over the
        // host's handle so that the query reads the same table the inserts go to.
        DataModule_Library->Database1->adopt(fixture.host().handle());
        fixture.host().execute(QStringLiteral(
            "create temp table export_rows (codigo text, valor numeric, quantidade integer, "
            "emissao date, nome text)"));
        exporter.setOpener(opener);
    }

    // The values are pasted into the statement as SQL text: the caller quotes texts and dates
    // itself and gives all five values in the table's column order.
    void addRow(const QString& values) {
        fixture.host().execute(QStringLiteral("insert into export_rows values (%1)").arg(values));
    }
    // Returns the fixture's one query, so a later call changes what an earlier reference reads. An
    // empty where leaves a blank line in the statement. Ordering by rowid keeps insertion order,
    // which the tests' row numbers rely on.
    dbe::Query& openRows(const QString& where = {}) {
        query.setSql(QStringList{QStringLiteral("select * from export_rows"), where,
                                 QStringLiteral("order by rowid")});
        query.open();
        return query;
    }
    XlsxContents read(const QString& path) {
        XlsxContents contents = XlsxContents::read(path);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one. After a failed read the test goes on with
        // what was read.
        EXPECT_TRUE(contents.error().isEmpty()) << contents.error().toStdString();
        return contents;
    }

    LibraryFixture fixture;
    TempDir dir;
    dbe::Query query{data::libraryAlias};
    // Shared with the exporter, so a test can set the failure flags and look at tried while the
    // exporter uses the same object.
    std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
    SpreadsheetExporter exporter;
};

TEST_F(SpreadsheetExportTest, RowsAreTypedByTheirFieldsUnderTheirNames) {
    addRow(QStringLiteral("'00123', 1234.5, 7, '2026-12-14', 'Ação'"));
    addRow(QStringLiteral("'9', null, null, null, null"));
    const QString path = dir.filePath(QStringLiteral("relatorio.xlsx"));
    // Must exist before the export starts, since the box appears during the call. No answers the
    // question whether to view the finished file.
    MessageBoxAnswers answers{{kNo}};
    exporter.exportar_excel2(openRows(), path);

    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(answers.shown()[0].text, kDoneText);
    EXPECT_EQ(answers.shown()[0].icon, QMessageBox::Question);
    EXPECT_TRUE(opener->tried.isEmpty()) << "No opens nothing";

    const XlsxContents file = read(path);
    EXPECT_EQ(file.sheetNames(),
              (QStringList{QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
    const QStringList header{QStringLiteral("codigo"), QStringLiteral("valor"),
                             QStringLiteral("quantidade"), QStringLiteral("emissao"),
                             QStringLiteral("nome")};
    for (int c = 0; c < header.size(); ++c) {
        EXPECT_EQ(file.cell(0, 0, c).type, QStringLiteral("s"));
        EXPECT_EQ(file.cell(0, 0, c).value.toString(), header[c]);
    }
    struct Expected {
        int row, column;
        const char* type;
        QString value;
    };
    // Row 0 is the header, so the first record is row 1. The type follows the field and not the
    // look of the value: '00123' sits in a text field and keeps its zeros, while 1234.5 becomes a
    // number.
    const Expected cells[] = {
        {1, 0, "s", QStringLiteral("00123")}, {1, 1, "n", QStringLiteral("1234.5")},
        {1, 2, "n", QStringLiteral("7")},     {1, 3, "d", QStringLiteral("2026-12-14T00:00:00")},
        {1, 4, "s", QStringLiteral("Ação")},  {2, 1, "n", QStringLiteral("0")}, // a null number
        {2, 2, "n", QStringLiteral("0")},
    };
    for (const Expected& e : cells) {
        EXPECT_EQ(file.cell(0, e.row, e.column).type, QLatin1String(e.type)) << e.row << e.column;
        EXPECT_EQ(file.cell(0, e.row, e.column).value.toString(), e.value) << e.row << e.column;
    }
    // A null date is the date-time 0: a zero shown in the date format.
    EXPECT_EQ(file.cell(0, 2, 3).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_TRUE(file.cell(0, 2, 4).type.isEmpty()) << "a null text is an empty text";
    // maxRow counts rows while cell() numbers them from 0: a header and two records give 3.
    EXPECT_EQ(file.maxRow(0), 3);
    EXPECT_EQ(file.maxRow(1), 1) << "the appended sheet is empty";
    // An empty sheet also reports a maxRow of 1, so the first cell is what shows that nothing was
    // written there.
    EXPECT_TRUE(file.cell(1, 0, 0).type.isEmpty());
}

// The export window and the runner write a query through one writer: the same header and the
// same typed cells, but for nulls (0 for the user, empty for the runner) and for a value that
// is no text in a text field (as shown, or as stored).
TEST_F(SpreadsheetExportTest, TheWindowAndTheRunnerWriteTheSameCellsButForNullsAndTexts) {
    addRow(QStringLiteral("'00123', 1234.5, 7, '2026-12-14', 'Ação'"));
    addRow(QStringLiteral("'9', null, null, null, null"));
    // misto follows the five table columns, so it is column 5. It holds the number 1234.5 for the
    // first record and the text 'texto' for the second, which gives a text field a value that is
    // no text.
    query.setSql(QStringList{
        QStringLiteral("select *, case when codigo = '9' then 'texto' else 1234.5 end as misto"),
        QStringLiteral("  from export_rows order by rowid")});
    query.open();
    const QString window = dir.filePath(QStringLiteral("janela.xlsx"));
    const QString runner = dir.filePath(QStringLiteral("runner.xlsx"));
    MessageBoxAnswers answers{{kNo}};
    exporter.exportar_excel2(query, window);
    // Uses the same open query the window export has just walked through, so the runner has to
    // start again at the first record. The row count of 3 checked below would expose a late start.
    runner::writeRowsSpreadsheet(query, runner);
    const XlsxContents shown = read(window);
    const XlsxContents stored = read(runner);

    // One cell where the two files may differ. An empty shownValue means that only the type is
    // compared, as for the null date. The null text in row 2, column 4 is not listed because both
    // writers leave that cell empty.
    struct Difference {
        int row, column;
        const char* shownType;
        QString shownValue;
    };
    const Difference differences[] = {
        {1, 5, "s", QStringLiteral("1.234,5")}, // the runner keeps the stored 1234.5
        {2, 1, "n", QStringLiteral("0")},       // null numbers and dates: empty for the runner
        {2, 2, "n", QStringLiteral("0")},
        {2, 3, "d", {}},
    };
    // These sizes are asserted because the loops below run over exactly 3 rows and 6 columns.
    ASSERT_EQ(shown.maxRow(0), 3);
    ASSERT_EQ(stored.maxRow(0), 3);
    ASSERT_EQ(shown.maxColumn(0), 6);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const kavro::test::XlsxCell a = shown.cell(0, row, column);
            const kavro::test::XlsxCell b = stored.cell(0, row, column);
            const auto differs = std::find_if(
                std::begin(differences), std::end(differences),
                [&](const Difference& d) { return d.row == row && d.column == column; });
            if (differs == std::end(differences)) {
                EXPECT_EQ(a.type, b.type);
                EXPECT_EQ(a.value, b.value);
                EXPECT_EQ(a.numberFormat, b.numberFormat);
                continue;
            }
            EXPECT_EQ(a.type, QLatin1String(differs->shownType));
            if (!differs->shownValue.isEmpty()) {
                EXPECT_EQ(a.value.toString(), differs->shownValue);
            }
            // Column 5 is the one difference not caused by a null: the window writes the displayed
            // 1.234,5 and the runner the stored 1234.5.
            if (differs->column == 5) {
                EXPECT_EQ(b.value.toString(), QStringLiteral("1234.5"));
            } else {
                EXPECT_TRUE(b.type.isEmpty()) << "a null is an empty cell for the runner";
            }
        }
    }
}

// A record whose fields are all empty texts still takes its row: the rows after it keep their
// places and the file is whole.
TEST_F(SpreadsheetExportTest, ARecordOfEmptyTextsKeepsItsRow) {
    addRow(QStringLiteral("'a', 1, 1, '2026-01-01', 'first'"));
    addRow(QStringLiteral("'', 2, 2, '2026-01-02', ''"));
    addRow(QStringLiteral("'c', 3, 3, '2026-01-03', 'third'"));
    // Leaves out the number and date columns, so the second record has nothing but empty texts and
    // yields no filled cell.
    query.setSql(QStringLiteral("select codigo, nome from export_rows order by rowid"));
    query.open();
    const QString window = dir.filePath(QStringLiteral("janela.xlsx"));
    const QString runner = dir.filePath(QStringLiteral("runner.xlsx"));
    MessageBoxAnswers answers{{kNo}};
    exporter.exportar_excel2(query, window);
    ASSERT_EQ(answers.shown().size(), 1);
    // A failed export also ends in a single box without throwing, so the text has to be checked,
    // not just the count.
    EXPECT_EQ(answers.shown()[0].text, kDoneText);
    runner::writeRowsSpreadsheet(query, runner);
    for (const QString& path : {window, runner}) {
        SCOPED_TRACE(path.toStdString());
        const XlsxContents file = read(path);
        // The header and three records, the blank one included. Were its row dropped, 'third'
        // would move up from row 3 to row 2.
        EXPECT_EQ(file.maxRow(0), 4);
        EXPECT_TRUE(file.cell(0, 2, 0).type.isEmpty());
        EXPECT_EQ(file.cell(0, 3, 1).value.toString(), QStringLiteral("third"));
    }
}

TEST_F(SpreadsheetExportTest, AQueryWithoutRecordsGivesTheHeaderOnly) {
    const QString path = dir.filePath(QStringLiteral("vazio.xlsx"));
    MessageBoxAnswers answers{{kNo}};
    exporter.exportar_excel2(openRows(), path);
    const XlsxContents file = read(path);
    EXPECT_EQ(file.maxRow(0), 1);
    EXPECT_EQ(file.maxColumn(0), 5);
    EXPECT_EQ(file.cell(0, 0, 4).value.toString(), QStringLiteral("nome"));
}

TEST_F(SpreadsheetExportTest, EveryExportThroughTheSameWindowWritesTheSameShapeOfFile) {
    addRow(QStringLiteral("'a', 1, 1, '2026-01-01', 'first'"));
    addRow(QStringLiteral("'b', 2, 2, '2026-01-02', 'first'"));
    addRow(QStringLiteral("'c', 3, 3, '2026-01-03', 'second'"));
    MessageBoxAnswers answers{{kNo, kNo}};
    const QString first = dir.filePath(QStringLiteral("1.xlsx"));
    const QString second = dir.filePath(QStringLiteral("2.xlsx"));
    exporter.exportar_excel2(openRows(), first);
    // One record matches, so the file should have 2 rows. Rows left over from the first export's
    // three records would raise that number.
    exporter.exportar_excel2(openRows(QStringLiteral("where nome = 'second'")), second);

    const XlsxContents file = read(second);
    EXPECT_EQ(file.maxRow(0), 2) << "only the second export's rows";
    EXPECT_EQ(file.cell(0, 1, 0).value.toString(), QStringLiteral("c"));
    EXPECT_EQ(file.sheetNames(), read(first).sheetNames()) << "no empty sheet piles up";
    EXPECT_EQ(exporter.XLS.fileName(), second);
}

TEST_F(SpreadsheetExportTest, AFileThatCannotBeWrittenEndsInTheMessageOnly) {
    addRow(QStringLiteral("'a', 1, 1, '2026-01-01', 'x'"));
    MessageBoxAnswers answers{{kOk}};
    const QString path = dir.filePath(QStringLiteral("missing/folder/x.xlsx"));
    // The parent folders do not exist, so writing fails. exportar_excel2 handles the error itself
    // and reports it in a box.
    EXPECT_NO_THROW(exporter.exportar_excel2(openRows(), path));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, kFailedText);
    EXPECT_EQ(answers.shown()[0].icon, QMessageBox::Information);
    EXPECT_FALSE(QFile::exists(path));

    query.close(); // a closed data set fails inside the export as well
    EXPECT_NO_THROW(exporter.exportar_excel2(query, dir.filePath(QStringLiteral("y.xlsx"))));
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[1].text, kFailedText);
}

TEST_F(SpreadsheetExportTest, OpeningTriesTheDesktopThenLibreOfficeThenWarns) {
    struct Case {
        bool desktopFails, libreOfficeFails;
        int attempts;
        bool warned;
    };
    // In the middle case the desktop attempt throws and LibreOffice succeeds: two attempts and no
    // warning. The warning needs both to fail.
    const Case cases[] = {
        {false, false, 1, false},
        {true, false, 2, false},
        {true, true, 2, true},
    };
    const QString path = dir.filePath(QStringLiteral("abrir.xlsx"));
    for (const Case& c : cases) {
        opener->desktopFails = c.desktopFails;
        opener->libreOfficeFails = c.libreOfficeFails;
        // The opener outlives each case, so earlier attempts would be counted again without this.
        // The answers are built anew in the loop for the same reason.
        opener->tried.clear();
        MessageBoxAnswers answers{{kYes, kOk}};
        exporter.exportar_excel2(openRows(), path);

        ASSERT_EQ(opener->tried.size(), c.attempts);
        EXPECT_EQ(opener->tried[0], QStringLiteral("desktop:") + path);
        if (c.attempts == 2) {
            EXPECT_EQ(opener->tried[1], QStringLiteral("soffice:") + path);
        }
        // The first box is the question about viewing the file. From the second case on the path
        // already exists, and the count of 1 shows that exportar_excel2 replaces a file without
        // asking.
        ASSERT_EQ(answers.shown().size(), c.warned ? 2 : 1);
        if (c.warned) {
            EXPECT_EQ(answers.shown()[1].caption, QStringLiteral(".:: Advertência ::."));
            EXPECT_EQ(answers.shown()[1].text,
                      QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o "
                                     "OpenOffice.\nVerifique se algum destes softwares estão "
                                     "instalado!"));
            EXPECT_EQ(answers.shown()[1].icon, QMessageBox::Warning);
            EXPECT_EQ(answers.shown()[1].buttons, QStringList{kOk});
        }
        EXPECT_TRUE(QFile::exists(path)) << "the written file stays";
    }
}

TEST_F(SpreadsheetExportTest, WritingLikeASpreadsheetApplicationGuessesTypesFromTexts) {
    addRow(QStringLiteral("'00123', null, 5, '2026-12-14', 'um texto bem comprido'"));
    addRow(QStringLiteral("'14/12/2026', 2.5, 6, null, 'b'"));
    const QString path = dir.filePath(QStringLiteral("excel.xlsx"));
    MessageBoxAnswers answers{{kOk}};
    // The file is new, so there is no question about replacing it and the single OK answers the
    // success message.
    exporter.exportar_excel(openRows(), path, 2);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QStringLiteral("Relatório exportado com sucesso"));

    const XlsxContents file = read(path);
    EXPECT_EQ(file.maxColumn(0), 2) << "NumeroTotalColunas 2 of 5: columns A and B only";
    EXPECT_EQ(file.cell(0, 0, 1).value.toString(), QStringLiteral("valor"));
    EXPECT_EQ(file.cell(0, 1, 0).type, QStringLiteral("n"));
    EXPECT_EQ(file.cell(0, 1, 0).value.toDouble(), 123.0) << "00123 becomes the number 123";
    EXPECT_TRUE(file.cell(0, 1, 1).type.isEmpty()) << "a null number is an empty text";
    // '14/12/2026' is read day first and becomes a date, although codigo is a text field.
    EXPECT_EQ(file.cell(0, 2, 0).type, QStringLiteral("d"));
    EXPECT_EQ(file.cell(0, 2, 0).value.toString(), QStringLiteral("2026-12-14T00:00:00"));
    EXPECT_EQ(file.cell(0, 2, 1).value.toDouble(), 2.5);
    // Widths grow for the header (length + 3) and for longer texts (length + 10).
    EXPECT_NEAR(file.columnWidth(0, 0), 10 + 10, 0.8);
    // Column A's width of 20 above comes from '14/12/2026': 10 characters plus 10, more than the 9
    // its header 'codigo' asks for.
    EXPECT_EQ(file.columnWidth(0, 1), 0) << "short texts keep the default width";
}

TEST_F(SpreadsheetExportTest, WritingLikeASpreadsheetApplicationAsksBeforeReplacing) {
    const QString path = dir.filePath(QStringLiteral("existente.xlsx"));
    // The file must be there beforehand to bring up the question. Its plain bytes later show
    // whether a refusal left it untouched.
    ASSERT_TRUE(kavro::test::writeFileBytes(path, "old contents"));
    {
        MessageBoxAnswers refuse{{kNo}};
        exporter.exportar_excel(openRows(), path, 0);
        ASSERT_EQ(refuse.shown().size(), 1) << "no message after No";
        EXPECT_EQ(refuse.shown()[0].text,
                  QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo "
                                 "existente?"));
        EXPECT_EQ(refuse.shown()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(kavro::test::fileBytes(path), QByteArray("old contents"));
    }
    // Yes allows the replacement and OK closes the success message, hence two boxes.
    MessageBoxAnswers accept{{kYes, kOk}};
    exporter.exportar_excel(openRows(), path, 0);
    EXPECT_EQ(accept.shown().size(), 2);
    const XlsxContents file = read(path);
    EXPECT_EQ(file.sheetNames(), QStringList{QStringLiteral("Sheet1")});
    // Unlike exportar_excel2, which writes the field names even for a query without records.
    EXPECT_TRUE(file.cell(0, 0, 0).type.isEmpty()) << "no records: not even the header";

    const QString unwritable = dir.filePath(QStringLiteral("missing/x.xlsx"));
    EXPECT_THROW(exporter.exportar_excel(openRows(), unwritable, 0), workbook::WorkbookError);
}

} // namespace
