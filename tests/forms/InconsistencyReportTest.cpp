/*
 * Drives the accounting inconsistency window against a test database and checks its grid, its
 * footer count and its printout. Rows are inserted through the fixture's host before the window
 * opens, and the tests then read them back from the window's model. Printing goes through the
 * window's own button into a PDF in a temporary directory, and the extracted text is compared with
 * what was inserted. The last test comes from the other side: an error given to the error window
 * has to bring up the same report by way of the registered factory.
 */
#include "LibraryFixture.h"
#include "ModalAnswers.h"
#include "PdfText.h"
#include "TempDir.h"
#include "app/DateFormat.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/Database.h"
#include "dbe/Query.h"
#include "forms/FormLifecycle.h"
#include "forms/InconsistencyReportWindow.h"
#include "forms/U_Erro.h"
#include "forms/U_ProcessarContabilizacaoInconsistencia.h"
#include "report/Report.h"
#include "ui/QueryTableModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using kavro::test::LibraryFixture;
using kavro::test::TempDir;
using Window = TF_ProcessarContabilizacaoInconsistencia;

namespace {

using kavro::test::pdfText;

// "e001 e002 … e120." : 600 characters whose words show whether all of them were printed.
QString longErrorText() {
    // Each word has 4 characters, so 120 words, 119 blanks and the full stop make 480 + 119 + 1 =
    // 600. The numbering shows a lost, doubled or misplaced word at once.
    QStringList words;
    for (int i = 1; i <= 120; ++i)
        words << QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0'));
    return words.join(QLatin1Char(' ')) + QLatin1Char('.');
}

class InconsistencyReportTest : public ::testing::Test {
protected:
    // Database1 takes on the handle of the fixture's host, so rows inserted through the host and
    // queries run through Database1 meet in the same database. Company 5 has to exist because
    // addRow refers to it and the printout test looks for its name.
    void SetUp() override {
        DataModule_Library->Database1->adopt(fixture.host().handle());
        fixture.host().execute(QStringLiteral(
            "insert into kavro_fis.empresa (codigo_empresa, razao_social, uf) values "
            "(5, 'Kavro Filial Sul', 'RS')"));
    }

    // Company 5 and key 77 are fixed; the rest is bound by name, so the texts need no quoting.
    // Dates are passed as yyyy-MM-dd, while the grid shows them as dd/MM/yyyy.
    void addRow(const QString& date, const QString& kind, const QString& document,
                const QString& error = QStringLiteral("Conta contábil não informada")) {
        fixture.host().execute(
            QStringLiteral("insert into kavro_fis.inconsistencia_contabilizacao (codigo_empresa, "
                           "data, chave, especie, documento, descricao_erro) values (5, :data, "
                           "77, :especie, :documento, :erro)"),
            {{QStringLiteral("data"), date},
             {QStringLiteral("especie"), kind},
             {QStringLiteral("documento"), document},
             {QStringLiteral("erro"), error}});
    }

    forms::FormPtr<Window> open() { return forms::createForm<Window>(); }

    // The grid's text in a row, by field.
    static QString gridText(const Window& w, int row, Window::GridColumn column) {
        // The column is found by its field name, without regard to case, so the result does not
        // depend on the model's column order. A missing field gives a marker text that matches no
        // expected value and names the cause in the failure message.
        const auto* model = w.DS_Inconsistencia;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldName(c).compare(Window::gridField(column), Qt::CaseInsensitive) == 0)
                return model->index(row, c).data().toString();
        return QStringLiteral("<no column>");
    }

