#include "LibraryFixture.h"
#include "ModalAnswers.h"
#include "PdfText.h"
#include "TempDir.h"
#include "XlsxReader.h"
#include "data/SqlDialect.h"
#include "dbe/Database.h"
#include "dbe/Query.h"
#include "forms/FormLifecycle.h"
#include "forms/ReportExports.h"
#include "forms/U_RelatorioExportar.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/TextElements.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using kavro::test::kNo;
using kavro::test::kOk;
using kavro::test::kYes;
using kavro::test::LibraryFixture;
using kavro::test::MessageBoxAnswers;
using kavro::test::TempDir;

namespace {

using kavro::test::pdfText;

const QString kExported = QStringLiteral("Relatório exportado com sucesso");

// A report window's two things to export: a query's rows and a small report.
class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataModule_Library->Database1->adopt(fixture.host().handle());
        query.setSql(QStringLiteral("select 'Linha ' || 1 texto, 2.5 valor"));
        query.open();

        rows.appendRecord({QStringLiteral("Primeira linha do relatório")});
        rows.appendRecord({QStringLiteral("Segunda linha do relatório")});
        printed.setPipeline(&rows);
        printed.detail().setHeight(5);
        auto& text = printed.detail().add<report::DataText>(QStringLiteral("texto"));
        text.setField(QStringLiteral("texto"));
        text.setGeometry(0, 0, 120, 5);

        dialog = forms::createForm<TF_RelatorioExportar>();
        dialog->Q_Registro = &query;
        dialog->ppRelatorio = &printed;
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    void save(const QString& format, const QString& path) {
        dialog->cxComboFormaExportar->setCurrentIndex(
            dialog->cxComboFormaExportar->findText(format));
        dialog->caminho->setText(path);
        dialog->B_Localiza->click();
    }

    LibraryFixture fixture;
    TempDir dir;
    dbe::Query query{data::libraryAlias};
    report::MemoryPipeline rows{QStringLiteral("rows"), {QStringLiteral("texto")}};
    report::Report printed;
    forms::FormPtr<TF_RelatorioExportar> dialog;
};

TEST_F(ExportDialogTest, TheDialogIsLaidOutAsASaveWindow) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Exportar"));
    EXPECT_EQ(dialog->B_Localiza->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(dialog->B_Localiza->toolTip(), QStringLiteral("Salvar"));
    EXPECT_TRUE(dialog->B_Sair->isVisible());
    EXPECT_FALSE(dialog->b_detalhe->isVisible());
    EXPECT_FALSE(dialog->b_imprime->isVisible());
    EXPECT_FALSE(dialog->b_grafico->isVisible());
    EXPECT_EQ(dialog->cxComboFormaExportar->count(), 2);
    EXPECT_EQ(dialog->cxComboFormaExportar->itemText(1), QStringLiteral("PDF"));
    // Designed positions count from the top of the client area, tool strip included.
    EXPECT_EQ(dialog->caminho->mapTo(dialog.get(), QPoint(0, 0)), QPoint(75, 104));
    EXPECT_EQ(dialog->cxComboFormaExportar->mapTo(dialog.get(), QPoint(0, 0)), QPoint(75, 74));
    EXPECT_EQ(dialog->size(), QSize(489, 168));
}

TEST_F(ExportDialogTest, AnEmptyPathIsRefusedWithTheFocusOnThePath) {
    // Run in the scratch folder, where a relative name made of blanks would land.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const struct {
        const char* format;
        QString path;
    } cases[] = {
        {"PDF", QString()},
        {"PDF", QStringLiteral("   ")},
        {"Excel", QStringLiteral(" \t ")},
        {"Excel", QString()},
    };
    for (const auto& c : cases) {
        dialog->cxComboFormaExportar->setFocus();
        MessageBoxAnswers answers{{kOk}};
        save(QString::fromLatin1(c.format), c.path);
        ASSERT_EQ(answers.shown().size(), 1) << c.format << " [" << c.path.toStdString() << "]";
        EXPECT_EQ(answers.shown()[0].text,
                  QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, "
                                 "verifique!"));
        EXPECT_EQ(answers.shown()[0].icon, QMessageBox::Information);
        EXPECT_EQ(dialog->focusWidget(), dialog->caminho);
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(QDir(dir.path()).isEmpty())
        << QDir(dir.path()).entryList().join(u',').toStdString();
}

