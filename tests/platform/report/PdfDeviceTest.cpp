/*
 * Prints the sample report to a PDF file under awkward conditions and checks what is left on disk.
 * It covers a write that fails halfway, targets that are not regular files, and a target that is a
 * symbolic link. The tests go through printTo, which turns a report error into its message so that
 * success is an empty string.
 */
#include "FileSizeLimit.h"
#include "SampleReport.h"
#include "TempDir.h"
#include "report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {
namespace {

class PdfDeviceTest : public ::testing::Test {
protected:
    // Prints the sample report into `path`; the error's text, or empty when it succeeded.
    QString printTo(const QString& path) {
        Report& r = sample.report();
        r.setDeviceType(QStringLiteral("PDFFile"));
        r.setOutputFileName(path);
        r.setShowPrintDialog(false);
        try {
            // A print that returns false without throwing is recorded as a test failure, since the
            // empty result would otherwise look like success.
            EXPECT_TRUE(r.print());
        } catch (const ReportError& e) {
            return e.message();
        }
        return {};
    }

    // Hidden and system entries are listed too, so a temporary file left behind is seen whatever
    // its name.
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    kavro::test::TempDir dir;
    sample::SalesReport sample;
    // Built from dir, so it must be declared after it: members are initialised in order of
    // declaration.
    QString target = dir.filePath(QStringLiteral("vendas.pdf"));
};

TEST_F(PdfDeviceTest, AFailedWriteIsAnErrorAndTheEarlierFileStays) {
    ASSERT_EQ(printTo(target), QString());
    const QByteArray good = kavro::test::fileBytes(target);
    ASSERT_TRUE(good.endsWith("%%EOF\n")) << good.right(20).toStdString();

    QString failure;
    {
        // The limit of 16384 bytes holds for this block only, so the reads and checks afterwards
        // run without it.
        const kavro::test::FileSizeLimit limit(16 * 1024);
        failure = printTo(target);
    }
    EXPECT_TRUE(failure.contains(QStringLiteral("tamanho máximo"))) << failure.toStdString();
    EXPECT_EQ(kavro::test::fileBytes(target), good);
    // The earlier file must be the only entry, so the failed attempt may leave no partial file
    // beside it.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vendas.pdf")});
}

TEST_F(PdfDeviceTest, TargetsThatAreNoRegularFileAreRefusedBeforeTheRun) {
    const QString fifo = dir.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {QStringLiteral("/dev/full"), QStringLiteral("dispositivo")},
        {fifo, QStringLiteral("FIFO")},
        {dir.path(), QStringLiteral("pasta")},
    };
    for (const auto& c : cases) {
        const QString failure = printTo(c.path);
        EXPECT_TRUE(failure.contains(c.expected))
            << c.path.toStdString() << ": " << failure.toStdString();
    }
    // No earlier print succeeded on this fixture, so any page set here would come from one of the
    // refused targets.
    EXPECT_EQ(sample.report().pages(), nullptr) << "the report ran before the target was checked";
}

TEST_F(PdfDeviceTest, ALinkedTargetIsReplacedThroughItsLink) {
    QDir(dir.path()).mkdir(QStringLiteral("arquivo"));
    const QString real = dir.filePath(QStringLiteral("arquivo/vendas.pdf"));
    ASSERT_TRUE(kavro::test::writeFileBytes(real, "old"));
    // The link's text is relative and is resolved from the folder that holds the link, not from
    // the working directory.
    ASSERT_EQ(::symlink("arquivo/vendas.pdf", QFile::encodeName(target).constData()), 0);

    ASSERT_EQ(printTo(target), QString());

    // The link itself must survive while the file it points to gets the new content.
    EXPECT_TRUE(QFileInfo(target).isSymLink());
    EXPECT_TRUE(kavro::test::fileBytes(real).startsWith("%PDF-"));
}

} // namespace
} // namespace report
