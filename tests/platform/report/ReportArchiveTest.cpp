/*
 * Saves generated pages to an archive, loads them again and checks that they are unchanged, then
 * covers the ways this can fail. Broken bytes, oversized pictures, special files and unwritable
 * targets must each give a clear report error. Further tests reach the archive through the
 * report's print call, directly or by operating the print dialog from a timer. The last test
 * checks which folder is proposed for output files and that it is created when missing.
 */
#include "report/ReportArchive.h"

#include "ArchiveWithPictures.h"
#include "SamePages.h"
#include "SampleReport.h"
#include "TempDir.h"
#include "report/PageRenderer.h"
#include "report/ReportError.h"
#include "reportview/PrintSetupDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {
namespace {

// Writes to memory, so the tests can cut or change single bytes without touching a file.
QByteArray archiveBytes(const PageSet& pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ReportArchive::write(pages, buffer);
    return bytes;
}

// The buffer lives only during the call, so the pages returned must not depend on it afterwards.
std::shared_ptr<PageSet> readBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReportArchive::read(buffer);
}

// Gives the text of the report error, or "<read>" when the bytes load. Exceptions of other types
// are not caught, so they fail the calling test.
QString messageOf(const QByteArray& bytes) {
    try {
        readBytes(bytes);
    } catch (const ReportError& error) {
        return error.message();
    }
    return QStringLiteral("<read>");
}

class ReportArchiveTest : public ::testing::Test {
protected:
    kavro::test::TempDir dir;
    sample::SalesReport sample{{2, 2, 30}};
};

TEST_F(ReportArchiveTest, SavedPagesReopenAsTheyWere) {
    const auto pages = sample.report().generate();
    ASSERT_GT(pages->pageCount(), 1);
    const QString file = dir.filePath("vendas.raf");

    ReportArchive::save(*pages, file);
    const auto reopened = ReportArchive::load(file);

    report::test::expectSamePages(*pages, *reopened);
    // Compares the drawn pages as well, which catches differences that show only in the output.
    for (int p = 0; p < pages->pageCount(); ++p)
        EXPECT_EQ(renderPageImage(*reopened, p, 4), renderPageImage(*pages, p, 4)) << p;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"vendas.raf"})
        << "no temporary file left";
}

TEST_F(ReportArchiveTest, SavingOverAnEarlierArchiveReplacesIt) {
    const QString file = dir.filePath("vendas.raf");
    ReportArchive::save(*sample.report().generate(), file);
    // The replacement is meant to be shorter than the first archive, so leftovers of the longer
    // one would be noticed.
    sample::SalesReport smaller{{1, 1, 3}};
    const auto fewer = smaller.report().generate();

    ReportArchive::save(*fewer, file);

    report::test::expectSamePages(*fewer, *ReportArchive::load(file));
}