TEST_F(ExportDialogTest, APdfThatCannotBeWrittenIsAnErrorAndNoSuccess) {
    const QString fifo = dir.filePath(QStringLiteral("fila.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // It exists, so the user is asked first; the refusal comes after the Yes.
    MessageBoxAnswers answers{{kYes, kOk}};
    save(QStringLiteral("PDF"), dir.filePath(QStringLiteral("fila")));
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_TRUE(answers.shown()[1].text.contains(QStringLiteral("FIFO")))
        << answers.shown()[1].text.toStdString();
    EXPECT_EQ(answers.shown()[1].icon, QMessageBox::Critical);
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST_F(ExportDialogTest, TheFormatStartsAtExcelEachTimeTheDialogShows) {
    EXPECT_EQ(dialog->cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
    dialog->cxComboFormaExportar->setCurrentIndex(1);
    dialog->hide();
    dialog->show();
    EXPECT_EQ(dialog->cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
}

TEST_F(ExportDialogTest, APdfGetsItsExtensionAndTheDialogStaysForAnotherExport) {
    const QString typed = dir.filePath(QStringLiteral("rel"));
    MessageBoxAnswers answers{{kOk, kOk, kNo}};
    save(QStringLiteral("PDF"), typed);
    EXPECT_FALSE(QFile::exists(typed));
    ASSERT_TRUE(QFile::exists(typed + QStringLiteral(".pdf")));
    EXPECT_TRUE(pdfText(typed + QStringLiteral(".pdf")).contains(QStringLiteral("Segunda linha")));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, kExported);
    EXPECT_EQ(answers.shown()[0].icon, QMessageBox::Information);
    EXPECT_TRUE(dialog->isVisible());

    save(QStringLiteral("PDF"), dir.filePath(QStringLiteral("outro")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("outro.pdf")))) << "a second export";
    EXPECT_EQ(answers.shown().size(), 2);

    const QString sheet = dir.filePath(QStringLiteral("linhas.xlsx"));
    save(QStringLiteral("Excel"), sheet);
    EXPECT_EQ(kavro::test::XlsxContents::read(sheet).cell(0, 1, 0).value.toString(),
              QStringLiteral("Linha 1"));
    EXPECT_EQ(printed.deviceType(), report::kDevicePdfFile) << "the report keeps the PDF device";
}

TEST_F(ExportDialogTest, AnExistingPdfIsReplacedOnlyWhenTheUserSaysSo) {
    const QString pdf = dir.filePath(QStringLiteral("antigo.pdf"));
    ASSERT_TRUE(kavro::test::writeFileBytes(pdf, "old pdf"));
    {
        MessageBoxAnswers refuse{{kNo}};
        save(QStringLiteral("PDF"), dir.filePath(QStringLiteral("antigo")));
        ASSERT_EQ(refuse.shown().size(), 1) << "No ends without a further message";
        EXPECT_EQ(refuse.shown()[0].text,
                  QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo "
                                 "existente?"));
        EXPECT_EQ(refuse.shown()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(kavro::test::fileBytes(pdf), QByteArray("old pdf"));
    }
    MessageBoxAnswers accept{{kYes, kOk}};
    save(QStringLiteral("PDF"), dir.filePath(QStringLiteral("antigo")));
    EXPECT_TRUE(kavro::test::fileBytes(pdf).startsWith("%PDF"));
    ASSERT_EQ(accept.shown().size(), 2);
    EXPECT_EQ(accept.shown()[1].text, kExported);
}

TEST_F(ExportDialogTest, AnExistingSpreadsheetIsReplacedOnlyWhenTheUserSaysSo) {
    const QString sheet = dir.filePath(QStringLiteral("planilha.xlsx"));
    ASSERT_TRUE(kavro::test::writeFileBytes(sheet, "old sheet"));
    {
        MessageBoxAnswers refuse{{kNo}};
        save(QStringLiteral("Excel"), sheet);
        ASSERT_EQ(refuse.shown().size(), 1);
        EXPECT_EQ(refuse.shown()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(kavro::test::fileBytes(sheet), QByteArray("old sheet"));
    }
    MessageBoxAnswers answers{{kYes, kNo}};
    save(QStringLiteral("Excel"), sheet);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[1].caption, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_TRUE(kavro::test::fileBytes(sheet).startsWith("PK"));
}

TEST_F(ExportDialogTest, ATypedExtensionIsNotAddedAgain) {
    for (const char* typed : {"relatorio.pdf", "RELATORIO2.PDF"}) {
        SCOPED_TRACE(typed);
        MessageBoxAnswers answers{{kOk}};
        const QString path = dir.filePath(QString::fromLatin1(typed));
        save(QStringLiteral("PDF"), path);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".pdf")));
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].text, kExported);
    }
}

