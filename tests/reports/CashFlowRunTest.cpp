// The report run without a window on the hand-made finance database: the PDF of each format
// read back with pdftotext, and the outcomes that stop a run.
#include "reports/CashFlowRun.h"

#include "CashFlowDriverTest.h"
#include "CashFlowFixture.h"
#include "PageItems.h"
#include "PdfText.h"
#include "TempDir.h"
#include "dbe/Field.h"
#include "dbe/Query.h"
#include "report/Report.h"
#include "reports/U_RFluxoCaixaDiarioRealizado.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using kavro::test::pdfText;
using kavro::test::PdfTextLayout;

using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;

using kavro::test::march;

class CashFlowRunTest : public kavro::test::CashFlowRunTestBase {
protected:
    kavro::test::TempDir dir_;
};

TEST_P(CashFlowRunTest, WritesThePdfOfEachFormat) {
    struct Case {
        CashFlowFormat format;
        bool days;
        const char* title;
        bool landscape;
    };
    for (const Case& c : {Case{CashFlowFormat::Analitico, true, "Analítico", true},
                          Case{CashFlowFormat::Sintetico, true, "Sintético", true},
                          Case{CashFlowFormat::Sintetico, false, "Sintético", false}}) {
        SCOPED_TRACE(c.title + std::string(c.days ? " with days" : " without days"));
        const CashFlowRun::Preparation prepared = run_->prepare(march(c.format, c.days));
        ASSERT_TRUE(prepared.ready()) << prepared.message.toStdString();
        const QString path = dir_.path() + QStringLiteral("/fluxo.pdf");
        QFile::remove(path);
        run_->writePdf(path);
        run_->finish();
        EXPECT_FALSE(run_->dataSets().Q_Relatorio->isActive());

        const QString text = pdfText(path, PdfTextLayout::Physical);
        EXPECT_TRUE(
            text.contains(QStringLiteral("Fluxo de Caixa Realizado ") + QString::fromUtf8(c.title)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Usuário: FINANCEIRO")));
        EXPECT_TRUE(text.contains(QStringLiteral("CONTA ALFA")));
        // A balance's "Total Período" is its figure on the fortnight's last day within the
        // period (15/03, then the final date 16/03), never a sum of daily balances: accounts,
        // bank sum and closing line of both fortnights. The first day prints only with days.
        for (const char* figure :
             {"1.116,67", "(275,00)", "841,67", "691,67", "(440,00)", "676,67", "706,67"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(figure))) << figure;
        for (const char* sum : {"16.656,70", "2.500,00", "19.156,70", "18.830,03", "16.750,05",
                                "(6.600,00)", "10.180,05"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(sum))) << sum;
        EXPECT_EQ(text.contains(QStringLiteral("1.300,00")), c.days);
        EXPECT_EQ(text.contains(QStringLiteral("15/03/2026")), c.days); // a day label
        // Analytical rows carry the classification items, synthetic ones only their groups.
        EXPECT_EQ(text.contains(QStringLiteral("FORNECEDORES")),
                  c.format == CashFlowFormat::Analitico);
        const QSizeF page = run_->ppReport().pages()->page(0).size;
        EXPECT_EQ(page.width() > page.height(), c.landscape);
    }
}

TEST_P(CashFlowRunTest, StopsOnAnUnknownCompanyAndOnAnEmptyResult) {
    CashFlowRunParameters p = march(CashFlowFormat::Sintetico, false);
    p.empresas = QStringLiteral("12\n 40 \n5");
    CashFlowRun::Preparation prepared = run_->prepare(p);
    EXPECT_EQ(prepared.outcome, CashFlowRun::Outcome::UnknownCompany);
    EXPECT_EQ(prepared.message, QStringLiteral("Empresa ( 40 ) não cadastrada!"));
    EXPECT_FALSE(run_->dataSets().Q_Relatorio->isActive());

    p.empresas = QStringLiteral("12");
    p.dataBase = QDate(2026, 2, 28); // before the period: nothing counts
    prepared = run_->prepare(p);
    EXPECT_EQ(prepared.outcome, CashFlowRun::Outcome::NoData);
    EXPECT_EQ(
        prepared.message,
        QStringLiteral("Não existem dados para serem impressos com os parâmetros informados.!"));
    EXPECT_EQ(prepared.companies.EmpresasCabecalho, QStringLiteral("( 12) BETA INDUSTRIA"));
    EXPECT_FALSE(run_->dataSets().Q_Relatorio->isActive());
}

// Read a fortnight at a time, as the preview does, the report holds the same pages as read
// whole; page 1 is laid out before the later fortnights are read.
TEST_P(CashFlowRunTest, ReadingByFortnightGivesTheSamePagesAsReadingTheWholePeriod) {
    using Reading = CashFlowRun::MovementReading;
    report::Report& report = run_->ppReport();
    // The print time is the one thing that may differ between two runs.
    report.findElement(QStringLiteral("ppSystemVariable3"))->setVisible(false);
    // With this data the analytical page 1 ends inside the first fortnight, before its
    // balances print; the synthetic one holds the whole first fortnight with its balances.
    struct Case {
        CashFlowFormat format;
        int fortnightHeld; // by the movements when page 1 is ready
        bool balancesRead;
    };
    for (const Case& c :
         {Case{CashFlowFormat::Analitico, 0, false}, Case{CashFlowFormat::Sintetico, 1, true}}) {
        SCOPED_TRACE(cashFlowFormatCaption(c.format).toStdString());
        ASSERT_TRUE(run_->prepare(march(c.format, true), Reading::WholePeriod).ready());
        const std::vector<QStringList> whole = report::test::allPageTexts(*report.generate());
        run_->finish();
        ASSERT_GT(whole.size(), 1u);

        dbe::Query& balances = *run_->dataSets().Q_Saldo;
        balances.close();
        ASSERT_TRUE(run_->prepare(march(c.format, true), Reading::ByFortnight).ready());
        const auto pages = report.beginGeneration();
        while (pages->pageCount() == 0)
            ASSERT_TRUE(report.generateStep());
        // The movements hold one fortnight at a time; the balances are read where they print.
        dbe::Query& movements = *run_->dataSets().Q_Relatorio;
        QSet<int> held;
        for (movements.first(); !movements.eof(); movements.next())
            held << int(movements.fieldByName(QStringLiteral("QUINZENA")).asInteger());
        EXPECT_EQ(held, QSet<int>{c.fortnightHeld});
        EXPECT_EQ(balances.isActive(), c.balancesRead);
        while (report.generateStep()) {
        }
        EXPECT_EQ(report::test::allPageTexts(*pages), whole);
        run_->finish();
        EXPECT_FALSE(run_->dataSets().Q_Relatorio->isActive());
    }
}

// The window's lookup statements and the species check run on each server.
TEST_P(CashFlowRunTest, LooksUpCompaniesAndSpecies) {
    database_->releaseLibraryAlias();
    CashFlowDatabase withSpecies(
        GetParam(), {QStringLiteral("INSERT INTO kavro_fin.especie_titulo (codigo_especie, "
                                    "descricao) VALUES (1, 'DUPLICATA'), (2, 'BOLETO')")});
    withSpecies.bindLibraryAlias();

    dbe::Query companies(QStringLiteral("Data_Base"));
    companies.setSql(TF_RFluxoCaixaDiarioRealizado::companyLookupSql());
    companies.open();
    QStringList names;
    for (companies.first(); !companies.eof(); companies.next())
        names << companies.field(0).asString() + QLatin1Char('|') + companies.field(1).asString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("5| 05 - ALFA COMERCIO"),
                                  QStringLiteral("12| 12 - BETA INDUSTRIA"),
                                  QStringLiteral("30| 30 - GAMA SERVICOS")}));

    dbe::Query species(QStringLiteral("Data_Base"));
    species.setSql(TF_RFluxoCaixaDiarioRealizado::speciesLookupSql());
    species.open();
    EXPECT_EQ(species.recordCount(), 2);
    EXPECT_EQ(species.field(0).name(), QStringLiteral("Descrição"));

    EXPECT_EQ(cashFlowSpeciesCaption(QStringLiteral("2")), QStringLiteral("BOLETO"));
    EXPECT_EQ(cashFlowSpeciesCaption(QStringLiteral("0")), QStringLiteral("< Todas >"));
    EXPECT_EQ(cashFlowSpeciesCaption(QStringLiteral("abc")), QStringLiteral("< Todas >"));
    EXPECT_EQ(cashFlowSpeciesCaption(QString()), QStringLiteral("< Todas >"));
    EXPECT_EQ(cashFlowSpeciesCaption(QStringLiteral("99")), std::nullopt);
    withSpecies.releaseLibraryAlias();
    database_->bindLibraryAlias();
}

INSTANTIATE_TEST_SUITE_P(Drivers, CashFlowRunTest, ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

TEST(CashFlowPeriodCheck, NeedsBothDatesInOrder) {
    const QDate day(2026, 3, 10);
    EXPECT_EQ(checkCashFlowPeriod(day, day), CashFlowPeriodProblem::None);
    EXPECT_EQ(checkCashFlowPeriod(QDate(), day), CashFlowPeriodProblem::MissingInitial);
    EXPECT_EQ(checkCashFlowPeriod(QDate(1899, 12, 30), day), CashFlowPeriodProblem::MissingInitial);
    EXPECT_EQ(checkCashFlowPeriod(QDate(), QDate()), CashFlowPeriodProblem::MissingInitial);
    EXPECT_EQ(checkCashFlowPeriod(day, QDate()), CashFlowPeriodProblem::MissingFinal);
    EXPECT_EQ(checkCashFlowPeriod(day, day.addDays(-1)), CashFlowPeriodProblem::FinalBeforeInitial);
}

} // namespace