TEST_F(ReportArchiveTest, ArchivesThatCannotBeReadAreRefusedClearly) {
    const QByteArray good = archiveBytes(*sample.report().generate());
    QByteArray newer = good;
    // Changes the lowest byte of the version at offset 8, which turns the number into 2; the
    // expected message names that version.
    newer[8] = 2; // version, little-endian
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // The cuts fall right behind the header, halfway through, and one byte before the end. The
    // oversized name keeps the first 12 bytes and adds a length that, read low byte first, is
    // 2,147,483,647. It must be refused as damage although no such amount of data follows.
    const Case cases[] = {
        {"empty", QByteArray(), "não é um arquivo de relatório"},
        {"a PDF", QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj"),
         "não é um arquivo de relatório"},
        {"newer version", newer, "versão 2"},
        {"cut after the header", good.left(14), "danificado"},
        {"cut in the middle", good.left(good.size() / 2), "danificado"},
        {"trailer missing", good.left(good.size() - 1), "danificado"},
        {"a name longer than the file", good.left(12) + QByteArray("\xff\xff\xff\x7f", 4),
         "danificado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(messageOf(c.bytes).contains(QString::fromUtf8(c.says)))
            << messageOf(c.bytes).toStdString();
    }
    // The unchanged bytes must load, which shows that the refusals above come from the changes
    // made to them.
    EXPECT_EQ(messageOf(good), QStringLiteral("<read>"));
}

TEST_F(ReportArchiveTest, PicturesTooLargeToDecodeAreRefusedBeforeDecoding) {
    // 8192 × 8192 pixels in a few dozen kilobytes: a quarter of a gigabyte once decoded.
    const QByteArray bomb = test::blackPng(8192, 8192);
    // Keeps the file itself under 1 MB, so the refusal has to come from the picture's dimensions
    // and not from the size of the archive.
    ASSERT_LT(bomb.size(), 1024 * 1024);
    const QString tooLarge = messageOf(test::archiveWithPictures({bomb}));
    EXPECT_TRUE(tooLarge.contains(QStringLiteral("imagem grande demais (8192 × 8192 pixels)")))
        << tooLarge.toStdString();
    EXPECT_TRUE(tooLarge.contains(QStringLiteral("64 MB por imagem"))) << tooLarge.toStdString();

    // Pictures each within the limit that together pass the total: the last is refused.
    QList<QByteArray> distinct;
    // At four bytes per pixel, 4096 × 4096 takes exactly 64 MB, the limit for one picture. Each
    // further picture is one row shorter, which makes all five distinct, so none is counted as a
    // repeat. Together they need almost 320 MB.
    for (int i = 0; i < 5; ++i)
        distinct.append(test::blackPng(4096, 4096 - i));
    const QString tooMany = messageOf(test::archiveWithPictures(distinct));
    EXPECT_TRUE(tooMany.contains(QStringLiteral("passam do limite de 256 MB no total")))
        << tooMany.toStdString();
    // The remaining four need 256 MB less 96 KB (six missing rows of 16 KB) and so fit just below
    // the total.
    distinct.removeLast();
    EXPECT_EQ(messageOf(test::archiveWithPictures(distinct)), QStringLiteral("<read>"));

    // One picture on every page, as a logo is, counts once.
    const QByteArray logo = test::blackPng(4096, 4096);
    // Counted one by one, these fifty would need 3200 MB and be refused.
    const auto pages = readBytes(test::archiveWithPictures(QList<QByteArray>(50, logo)));
    ASSERT_EQ(pages->page(0).items.size(), 50u);
    EXPECT_EQ(pages->page(0).items.back().image.size(), QSize(4096, 4096));
    // A header that is not a picture's is damage.
    EXPECT_TRUE(messageOf(test::archiveWithPictures({QByteArray("\x89PNG\r\n\x1a\nlixo", 12)}))
                    .contains(QStringLiteral("danificado")));
}

TEST_F(ReportArchiveTest, OnlyARegularFileIsOpenedAndNothingWaits) {
    const QString fifo = dir.filePath("fila.raf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(dir.path()).mkdir("pasta.raf");
    // Both ends stay open until the test is over. With a writer still present, a read from the
    // pipe would wait instead of reporting the end of the data.
    int pipeEnds[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Reaches the unnamed pipe through a path, so it passes through the same loading code as an
    // ordinary file name.
    const QString pipeName = QStringLiteral("/proc/self/fd/%1").arg(pipeEnds[0]);

    struct Case {
        QString path;
        const char* says;
    };
    const Case cases[] = {
        {fifo, "é um FIFO ou pipe"},
        {pipeName, "é um FIFO ou pipe"},
        {dir.filePath("pasta.raf"), "o caminho é uma pasta"},
        {QStringLiteral("/dev/null"), "é um dispositivo"},
        {dir.filePath("nada.raf"), "o arquivo não existe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Loads on a second thread, because opening a FIFO for reading can wait forever for a
        // writer, and the test has to notice that. The lambda captures by reference, so it must
        // finish before this round of the loop ends; the get below sees to that.
        auto opening = std::async(std::launch::async, [&] {
            try {
                ReportArchive::load(c.path);
            } catch (const ReportError& error) {
                return error.message();
            }
            return QStringLiteral("<read>");
        });
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the open is blocked";
            // A writer frees the blocked open, so the test can end.
            const int writer = ::open(QFile::encodeName(c.path).constData(), O_WRONLY | O_NONBLOCK);
            // Opening a FIFO for writing without blocking fails when nobody is reading, so there
            // may be nothing to close.
            if (writer >= 0)
                ::close(writer);
        }
        // Waits for the thread to finish; an exception it did not catch is thrown again here.
        const QString message = opening.get();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível abrir o arquivo de "
                                                      "relatório")))
            << message.toStdString();
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST_F(ReportArchiveTest, AnArchiveThatCannotBeWrittenIsAnErrorAndLeavesNoFile) {
    const auto pages = sample.report().generate();
    // The parent folder does not exist, and saving must not create it or the file.
    const QString intoMissingFolder = dir.filePath("falta/vendas.raf");
    EXPECT_THROW(ReportArchive::save(*pages, intoMissingFolder), ReportError);
    EXPECT_FALSE(QFileInfo::exists(intoMissingFolder));
    // A folder where the file should go is not overwritten.
    QDir(dir.path()).mkdir("pasta.raf");
    EXPECT_THROW(ReportArchive::save(*pages, dir.filePath("pasta.raf")), ReportError);
    // The folder must still be a folder after the refused save.
    EXPECT_TRUE(QFileInfo(dir.filePath("pasta.raf")).isDir());
    EXPECT_THROW(ReportArchive::load(dir.filePath("nada.raf")), ReportError);
}

TEST_F(ReportArchiveTest, TheArchiveDeviceSavesTheGeneratedPages) {
    const QString file = dir.filePath("saida.raf");
    sample.report().setDeviceType(kDeviceArchiveFile);
    sample.report().setOutputFileName(file);
    sample.report().setShowPrintDialog(false);

    // With the dialog turned off, print goes straight to the chosen device and file.
    ASSERT_TRUE(sample.report().print());

    // The pages the report still holds after printing are the reference for what was written.
    report::test::expectSamePages(*sample.report().pages(), *ReportArchive::load(file));
}

// The file box of the print dialog that report.print() shows, read and then cancelled.
QString proposedPdfFile(Report& report) {
    QString proposed = QStringLiteral("<no dialog>");
    QTimer poll;
    int ticks = 0;
    // print() does not return while its dialog is open, so this timer, fired by the dialog's own
    // event loop, is what reads and closes it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<PrintSetupDialog*>(modal)) {
            auto* file = dialog->findChild<QLineEdit*>("filename");
            // Converts back to forward slashes so the result can be compared with Qt paths. An
            // empty string means that the field was not found.
            proposed = file ? QDir::fromNativeSeparators(file->text()) : QString();
            // Cancelling makes print() return false, which is what the check below expects.
            dialog->reject();
        } else if (modal && ++ticks > 150) {
            static_cast<QDialog*>(modal)->reject(); // not the dialog expected
        }
    });
    // Has to start before print(), which blocks until the dialog is closed.
    poll.start(20);
    report.setDeviceType(kDevicePrinter);
    EXPECT_FALSE(report.print()) << "cancelled";
    return proposed;
}