    // Prints through Imprime into a PDF file instead of a printer, without its dialogs.
    QString printToFile(Window& w) {
        // The dialogs are switched off because they would wait for a user, and the printer is
        // redirected before the click because the click itself prints. The device type must still
        // be the printer: only its output is diverted, so the normal printing path is the one
        // tested. The file is read straight after the click, so printing has to be finished by
        // then.
        const QString path = dir.filePath(QStringLiteral("inconsistencias.pdf"));
        w.Relatorio->setShowPrintDialog(false);
        w.Relatorio->setShowCancelDialog(false);
        w.Relatorio->printer().setOutputFormat(QPrinter::PdfFormat);
        w.Relatorio->printer().setOutputFileName(path);
        w.B_Imprime->click();
        EXPECT_EQ(w.Relatorio->deviceType(), report::kDevicePrinter);
        return pdfText(path);
    }

    // Both outlive the window under test, which is a local variable of the test body and is
    // destroyed before the fixture's members.
    LibraryFixture fixture;
    TempDir dir;
};

// The rows go in as third, first, second, so insertion order cannot pass for the sorted one. The
// two rows of 14 December are told apart by kind alone: CTE comes before NF.
TEST_F(InconsistencyReportTest, TheGridListsTheRowsByDateThenKindWithTheirCount) {
    addRow(QStringLiteral("2026-12-14"), QStringLiteral("NF"), QStringLiteral("third"));
    addRow(QStringLiteral("2026-12-13"), QStringLiteral("NFE"), QStringLiteral("first"));
    addRow(QStringLiteral("2026-12-14"), QStringLiteral("CTE"), QStringLiteral("second"));
    auto w = open();

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(w->DS_Inconsistencia->rowCount(), 3);
    EXPECT_EQ(gridText(*w, 0, Window::Documento), QStringLiteral("first"));
    EXPECT_EQ(gridText(*w, 1, Window::Documento), QStringLiteral("second"));
    EXPECT_EQ(gridText(*w, 2, Window::Documento), QStringLiteral("third"));
    EXPECT_EQ(gridText(*w, 0, Window::Data), QStringLiteral("13/12/2026"));
    EXPECT_EQ(w->footerCount->text(), QStringLiteral("Total:3"));

    const QStringList titles{QStringLiteral("Empresa"),   QStringLiteral("Data"),
                             QStringLiteral("Chave"),     QStringLiteral("Espécie"),
                             QStringLiteral("Documento"), QStringLiteral("Descrição")};
    const int widths[] = {76, 74, 69, 126, 146};
    QHeaderView* header = w->cxGrid1DBTableView1->horizontalHeader();
    // Walks the header in the order the user sees and skips hidden sections, so `shown` counts
    // visible columns and doubles as the index into the titles, the widths and the GridColumn
    // values.
    int shown = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // Stops the test before a seventh visible column would read past the end of the titles.
        ASSERT_LT(shown, titles.size());
        EXPECT_EQ(w->DS_Inconsistencia->fieldName(logical).toUpper(),
                  Window::gridField(Window::GridColumn(shown)));
        EXPECT_EQ(w->DS_Inconsistencia->headerData(logical, Qt::Horizontal).toString(),
                  titles[shown]);
        // Only the first five widths are listed; the description column comes last and its width
        // is left unchecked.
        if (shown < 5) {
            EXPECT_EQ(header->sectionSize(logical), widths[shown]) << shown;
        }
        ++shown;
    }
    // Catches too few visible columns, which the loop alone would let pass.
    EXPECT_EQ(shown, 6);
}

// The recursive query counts i from 1 to 1250 and spreads the rows over 1 to 20 December by i %
// 20. The row count shows that the model holds every row, not just a first batch.
TEST_F(InconsistencyReportTest, ALargeCountIsShownWithAThousandsSeparator) {
    fixture.host().execute(QStringLiteral(
        "insert into kavro_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, "
        "especie, documento, descricao_erro) with recursive n(i) as (select 1 union all select "
        "i + 1 from n where i < 1250) select 5, date('2026-12-01', '+' || (i % 20) || ' day'), i, "
        "'NF', i, 'erro ' || i from n"));
    auto w = open();
    EXPECT_EQ(w->footerCount->text(), QStringLiteral("Total:1.250"));
    EXPECT_EQ(w->DS_Inconsistencia->rowCount(), 1250);
}

