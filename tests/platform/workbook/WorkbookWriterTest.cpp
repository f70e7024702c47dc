/*
 * Exercises the writer that streams rows straight to a file, and the package check that tells a
 * whole file from a damaged one. Rows reach the writer either after open() and addWorksheet(), or
 * after Workbook::beginSave() has handed over the cells a book already holds; in both cases the
 * target appears only with close(). Rows of one sheet must not go backwards. The later tests
 * damage or rewrite a good package byte by byte and expect checkPackage() to accept only intact
 * ones whose row counts match.
 */
#include "workbook/WorkbookWriter.h"

#include "FileSizeLimit.h"
#include "TempDir.h"
#include "WorkbookFailure.h"
#include "XlsxReader.h"
#include "workbook/PackageCheck.h"
#include "workbook/Workbook.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using kavro::test::TempDir;
using kavro::test::workbookFailure;
using kavro::test::XlsxContents;
using workbook::Workbook;
using workbook::WorkbookError;
using workbook::WorkbookWriter;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QDir::System adds FIFOs and other special files, so nothing left in the folder escapes the
// comparison.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

class WorkbookWriterTest : public ::testing::Test {
protected:
    TempDir dir;
    // Needs `dir` to be constructed first, so the declaration order matters.
    QString path = dir.filePath(QStringLiteral("rows.xlsx"));
};

TEST_F(WorkbookWriterTest, RowsStreamedBelowTheHeldOnesLandInTheirSheet) {
    Workbook book;
    ASSERT_NO_THROW(book.renameWorksheet(0, QStringLiteral("Relatório")));
    ASSERT_NO_THROW(book.addWorksheet());
    // Column comes before row: "VALOR" and "DATA" both land in row 0, side by side.
    ASSERT_NO_THROW(book.worksheet(0)->writeText(0, 0, QStringLiteral("VALOR")));
    ASSERT_NO_THROW(book.worksheet(0)->writeText(1, 0, QStringLiteral("DATA")));
    ASSERT_NO_THROW(book.worksheet(0)->setColumnWidth(1, 14));

    WorkbookWriter out;
    // From here on rows go to `out`. The book's own cells take up row 0, so the streamed rows
    // start at 1.
    ASSERT_NO_THROW(book.beginSave(path, out));
    const int rows = 3000;
    for (int r = 1; r <= rows; ++r) {
        ASSERT_NO_THROW(out.writeFloat(0, 0, r, r * 0.5));
        // A whole number of days has no time part, which is why the date-only format is expected
        // below.
        ASSERT_NO_THROW(out.writeDateTime(0, 1, r, 46000 + r));
    }
    EXPECT_FALSE(QFile::exists(path)) << "the file appears only once complete";
    // Errors can still surface in close(), so its message is captured and shown if the test fails.
    const QString failure = workbookFailure([&] { out.close(); });
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    const XlsxContents file = XlsxContents::read(path);
    ASSERT_TRUE(file.error().isEmpty()) << file.error().toStdString();
    EXPECT_EQ(file.sheetNames(),
              (QStringList{QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
    // One heading row and 3000 streamed rows; the last one has index 3000 and holds 3000 * 0.5.
    EXPECT_EQ(file.maxRow(0), rows + 1);
    EXPECT_EQ(file.cell(0, 0, 1).value.toString(), QStringLiteral("DATA"));
    EXPECT_EQ(file.cell(0, rows, 0).value.toDouble(), rows * 0.5);
    EXPECT_EQ(file.cell(0, 1, 1).type, QStringLiteral("d"));
    EXPECT_EQ(file.cell(0, 1, 1).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_NEAR(file.columnWidth(0, 1), 14, 1);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("rows.xlsx")});
}

TEST_F(WorkbookWriterTest, ARowAboveTheLastOneWrittenIsRefused) {
    WorkbookWriter out;
    ASSERT_NO_THROW(out.open(path));
    ASSERT_NO_THROW(out.addWorksheet(QStringLiteral("A")));
    ASSERT_NO_THROW(out.addWorksheet(QStringLiteral("B")));
    ASSERT_NO_THROW(out.writeText(0, 3, 5, QStringLiteral("row 6")));
    // The order applies to rows only: within row 5, column 0 may follow column 3.
    EXPECT_NO_THROW(out.writeText(0, 0, 5, QStringLiteral("same row, earlier column")));
    // The last row is tracked for each sheet, so sheet 1 may start at row 0 although sheet 0 is
    // already at row 5.
    EXPECT_NO_THROW(out.writeText(1, 0, 0, QStringLiteral("another sheet starts at the top")));
    const QString earlier =
        workbookFailure([&] { out.writeText(0, 0, 4, QStringLiteral("row 5")); });
    EXPECT_TRUE(earlier.contains(QStringLiteral("in order"))) << earlier.toStdString();
    EXPECT_THROW(out.writeFloat(2, 0, 9, 1), WorkbookError) << "no such sheet";
    EXPECT_THROW(out.addWorksheet(QStringLiteral("a")), WorkbookError) << "a name in use";
    // The refused calls must not spoil the writer: it still closes and gives a readable file.
    ASSERT_NO_THROW(out.close());
    EXPECT_EQ(XlsxContents::read(path).cell(1, 0, 0).value.toString(),
              QStringLiteral("another sheet starts at the top"));
}

// The library writes no cell for an empty text; a row of nothing else is an empty row of a whole
// file, not a row the package check misses.
TEST_F(WorkbookWriterTest, ARowOfEmptyTextsIsAnEmptyRow) {
    WorkbookWriter out;
    ASSERT_NO_THROW(out.open(path));
    ASSERT_NO_THROW(out.addWorksheet(QStringLiteral("Relatório")));
    ASSERT_NO_THROW(out.writeText(0, 0, 0, QStringLiteral("first")));
    // Row 1 gets nothing but empty texts, in columns 0 and 1. The row after it has a real text, so
    // the file still counts 3 rows.
    ASSERT_NO_THROW(out.writeText(0, 0, 1, QString()));
    ASSERT_NO_THROW(out.writeText(0, 1, 1, QString()));
    ASSERT_NO_THROW(out.writeText(0, 1, 2, QStringLiteral("third")));
    const QString failure = workbookFailure([&] { out.close(); });
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const XlsxContents file = XlsxContents::read(path);
    EXPECT_EQ(file.maxRow(0), 3);
    EXPECT_TRUE(file.cell(0, 1, 0).type.isEmpty());
    EXPECT_EQ(file.cell(0, 2, 1).value.toString(), QStringLiteral("third"));
}

TEST_F(WorkbookWriterTest, AFailedWriteReportsAnErrorAndKeepsTheEarlierFile) {
    Workbook book;
    ASSERT_NO_THROW(book.worksheet(0)->writeText(0, 0, QStringLiteral("earlier")));
    ASSERT_NO_THROW(book.save(path));
    const QByteArray earlier = fileBytes(path);

    QString closed;
    {
        // Declared before the writer and so destroyed after it: the writer's clean-up still runs
        // while the limit object exists.
        const kavro::test::FileSizeLimit limit(16 * 1024);
        WorkbookWriter out;
        ASSERT_NO_THROW(out.open(path));
        ASSERT_NO_THROW(out.addWorksheet(QStringLiteral("Relatório")));
        // Texts that do not compress, so the file outgrows the limit.
        QRandomGenerator random(7);
        // 5000 random 64-bit numbers carry about 40,000 bytes of information, well over the 16,384
        // allowed however well they are packed. The writes themselves must not throw; the failure
        // is expected from close().
        for (int r = 0; r < 5000; ++r)
            ASSERT_NO_THROW(out.writeText(0, 0, r, QString::number(random.generate64(), 36)));
        closed = workbookFailure([&] { out.close(); });
    }
    EXPECT_FALSE(closed.isEmpty());
    // Read after the block, when the writer and the limit object are both gone.
    EXPECT_EQ(fileBytes(path), earlier);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("rows.xlsx")});
}

