// The cash-flow layout over the report's own data sets on the hand-made finance database: the
// queries feed the pipelines and the fortnight header reopens the balances through them.
#include "CashFlowDriverTest.h"
#include "CashFlowFixture.h"
#include "PageItems.h"
#include "dbe/Query.h"
#include "report/PageModel.h"
#include "reports/CashFlowDataSets.h"
#include "reports/CashFlowLayout.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;
using report::test::placed;

// The text of an element printed on the same line as another element's text.
QString onLineOf(const report::PageSet& pages, const QString& anchorName, const QString& anchor,
                 const QString& name, int occurrence = 0) {
    for (const report::test::PlacedItem& item : report::test::placed(pages, anchorName)) {
        if (item.text != anchor || occurrence-- > 0)
            continue;
        const auto other = report::test::onLineOf(pages, item, name);
        return other ? other->text : QString();
    }
    return QStringLiteral("<no %1>").arg(anchor);
}

class CashFlowReportTest : public kavro::test::DataSetsTest {
protected:
    void SetUp() override {
        DataSetsTest::SetUp();
        if (!kavro::test::driverReady())
            return;
        wired_ = std::make_unique<kavro::test::LayoutOverDataSets>(
            *dataSets_, parameters_, [this](int quinzena) { reopened_.push_back(quinzena); });
    }
    void TearDown() override {
        wired_.reset();
        DataSetsTest::TearDown();
    }

    std::unique_ptr<kavro::test::LayoutOverDataSets> wired_;
    CashFlowDataSets::Parameters parameters_;
    std::vector<int> reopened_;
};

TEST_P(CashFlowReportTest, PrintsEachFortnightWithItsOwnBalances) {
    const auto filter = dataSets_->resolveCompanyFilter(QString());
    ASSERT_TRUE(filter.ok());
    parameters_.dataInicial = QDate(2026, 3, 1);
    parameters_.dataFinal = QDate(2026, 3, 16);
    parameters_.dataBase = QDate(2026, 3, 31);
    parameters_.especie = QStringLiteral("0");
    parameters_.codigoEmpresa = filter.Empresa;
    ASSERT_TRUE(dataSets_->openMovements(parameters_));

    wired_->layout().setCompaniesText(filter.EmpresasCabecalho);
    wired_->layout().setRunTexts({QStringLiteral("Analítico"), QStringLiteral("<Todas>"),
                                  QDate(2026, 3, 31).startOfDay(), QStringLiteral("< Todas >"),
                                  QDate(2026, 3, 1).startOfDay()});
    wired_->layout().applyFormatOptions(true, CashFlowFormat::Analitico);
    const auto pages = wired_->layout().ppReport().generate();

    // Period and companies from the run; one row per item and origin of the movements.
    EXPECT_EQ(placed(*pages, QStringLiteral("ppDBText21")).front().text,
              QStringLiteral("01/03/2026"));
    EXPECT_EQ(placed(*pages, QStringLiteral("ppDBText23")).front().text,
              QStringLiteral("16/03/2026"));
    EXPECT_EQ(placed(*pages, QStringLiteral("ppLbl_DescricaoEmpresaAnalitico")).front().text,
              QStringLiteral("<Todas>"));
    EXPECT_EQ(int(placed(*pages, QStringLiteral("ppDBText24")).size()),
              dataSets_->Q_Relatorio->recordCount());

    // Fortnight 0 and fortnight 1 in that order, each with the balances of its own days.
    ASSERT_FALSE(reopened_.empty());
    EXPECT_EQ(reopened_.front(), 0);
    EXPECT_EQ(reopened_.back(), 1);
    const auto firstDays = placed(*pages, QStringLiteral("lbData1"));
    EXPECT_EQ(firstDays.front().text, QStringLiteral("01/03/2026"));
    EXPECT_EQ(firstDays.back().text, QStringLiteral("16/03/2026"));
    EXPECT_EQ(onLineOf(*pages, QStringLiteral("ppDBText31"), QStringLiteral("CONTA ALFA"),
                       QStringLiteral("BancoData1")),
              QStringLiteral("1.300,00"));
    EXPECT_EQ(onLineOf(*pages, QStringLiteral("ppDBText31"), QStringLiteral("CONTA ALFA"),
                       QStringLiteral("BancoData15")),
              QStringLiteral("1.116,67"));
    // The balance's "Total Período" is its balance on 15/03, not the sum of the 15 days; the
    // second fortnight's, its balance on the final date.
    EXPECT_EQ(onLineOf(*pages, QStringLiteral("ppDBText31"), QStringLiteral("CONTA ALFA"),
                       QStringLiteral("BancoDataTotal")),
              QStringLiteral("1.116,67"));
    EXPECT_EQ(onLineOf(*pages, QStringLiteral("ppDBText31"), QStringLiteral("CONTA BETA DOLAR"),
                       QStringLiteral("BancoDataTotal"), 1),
              QStringLiteral("(440,00)"));
    EXPECT_EQ(onLineOf(*pages, QStringLiteral("ppDBText31"), QStringLiteral("CONTA ALFA"),
                       QStringLiteral("BancoData1"), 1),
              QStringLiteral("1.116,67"));
    const auto closing = placed(*pages, QStringLiteral("ppLabel1"));
    EXPECT_EQ(closing.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CashFlowReportTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
