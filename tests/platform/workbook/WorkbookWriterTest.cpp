#include "workbook/WorkbookWriter.h"

#include "FileSizeLimit.h"
#include "TempDir.h"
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
using kavro::test::XlsxContents;
using workbook::Status;
using workbook::Workbook;
using workbook::WorkbookWriter;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

class WorkbookWriterTest : public ::testing::Test {
protected:
    TempDir dir;
    QString path = dir.filePath(QStringLiteral("rows.xlsx"));
};

TEST_F(WorkbookWriterTest, RowsStreamedBelowTheHeldOnesLandInTheirSheet) {
    Workbook book;
    ASSERT_TRUE(book.renameWorksheet(0, QStringLiteral("Relatório")));
    ASSERT_TRUE(book.addWorksheet());
    ASSERT_TRUE(book.worksheet(0)->writeText(0, 0, QStringLiteral("VALOR")));
    ASSERT_TRUE(book.worksheet(0)->writeText(1, 0, QStringLiteral("DATA")));
    ASSERT_TRUE(book.worksheet(0)->setColumnWidth(1, 14));

    WorkbookWriter out;
    ASSERT_TRUE(book.beginSave(path, out));
    const int rows = 3000;
    for (int r = 1; r <= rows; ++r) {
        ASSERT_TRUE(out.writeFloat(0, 0, r, r * 0.5));
        ASSERT_TRUE(out.writeDateTime(0, 1, r, 46000 + r));
    }
    EXPECT_FALSE(QFile::exists(path)) << "the file appears only once complete";
    const Status closed = out.close();
    ASSERT_TRUE(closed.ok()) << closed.message().toStdString();

    const XlsxContents file = XlsxContents::read(path);
    ASSERT_TRUE(file.error().isEmpty()) << file.error().toStdString();
    EXPECT_EQ(file.sheetNames(),
              (QStringList{QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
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
    ASSERT_TRUE(out.open(path));
    ASSERT_TRUE(out.addWorksheet(QStringLiteral("A")));
    ASSERT_TRUE(out.addWorksheet(QStringLiteral("B")));
    ASSERT_TRUE(out.writeText(0, 3, 5, QStringLiteral("row 6")));
    EXPECT_TRUE(out.writeText(0, 0, 5, QStringLiteral("same row, earlier column")));
    EXPECT_TRUE(out.writeText(1, 0, 0, QStringLiteral("another sheet starts at the top")));
    const Status earlier = out.writeText(0, 0, 4, QStringLiteral("row 5"));
    EXPECT_FALSE(earlier.ok());
    EXPECT_TRUE(earlier.message().contains(QStringLiteral("in order")))
        << earlier.message().toStdString();
    EXPECT_FALSE(out.writeFloat(2, 0, 9, 1).ok()) << "no such sheet";
    EXPECT_FALSE(out.addWorksheet(QStringLiteral("a")).ok()) << "a name in use";
    ASSERT_TRUE(out.close());
    EXPECT_EQ(XlsxContents::read(path).cell(1, 0, 0).value.toString(),
              QStringLiteral("another sheet starts at the top"));
}

TEST_F(WorkbookWriterTest, AFailedWriteReportsAnErrorAndKeepsTheEarlierFile) {
    Workbook book;
    ASSERT_TRUE(book.worksheet(0)->writeText(0, 0, QStringLiteral("earlier")));
    ASSERT_TRUE(book.save(path));
    const QByteArray earlier = fileBytes(path);

    Status closed;
    {
        const kavro::test::FileSizeLimit limit(16 * 1024);
        WorkbookWriter out;
        ASSERT_TRUE(out.open(path));
        ASSERT_TRUE(out.addWorksheet(QStringLiteral("Relatório")));
        // Texts that do not compress, so the file outgrows the limit.
        QRandomGenerator random(7);
        for (int r = 0; r < 5000; ++r)
            ASSERT_TRUE(out.writeText(0, 0, r, QString::number(random.generate64(), 36)));
        closed = out.close();
    }
    EXPECT_FALSE(closed.ok());
    EXPECT_EQ(fileBytes(path), earlier);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("rows.xlsx")});
}

TEST_F(WorkbookWriterTest, ASavedWorkbookGoesThroughALinkAndNeverReplacesAFifo) {
    Workbook book;
    ASSERT_TRUE(book.worksheet(0)->writeText(0, 0, QStringLiteral("through the link")));
    QDir(dir.path()).mkdir(QStringLiteral("real"));
    const QString real = dir.filePath(QStringLiteral("real/book.xlsx"));
    ASSERT_EQ(::symlink("real/book.xlsx", QFile::encodeName(path).constData()), 0);
    ASSERT_TRUE(book.save(path));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(XlsxContents::read(real).cell(0, 0, 0).value.toString(),
              QStringLiteral("through the link"));

    const QString fifo = dir.filePath(QStringLiteral("pipe.xlsx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Status refused = book.save(fifo);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(QStringLiteral("FIFO")))
        << refused.message().toStdString();
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

} // namespace

namespace {

TEST(PackageCheckTest, OnlyAWholePackageWithTheRowsWrittenPasses) {
    TempDir dir;
    const QString good = dir.filePath(QStringLiteral("good.xlsx"));
    Workbook book;
    for (int r = 0; r < 50; ++r)
        ASSERT_TRUE(book.worksheet(0)->writeInteger(0, r, r));
    ASSERT_TRUE(book.addWorksheet());
    ASSERT_TRUE(book.save(good));
    const QByteArray bytes = fileBytes(good);

    const auto variant = [&](const QString& name, const QByteArray& contents) {
        const QString file = dir.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
        return file;
    };
    QByteArray flipped = bytes;
    flipped[100] = char(flipped[100] ^ 0x5a); // inside the first part's compressed data
    const struct {
        QString file;
        std::vector<long long> rows;
        bool whole;
    } cases[] = {
        {good, {50, 0}, true},
        {good, {49, 0}, false},
        {good, {50, 0, 0}, false},
        {variant(QStringLiteral("cut.xlsx"), bytes.left(bytes.size() - 30)), {50, 0}, false},
        {variant(QStringLiteral("flipped.xlsx"), flipped), {50, 0}, false},
        {variant(QStringLiteral("text.xlsx"), QByteArray("not a package")), {50, 0}, false},
    };
    for (const auto& c : cases) {
        const Status status = workbook::checkPackage(c.file, c.rows);
        EXPECT_EQ(status.ok(), c.whole) << c.file.toStdString() << " " << c.rows.size() << ": "
                                        << status.message().toStdString();
    }
}

} // namespace