TEST_F(WorkbookWriterTest, ASavedWorkbookGoesThroughALinkAndNeverReplacesAFifo) {
    Workbook book;
    ASSERT_NO_THROW(book.worksheet(0)->writeText(0, 0, QStringLiteral("through the link")));
    QDir(dir.path()).mkdir(QStringLiteral("real"));
    const QString real = dir.filePath(QStringLiteral("real/book.xlsx"));
    // A relative link target is resolved from the link's own folder. The file it names does not
    // exist yet, so the first save has to create it through the link.
    ASSERT_EQ(::symlink("real/book.xlsx", QFile::encodeName(path).constData()), 0);
    ASSERT_NO_THROW(book.save(path));
    // Renaming a new file over `path` would have replaced the link itself.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(XlsxContents::read(real).cell(0, 0, 0).value.toString(),
              QStringLiteral("through the link"));

    const QString fifo = dir.filePath(QStringLiteral("pipe.xlsx"));
    // Opening a FIFO for writing normally blocks until a reader appears, so the refusal has to
    // come before any such open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString refused = workbookFailure([&] { book.save(fifo); });
    EXPECT_TRUE(refused.contains(QStringLiteral("FIFO"))) << refused.toStdString();
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

} // namespace

namespace {

// `package` (ending in a plain end record) with its end in the ZIP64 form a writer of large
// packages uses: the ZIP64 end record and its locator, then an end record whose count, size and
// offset say "see the ZIP64 record".
QByteArray withZip64End(const QByteArray& package) {
    // An end record without a comment is exactly 22 bytes long, hence the precondition above.
    const QByteArray end = package.right(22);
    // Writes the low byte first, as ZIP does: le(0x1234, 2) gives 34 12.
    const auto le = [](quint64 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xff));
        return out;
    };
    // The reverse of `le`: it starts at the highest byte, so 34 12 becomes 0x12 and then 0x1234.
    const auto field = [&](int at, int bytes) {
        quint64 value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | quint8(end[at + i]);
        return value;
    };
    const quint64 entries = field(10, 2);
    const quint64 directorySize = field(12, 4);
    const quint64 directoryOffset = field(16, 4);
    // The new record takes the place of the old end record; the locator has to point at this
    // offset.
    const quint64 zip64EndOffset = quint64(package.size() - 22);
    QByteArray out = package.left(package.size() - 22);
    // The record is 56 bytes long, and its size field leaves out the signature and itself: 56 - 4
    // - 8 = 44.
    out += le(0x06064b50, 4) + le(44, 8) + le(45, 2) + le(45, 2) + le(0, 4) + le(0, 4) +
           le(entries, 8) + le(entries, 8) + le(directorySize, 8) + le(directoryOffset, 8);
    out += le(0x07064b50, 4) + le(0, 4) + le(zip64EndOffset, 8) + le(1, 4);
    out += le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(0xffff, 2) + le(0xffff, 2) +
           le(0xffffffff, 4) + le(0xffffffff, 4) + le(0, 2);
    return out;
}