// A report whose rows no query holds (the preview's pages) starts on PDF; with a workbook of
// its own, "Excel" writes that workbook, its extension added once and an existing file kept
// unless the user agrees.
TEST_F(ExportDialogTest, AReportWithoutQueryRowsStartsOnPdfAndOffersItsWorkbook) {
    dialog->hide();
    dialog->Q_Registro = nullptr;
    QStringList written;
    dialog->pastaDeTrabalho = [&](const QString& path) {
        written << path;
        kavro::test::writeFileBytes(path, "PK workbook");
    };
    dialog->show();
    EXPECT_EQ(dialog->cxComboFormaExportar->currentText(), QStringLiteral("PDF"));
    const int workbook =
        dialog->cxComboFormaExportar->findText(QStringLiteral("Excel (pasta de trabalho)"));
    ASSERT_EQ(workbook, 0);

    dialog->cxComboFormaExportar->setCurrentIndex(workbook);
    dialog->caminho->setText(dir.filePath(QStringLiteral("fluxo")));
    dialog->B_Localiza->click();
    dialog->caminho->setText(dir.filePath(QStringLiteral("fluxo.xlsx")));
    {
        MessageBoxAnswers refuse{{kNo}};
        dialog->B_Localiza->click(); // the file just written
        EXPECT_EQ(refuse.shown().size(), 1);
    }
    dialog->caminho->setText(dir.filePath(QStringLiteral("OUTRO.XLSX")));
    dialog->B_Localiza->click();
    EXPECT_EQ(written, (QStringList{dir.filePath(QStringLiteral("fluxo.xlsx")),
                                    dir.filePath(QStringLiteral("OUTRO.XLSX"))}));
}

TEST(ExportDialogRun, ExportarRelatorioShowsTheDialogModallyAndReleasesIt) {
    LibraryFixture fixture;
    DataModule_Library->Database1->adopt(fixture.host().handle());
    dbe::Query query{data::libraryAlias};
    query.setSql(QStringLiteral("select 1 um"));
    query.open();
    report::Report printed;
    ReportExports exports;

    QPointer<TF_RelatorioExportar> seen;
    bool modal = false;
    int columns = -1;
    // The window's creation lets pending events run, so poll until it is up.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        seen = qobject_cast<TF_RelatorioExportar*>(QApplication::activeModalWidget());
        if (!seen)
            return;
        poll.stop();
        modal = true;
        columns = seen->NumeroTotalColunas;
        EXPECT_EQ(seen->Q_Registro, &query);
        EXPECT_EQ(seen->ppRelatorio, &printed);
        QTest::keyClick(seen->caminho, Qt::Key_Escape);
    });
    poll.start();
    exports.exportar_relatorio(query, printed, 3);
    EXPECT_TRUE(modal);
    EXPECT_EQ(columns, 3);
    EXPECT_TRUE(seen.isNull()) << "released when it closes";
}

} // namespace