TEST_F(InconsistencyReportTest, TheGridCutsTheErrorTextAndThePrintoutShowsAllOfIt) {
    const QString error = longErrorText();
    ASSERT_EQ(error.size(), 600);
    addRow(QStringLiteral("2026-12-14"), QStringLiteral("NF"), QStringLiteral("123"), error);
    // Makes company 5 the current one, so that the printed header carries its name.
    DataModule_Library->SetEmpresa(5);
    auto w = open();

    EXPECT_EQ(gridText(*w, 0, Window::Descricao), error.left(250));

    const QString text = printToFile(*w);
    QStringList printedWords;
    // The extracted text may break lines anywhere between words, so the words are picked out and
    // joined again with single blanks before the comparison.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("e\\d{3}")).globalMatch(text);
    while (it.hasNext())
        printedWords << it.next().captured();
    EXPECT_EQ(printedWords.join(QLatin1Char(' ')) + QLatin1Char('.'), error) << text.toStdString();

    EXPECT_TRUE(text.contains(QStringLiteral("Relação Inconsistências Contabilização")));
    EXPECT_TRUE(text.contains(QStringLiteral("KAVRO FILIAL SUL")));
    const QString today = app::dateToText(DataServidor().date());
    EXPECT_TRUE(text.contains(today + QStringLiteral(" a ") + today)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kavro - Sistemas Corporativos - RB")));
}

TEST_F(InconsistencyReportTest, WithoutACurrentCompanyTheHeaderSaysAll) {
    addRow(QStringLiteral("2026-12-14"), QStringLiteral("NF"), QStringLiteral("1"));
    DataModule_Library->SetEmpresa(0);
    auto w = open();
    EXPECT_EQ(w->sEmpresaContabil, QStringLiteral("<Todas>"));
    const QString today = app::dateToText(DataServidor().date());
    EXPECT_EQ(w->sPeriodoContabil, today + QStringLiteral(" a ") + today);
    // The comparison above formats its expectation with dateToText too and would follow any change
    // there; this pattern pins the form itself, two digits for day and month and four for the
    // year.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} a \\d\\d/\\d\\d/\\d{4}$"))
                    .match(w->sPeriodoContabil)
                    .hasMatch());
    EXPECT_TRUE(printToFile(*w).contains(QStringLiteral("<Todas>")));
}

// The error window opens this window for accounting errors once it is registered.
TEST_F(InconsistencyReportTest, TheErrorWindowShowsTheRecordedRowsHere) {
    registerInconsistencyReport();
    // These rows go into inconsistencia_pendente, not into the table the other tests fill, so the
    // footer count also shows that both of them reached the report.
    for (int i = 0; i < 2; ++i)
        fixture.host().execute(QStringLiteral(
            "insert into kavro_fis.inconsistencia_pendente (codigo_empresa, data, chave, "
            "especie, documento, descricao_erro) values (5, '2026-12-14', 1, 'NF', '10', 'x')"));
    TF_Erro errorWindow;
    QString footer;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        // The timer ticks inside the event loop of the modal window, while Translate has not yet
        // returned. It stops before the key is sent so that no later tick acts on a closing
        // window, and the footer is copied now because the window is gone afterwards.
        poll.stop();
        footer = shown->footerCount->text();
        QTest::keyClick(shown->cxGrid1DBTableView1, Qt::Key_Escape);
    });
    poll.start();
    errorWindow.Translate(nullptr, std::runtime_error("ORA-20001: CTB_ONLINE"));
    // Clears the factory again, since the registration would otherwise last beyond this test.
    setInconsistencyReportFactory({});

    EXPECT_EQ(footer, QStringLiteral("Total:2"));
    EXPECT_EQ(
        fixture.host()
            .execute(QStringLiteral("select count(*) from kavro_fis.inconsistencia_contabilizacao"))
            .value(0, 0)
            .toInt(),
        0)
        << "emptied after the window closed";
}

} // namespace