TEST(PackageCheckTest, OnlyAWholePackageWithTheRowsWrittenPasses) {
    TempDir dir;
    const QString good = dir.filePath(QStringLiteral("good.xlsx"));
    Workbook book;
    // Fills rows 0 to 49 of the first sheet; the second stays empty, so the matching counts are 50
    // and 0.
    for (int r = 0; r < 50; ++r)
        ASSERT_NO_THROW(book.worksheet(0)->writeInteger(0, r, r));
    ASSERT_NO_THROW(book.addWorksheet());
    ASSERT_NO_THROW(book.save(good));
    const QByteArray bytes = fileBytes(good);

    // The file is closed when the lambda returns, so its bytes are on disk before the check opens
    // it.
    const auto variant = [&](const QString& name, const QByteArray& contents) {
        const QString file = dir.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
        return file;
    };
    // Flipping bits keeps the size and the directory intact, so the damage shows only when the
    // part's data is checked.
    QByteArray flipped = bytes;
    flipped[100] = char(flipped[100] ^ 0x5a); // inside the first part's compressed data
    // A comment after the end record: the record is no longer the file's last 22 bytes.
    QByteArray commented = bytes + QByteArray("gravado pelo teste");
    // The last two bytes of the end record give the comment's length, low byte first; the text has
    // 18 characters.
    commented[bytes.size() - 2] = char(18);
    commented[bytes.size() - 1] = char(0);
    const QByteArray zip64 = withZip64End(bytes);
    QByteArray zip64Flipped = zip64;
    zip64Flipped[100] = char(zip64Flipped[100] ^ 0x5a);
    const struct {
        QString file;
        // One count for each sheet, in order, so a third entry claims a sheet that the package
        // does not have.
        std::vector<long long> rows;
        bool whole;
    } cases[] = {
        {good, {50, 0}, true},
        {good, {49, 0}, false},
        {good, {50, 0, 0}, false},
        {variant(QStringLiteral("cut.xlsx"), bytes.left(bytes.size() - 30)), {50, 0}, false},
        {variant(QStringLiteral("flipped.xlsx"), flipped), {50, 0}, false},
        {variant(QStringLiteral("text.xlsx"), QByteArray("not a package")), {50, 0}, false},
        {variant(QStringLiteral("commented.xlsx"), commented), {50, 0}, true},
        {variant(QStringLiteral("zip64.xlsx"), zip64), {50, 0}, true},
        {variant(QStringLiteral("zip64-rows.xlsx"), zip64), {49, 0}, false},
        {variant(QStringLiteral("zip64-flipped.xlsx"), zip64Flipped), {50, 0}, false},
        {variant(QStringLiteral("zip64-cut.xlsx"), zip64.left(zip64.size() - 30)), {50, 0}, false},
    };
    for (const auto& c : cases) {
        const QString failure = workbookFailure([&] { workbook::checkPackage(c.file, c.rows); });
        // Compares both ways: a damaged file that passes fails the test, as does a whole one that
        // is refused.
        EXPECT_EQ(failure.isEmpty(), c.whole)
            << c.file.toStdString() << " " << c.rows.size() << ": " << failure.toStdString();
    }
}

} // namespace
