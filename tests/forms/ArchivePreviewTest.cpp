#include "forms/preview/ArchivePreview.h"

#include "TempDir.h"
#include "forms/preview/PreviewTools.h"
#include "forms/preview/U_Preview.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/ReportArchive.h"
#include "report/ReportError.h"
#include "report/TextElements.h"
#include "reportview/PrintSetupDialog.h"
#include "reportview/Viewer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A few pages of numbered rows.
std::shared_ptr<const report::PageSet> generateRows(report::Report& r,
                                                    report::MemoryPipeline& rows) {
    for (int i = 1; i <= 150; ++i)
        rows.appendRecord({QStringLiteral("Linha %1").arg(i)});
    r.setPipeline(&rows);
    r.setPrintJobName(QStringLiteral("Linhas"));
    r.detail().setHeight(5);
    auto& text = r.detail().add<report::DataText>(QStringLiteral("txtLinha"));
    text.setGeometry(0, 0, 60, 4);
    text.setField(QStringLiteral("L"));
    return r.generate();
}

TEST(ArchivePreview, ShowsTheSavedPagesAndPrintsThemAgain) {
    kavro::test::TempDir dir;
    report::Report original;
    report::MemoryPipeline rows(QStringLiteral("rows"), {QStringLiteral("L")});
    const auto pages = generateRows(original, rows);
    ASSERT_GT(pages->pageCount(), 2);
    const QString saved = dir.filePath(QStringLiteral("linhas.raf"));
    report::ReportArchive::save(*pages, saved);
    const QString printedAgain = dir.filePath(QStringLiteral("de-novo.raf"));

    int shownPages = -1;
    QString firstPageText;
    bool printAsked = false;
    bool printed = false;
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<report::PrintSetupDialog*>(modal)) {
            dialog->findChild<QGroupBox*>(QStringLiteral("archiveOutput"))->setChecked(true);
            dialog->findChild<QLineEdit*>(QStringLiteral("archiveFileName"))
                ->setText(QDir::toNativeSeparators(printedAgain));
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            printed = true;
        } else if (auto* preview = qobject_cast<TF_Preview*>(modal)) {
            if (!printAsked && preview->executed()) {
                shownPages = preview->ppViewer1->pageCount();
                if (auto shown = preview->ppViewer1->pages())
                    firstPageText = shown->pageTexts(0).value(0);
                printAsked = true;
                // Queued: the print dialog's own loop must not run inside this poll.
                QToolButton* print = preview->B_Imprime;
                QMetaObject::invokeMethod(
                    print, [print] { print->click(); }, Qt::QueuedConnection);
            } else if (printed) {
                preview->close();
            }
        } else if (modal && ++ticks > 250) {
            static_cast<QDialog*>(modal)->reject(); // not a window expected: do not hang
        }
    });
    poll.start(20);

    openReportArchive(saved);

    EXPECT_EQ(shownPages, pages->pageCount());
    EXPECT_EQ(firstPageText, QStringLiteral("Linha 1"));
    ASSERT_TRUE(printed);
    const auto again = report::ReportArchive::load(printedAgain);
    ASSERT_EQ(again->pageCount(), pages->pageCount());
    for (int p = 0; p < pages->pageCount(); ++p)
        EXPECT_EQ(again->pageTexts(p), pages->pageTexts(p));
}

TEST(ArchivePreview, ThePopupMenuOpensAnotherArchiveInAWindowOfItsOwn) {
    kavro::test::TempDir dir;
    report::Report first;
    report::MemoryPipeline rows(QStringLiteral("rows"), {QStringLiteral("L")});
    const auto pages = generateRows(first, rows);
    const QString shownFirst = dir.filePath(QStringLiteral("primeiro.raf"));
    report::ReportArchive::save(*pages, shownFirst);
    // The second archive: its first page only, so the two windows tell apart.
    report::Report second;
    report::MemoryPipeline fewRows(QStringLiteral("rows"), {QStringLiteral("L")});
    fewRows.appendRecord({QStringLiteral("Outra linha")});
    second.setPipeline(&fewRows);
    second.detail().setHeight(5);
    auto& text = second.detail().add<report::DataText>(QStringLiteral("txtLinha"));
    text.setGeometry(0, 0, 60, 4);
    text.setField(QStringLiteral("L"));
    const QString chosen = dir.filePath(QStringLiteral("segundo.raf"));
    report::ReportArchive::save(*second.generate(), chosen);

    QStringList menuItems;
    QString secondWindowText;
    bool asked = false;
    bool answered = false;
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // Typed as a user would: selectFile() changes the folder first, and the dialog's
            // file model, still reading it on its own thread, may empty the name again.
            if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(chosen);
            else
                files->selectFile(chosen);
            static_cast<QDialog*>(files)->accept(); // QFileDialog's own, through the public slot
            answered = true;
        } else if (auto* preview = qobject_cast<TF_Preview*>(modal)) {
            if (!preview->executed())
                return;
            const auto shown = preview->ppViewer1->pages();
            const QString firstText = shown ? shown->pageTexts(0).value(0) : QString();
            if (!asked) {
                for (QAction* action : preview->PopupMenu1->actions())
                    menuItems << action->text();
                asked = true;
                QAction* open = preview->tools()->AbrirArquivo1;
                QMetaObject::invokeMethod(
                    preview, [open] { open->trigger(); }, Qt::QueuedConnection);
            } else if (firstText == QStringLiteral("Outra linha")) {
                secondWindowText = firstText;
                preview->close();
            } else if (!secondWindowText.isEmpty()) {
                preview->close();
            }
        } else if (modal && ++ticks > 250) {
            static_cast<QDialog*>(modal)->reject(); // not a window expected: do not hang
        }
    });
    poll.start(20);

    openReportArchive(shownFirst);

    EXPECT_TRUE(menuItems.contains(QStringLiteral("Abrir arquivo de relatório...")))
        << menuItems.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(answered);
    EXPECT_EQ(secondWindowText, QStringLiteral("Outra linha"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ArchivePreview, AFileThatIsNoArchiveIsRefusedBeforeAnyWindowOpens) {
    kavro::test::TempDir dir;
    const QString notAnArchive = dir.filePath(QStringLiteral("texto.raf"));
    QFile file(notAnArchive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("apenas texto"), 12);
    file.close();

    EXPECT_THROW(openReportArchive(notAnArchive), report::ReportError);
    EXPECT_THROW(openReportArchive(dir.filePath(QStringLiteral("nenhum.raf"))),
                 report::ReportError);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
