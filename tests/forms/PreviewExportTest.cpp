/*
 * Opens the preview on a three-row query, exports from it as a spreadsheet and as PDF, and reads
 * both files back. The rows are deleted from the table before the first save, so the files can
 * only hold what the preview had already read. Control is nested: a queued timer presses Ctrl+E
 * inside the preview's modal loop, and a callback on the export dialog then takes it through the
 * two saves and closes it.
 */
#include "LibraryFixture.h"
#include "ModalAnswers.h"
#include "PdfText.h"
#include "TempDir.h"
#include "XlsxReader.h"
#include "data/QueryPipeline.h"
#include "data/SqlDialect.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/Database.h"
#include "dbe/Query.h"
#include "forms/U_RelatorioExportar.h"
#include "forms/preview/U_Preview.h"
#include "report/Report.h"
#include "report/TextElements.h"
#include "reportview/Viewer.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using kavro::test::kNo;
using kavro::test::kOk;
using kavro::test::LibraryFixture;
using kavro::test::MessageBoxAnswers;
using kavro::test::TempDir;

namespace {

using kavro::test::pdfText;

// A report over a query's rows, shown in the preview and exported from there.
class PreviewExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A temporary table is visible only to the session that created it, so the library's
        // database takes over the fixture's connection before the query opens.
        DataModule_Library->Database1->adopt(fixture.host().handle());
        fixture.host().execute(
            QStringLiteral("create temp table preview_rows (texto text, valor numeric)"));
        fixture.host().execute(QStringLiteral(
            "insert into preview_rows values ('Primeira linha', 1), ('Segunda linha', 2), "
            "('Terceira linha', 3)"));
        query.setSql(QStringLiteral("select texto, valor from preview_rows order by valor"));
        query.open();
        report.setPipeline(&rows);
        report.detail().setHeight(5);
        auto& text = report.detail().add<report::DataText>(QStringLiteral("texto"));
        text.setField(QStringLiteral("texto"));
        text.setGeometry(0, 0, 120, 5);
        QObject::connect(&report, &report::Report::generationStarted, [this] { ++generations; });
    }

    // Members are destroyed in reverse order: the report goes before the pipeline it points to,
    // the pipeline before its query, and the query before the fixture with the connection.
    LibraryFixture fixture;
    TempDir dir;
    dbe::Query query{data::libraryAlias};
    data::QueryPipeline rows{QStringLiteral("rows"), query};
    report::Report report;
    int generations = 0;
};

TEST_F(PreviewExportTest, ExportFromThePreviewUsesTheRowsAndPagesAlreadyRead) {
    const QString sheet = dir.filePath(QStringLiteral("linhas.xlsx"));
    const QString pdf = dir.filePath(QStringLiteral("linhas"));
    // One answer for each save: No to the box raised by the spreadsheet, OK to the one raised by
    // the PDF.
    MessageBoxAnswers answers{{kNo, kOk}};
    int step = 0;
    bool clicking = false;
    answers.onOtherModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TF_RelatorioExportar*>(modal);
        // The callback comes again while a save is still running; without this check it would
        // start the next step too early.
        if (!dialog || clicking)
            return;
        const auto save = [&, dialog](int format, const QString& path) {
            dialog->cxComboFormaExportar->setCurrentIndex(format);
            dialog->caminho->setText(path);
            clicking = true;
            // From the event loop: the message boxes of the save are answered by the timer.
            QTimer::singleShot(0, dialog, [&, dialog] {
                dialog->B_Localiza->click();
                clicking = false;
            });
        };
        if (step == 0) {
            // The rows are gone from the database: only what was read can still be exported.
            fixture.host().execute(QStringLiteral("delete from preview_rows"));
            save(0, sheet);
        } else if (step == 1) {
            // The path has no extension here, yet the file is read back below with .pdf added.
            save(1, pdf);
        } else {
            dialog->close();
        }
        ++step;
    });

    TF_Preview preview;
    // Queued before Execute, which does not return until the preview closes.
    QTimer::singleShot(0, &preview, [&] {
        if (QTest::qWaitForWindowActive(&preview)) {
            QCoreApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
        } else {
            ADD_FAILURE() << "the preview window never became active";
        }
        preview.close();
    });
    preview.Execute(report);

    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[1].text, QStringLiteral("Relatório exportado com sucesso"));
    const auto contents = kavro::test::XlsxContents::read(sheet);
    ASSERT_TRUE(contents.error().isEmpty()) << contents.error().toStdString();
    // Row 0 of the sheet holds the field names, so the third record is in row 3.
    EXPECT_EQ(contents.cell(0, 0, 0).value.toString(), QStringLiteral("texto"));
    EXPECT_EQ(contents.cell(0, 1, 0).value.toString(), QStringLiteral("Primeira linha"));
    EXPECT_EQ(contents.cell(0, 3, 0).value.toString(), QStringLiteral("Terceira linha"));
    const QString text = pdfText(pdf + QStringLiteral(".pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Terceira linha"))) << text.toStdString();
    // One generation for the showing and both exports together.
    EXPECT_EQ(generations, 1);
}

} // namespace
