// The formatted, row-by-row workbook: what reaches the target, what a failure leaves behind and
// the misuses it refuses.
#include "workbook/ReportWorkbook.h"

#include "TempDir.h"
#include "XlsxReader.h"
#include "workbook/CellReference.h"
#include "workbook/WorkbookError.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using workbook::CellStyle;
using workbook::ReportWorkbook;
using workbook::WorkbookError;

// Hidden names are listed too, so a leftover part file shows up even if its name starts with a
// dot; sorting by name makes the list comparable with a fixed QStringList.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden,
                                  QDir::Name);
}

// A failed ASSERT returns from this helper only; the calling test carries on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

// The marker text keeps a missing or unreadable file from comparing equal to an empty one.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A sheet of `rows` rows of numbers and a sum below them.
void fill(ReportWorkbook& book, int rows) {
    workbook::ReportSheet& sheet = book.addWorksheet(QStringLiteral("Dados"));
    CellStyle style;
    style.numberFormat = QStringLiteral("#,##0.00");
    double total = 0;
    for (int r = 0; r < rows; ++r) {
        sheet.setRow(r, 0, {1});
        for (int c = 0; c < 10; ++c) {
            sheet.writeNumber(r, c, r * 10 + c + 0.25, style);
            // Only column 0 goes into the sum, to match the formula below the rows. With 10 rows
            // it adds 0.25, 10.25 up to 90.25, which is 452.5.
            total += c == 0 ? r * 10 + 0.25 : 0;
        }
    }
    // Row indexes are 0-based and A1 names are 1-based, so index `rows` is the first row below the
    // data: 10 rows put SUM(A1:A10) into A11.
    sheet.writeFormula(rows, 0, QStringLiteral("SUM(A1:A%1)").arg(rows), total, style);
}

TEST(ReportWorkbookTest, RefusesTargetsItCannotReplaceSafely) {
    kavro::test::TempDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("pasta"));
    struct Case {
        QString target;
        const char* message;
    };
    for (const Case& c :
         {Case{dir.filePath(QStringLiteral("nao-existe/relatorio.xlsx")), "não existe"},
          Case{dir.filePath(QStringLiteral("pasta")), "não pode ser substituído"},
          Case{QStringLiteral("/dev/full"), "não pode ser substituído"},
          Case{QString(), "Não foi informado o nome do arquivo"}}) {
        SCOPED_TRACE(c.target.toStdString());
        try {
            // The constructor itself has to throw, since nothing is written or committed here.
            ReportWorkbook book(c.target);
            ADD_FAILURE() << "accepted";
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
        }
    }
    // The refusals left no part file beside or inside the folder, and the folder was not replaced.
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("pasta")});
    EXPECT_TRUE(entries(dir.filePath(QStringLiteral("pasta"))).isEmpty());
    struct stat device {};
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    // Renaming a finished file over the device would have left a regular file here.
    EXPECT_TRUE(S_ISCHR(device.st_mode));
}

TEST(ReportWorkbookTest, ReplacesTheTargetOnlyWhenComplete) {
    kavro::test::TempDir dir;
    const QString target = dir.filePath(QStringLiteral("relatorio.xlsx"));
    writeFile(target, "anterior");
    // A mode that a new file does not get under the usual umask of 022 (that would be 0644), so
    // the check after commit() shows that the old file's mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);

    {
        // Abandoned half-way: the old file stays, no part file is left.
        ReportWorkbook book(target);
        fill(book, 10);
    }
    EXPECT_EQ(readFile(target), QByteArray("anterior"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("relatorio.xlsx")});

    // This book stays alive during the checks below, so commit() and not the destructor has to put
    // the file in place.
    ReportWorkbook book(target);
    fill(book, 10);
    book.commit();
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("relatorio.xlsx")});
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0640u);

    const auto contents = kavro::test::XlsxContents::read(target);
    ASSERT_TRUE(contents.error().isEmpty()) << contents.error().toStdString();
    EXPECT_EQ(contents.sheetNames(), QStringList{QStringLiteral("Dados")});
    // Row 9, column 3 was written as 9 * 10 + 3 + 0.25.
    EXPECT_DOUBLE_EQ(contents.cell(0, 9, 3).value.toDouble(), 93.25);
    // The reader loads formulas as their text and not as their result, hence the leading equals
    // sign.
    EXPECT_EQ(contents.cell(0, 10, 0).value.toString(), QStringLiteral("=SUM(A1:A10)"));
    EXPECT_THROW(book.commit(), WorkbookError);
}