TEST_F(ReportArchiveTest, ThePrintDialogProposesReportPdfInTheDocumentsFolder) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_FALSE(documents.isEmpty());

    const QFileInfo proposed(proposedPdfFile(sample.report()));

    EXPECT_EQ(proposed.fileName(), QStringLiteral("Report.pdf"));
    EXPECT_EQ(QDir::cleanPath(proposed.absolutePath()), QDir::cleanPath(documents));
    // A file the user chose before is what the dialog shows next time.
    const QString chosen = dir.filePath("escolhido.pdf");
    sample.report().printer().setOutputFileName(chosen);
    // The second call gets its own timer and dialog, and must show the file set on the printer
    // rather than the default.
    EXPECT_EQ(proposedPdfFile(sample.report()), chosen);
}

TEST_F(ReportArchiveTest, ThePrintDialogCanSendThePagesToAnArchive) {
    const QString file = dir.filePath("impressas.raf");
    sample.report().setDeviceType(kDevicePrinter);
    QString proposed;
    bool printerPartOff = false;
    QTimer poll;
    int ticks = 0;
    // Runs inside the dialog's event loop: finds the fields, notes what they propose, fills in the
    // archive name and confirms. Results are left in the captured variables, which are checked
    // once print() has returned.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<PrintSetupDialog*>(modal);
        if (!dialog) {
            if (modal && ++ticks > 150)
                static_cast<QDialog*>(modal)->reject(); // not the dialog expected
            return;
        }
        auto* archive = dialog->findChild<QGroupBox*>("archiveOutput");
        auto* name = dialog->findChild<QLineEdit*>("archiveFileName");
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        // Cancels if a field is missing, so print() returns false and the assertion below fails
        // instead of the dialog staying open.
        if (!archive || !name || !buttons) {
            dialog->reject();
            return;
        }
        // Read before the field is overwritten below, since this is the proposal the test compares
        // later.
        proposed = QDir::fromNativeSeparators(name->text());
        archive->setChecked(true);
        auto* pdfName = dialog->findChild<QLineEdit*>("filename");
        // Looked at after the archive box is ticked, because ticking it is what should disable the
        // printer's file field.
        printerPartOff = pdfName && !pdfName->isEnabled();
        name->setText(QDir::toNativeSeparators(file));
        // Comes last: the click accepts the dialog with the values entered so far.
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    poll.start(20);

    ASSERT_TRUE(sample.report().print());

    EXPECT_EQ(proposed, QDir(documentsFolder()).filePath("ReportArchive.raf"));
    EXPECT_TRUE(printerPartOff) << "the printer's own file is not checked nor written";
    report::test::expectSamePages(*sample.report().pages(), *ReportArchive::load(file));
}

// A new account has no documents folder yet: the first print to a file must still find one.
TEST(OutputFolderTest, TheDocumentsFolderIsMadeWhenMissingOrTheHomeFolderTakesItsPlace) {
    kavro::test::TempDir home;
    // Both variables are kept so they can be put back at the end; later tests in this process read
    // the same environment.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    // Asked for only after the variables are set, so that the path is derived from the temporary
    // home.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Also a guard: the folder at this path is removed with all its contents further down, so it
    // must lie inside the temporary home.
    ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    ASSERT_FALSE(QFileInfo::exists(documents));

    // Asking for the folder is what creates it; the assertion above showed that it was not there
    // before.
    EXPECT_EQ(documentsFolder(), documents);
    EXPECT_TRUE(QFileInfo(documents).isDir());
    EXPECT_EQ(QFileInfo(defaultPdfFileName()).absolutePath(), documents);

    // A file where the folder should be: the home folder it is.
    ASSERT_TRUE(QDir(documents).removeRecursively());
    // An ordinary file with the folder's name makes creating the folder impossible and forces the
    // fallback to the home folder.
    QFile blocker(documents);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(QDir::cleanPath(documentsFolder()), QDir::cleanPath(home.path()));

    qputenv("HOME", oldHome);
    // A variable that was not set before has to be removed again, because writing back an empty
    // value would leave it defined.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
} // namespace report