// A write that fails half-way (the process may not grow a file past 16 KiB, as on a full disk) is
// an error, and the file being replaced stays as it was.
TEST(ReportWorkbookTest, AFailedWriteIsAnErrorAndLeavesTheOldFile) {
    kavro::test::TempDir dir;
    const QString target = dir.filePath(QStringLiteral("relatorio.xlsx"));
    writeFile(target, "anterior");

    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit fails with
    // an error code instead, so this has to come before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = original;
    // Room for the file itself but not for the library's scratch copy of the sheet, whose
    // failed writes the library does not notice.
    small.rlim_cur = 16 * 1024;
    // Only the soft limit is lowered; the hard one stays, so the original value can be restored
    // without privileges.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    QString message;
    // The outcome is only recorded here and checked after the limit and the signal handler are
    // back, so that neither leaks into later tests.
    try {
        ReportWorkbook book(target);
        fill(book, 20000);
        book.commit();
    } catch (const WorkbookError& e) {
        failed = true;
        message = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível gravar")))
        << message.toStdString();
    EXPECT_EQ(readFile(target), QByteArray("anterior"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("relatorio.xlsx")});
}

TEST(ReportWorkbookTest, RefusesRowsOutOfOrderAndBadSheetNames) {
    kavro::test::TempDir dir;
    ReportWorkbook book(dir.filePath(QStringLiteral("relatorio.xlsx")));
    workbook::ReportSheet& sheet = book.addWorksheet(QStringLiteral("Um"));
    // Index 5 is the sixth row, so the next write, to index 4, goes backwards.
    sheet.writeText(5, 0, QStringLiteral("linha 6"), {});
    EXPECT_THROW(sheet.writeText(4, 0, QStringLiteral("linha 5"), {}), WorkbookError);
    // The first name differs from "Um" only in case, the second holds a slash, and the third has
    // 32 characters where a sheet name may have 31.
    for (const QString& name :
         {QStringLiteral("um"), QStringLiteral("a/b"), QString(32, QLatin1Char('x'))}) {
        SCOPED_TRACE(name.toStdString());
        try {
            book.addWorksheet(name);
            ADD_FAILURE() << "accepted";
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nome de planilha inválido")));
        }
    }
    // A finished sheet takes no more rows.
    book.addWorksheet(QStringLiteral("Dois"));
    // Row 6 would be in order after row 5, so the refusal can only come from the sheet being
    // finished.
    EXPECT_THROW(sheet.writeText(6, 0, QStringLiteral("tarde"), {}), WorkbookError);
}

TEST(ReportWorkbookTest, NamesCellsAndRanges) {
    struct Case {
        int row, column;
        const char* relative;
        const char* absolute;
    };
    // Column letters count in base 26 without a zero digit, so the cases sit where the length
    // changes: 25 is Z and 26 is AA, 701 (26 + 26 * 26 - 1) is ZZ and 702 is AAA.
    for (const Case& c :
         {Case{0, 0, "A1", "$A$1"}, Case{4, 25, "Z5", "$Z$5"}, Case{9, 26, "AA10", "$AA$10"},
          Case{0, 701, "ZZ1", "$ZZ$1"}, Case{0, 702, "AAA1", "$AAA$1"}}) {
        EXPECT_EQ(workbook::cellName(c.row, c.column), QString::fromLatin1(c.relative));
        EXPECT_EQ(workbook::cellName(c.row, c.column, true), QString::fromLatin1(c.absolute));
    }
    // The arguments are first row, first column, last row, last column: rows 4 to 9 of column 1
    // become B5:B10.
    EXPECT_EQ(workbook::rangeName(4, 1, 9, 1), QStringLiteral("B5:B10"));
}

} // namespace
