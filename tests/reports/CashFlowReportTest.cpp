// The cash-flow layout over the report's own data sets on the hand-made finance database: the
// queries feed the pipelines and the fortnight header reopens the balances through them.
#include "CashFlowDriverTest.h"
#include "CashFlowFixture.h"
#include "data/QueryPipeline.h"
#include "dbe/Query.h"
#include "report/PageModel.h"
#include "reports/CashFlowDataSets.h"
#include "reports/CashFlowLayout.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::ReportDriver;

// The texts printed by an element, each with its page.
std::vector<std::pair<int, QString>> printed(const report::PageSet& pages, const QString& name) {
    std::vector<std::pair<int, QString>> out;
    for (const auto& [page, item] : pages.findItems(name))
        out.emplace_back(page, item->text);
    return out;
}

// The text of an element printed on the same line as another element's text.
QString onLineOf(const report::PageSet& pages, const QString& anchorName, const QString& anchor,
                 const QString& name, int occurrence = 0) {
    for (const auto& [page, item] : pages.findItems(anchorName)) {
        if (item->text != anchor || occurrence-- > 0)
            continue;
        for (const auto& [otherPage, other] : pages.findItems(name)) {
            if (otherPage == page && std::abs(other->rect.top() - item->rect.top()) < 1.0)
                return other->text;
        }
        return {};
    }
    return QStringLiteral("<no %1>").arg(anchor);
}

class CashFlowReportTest : public kavro::test::SharedDatabaseTest {
protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        if (!driverReady())
            return;
        dataSets_ = std::make_unique<CashFlowDataSets>();
        relatorio_ = std::make_unique<report::QueryPipeline>("Relatorio", *dataSets_->Q_Relatorio);
        saldo_ = std::make_unique<report::QueryPipeline>("ppBDEPipelineSaldo", *dataSets_->Q_Saldo);
        saldoFinal_ = std::make_unique<report::QueryPipeline>("ppBDEPipelineSaldoFinal",
                                                              *dataSets_->Q_SaldoFinal);
        layout_ = std::make_unique<CashFlowLayout>(
            CashFlowSources{relatorio_.get(), saldo_.get(), saldoFinal_.get(),
                            [this](int quinzena) {
                                reopened_.push_back(quinzena);
                                dataSets_->openBalances(parameters_, quinzena);
                            }},
            CashFlowSessionFacts{[] { return std::optional<QImage>(); },
                                 [] { return QStringLiteral("FINANCEIRO"); }});
    }
    void TearDown() override {
        layout_.reset();
        relatorio_.reset();
        saldo_.reset();
        saldoFinal_.reset();
        dataSets_.reset();
        SharedDatabaseTest::TearDown();
    }

    std::unique_ptr<CashFlowDataSets> dataSets_;
    std::unique_ptr<report::QueryPipeline> relatorio_;
    std::unique_ptr<report::QueryPipeline> saldo_;
    std::unique_ptr<report::QueryPipeline> saldoFinal_;
    std::unique_ptr<CashFlowLayout> layout_;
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

    layout_->setCompaniesText(filter.EmpresasCabecalho);
    layout_->setRunTexts({QStringLiteral("Analítico"), QStringLiteral("<Todas>"),
                          QDate(2026, 3, 31).startOfDay(), QStringLiteral("< Todas >"),
                          QDate(2026, 3, 1).startOfDay()});
    layout_->applyFormatOptions(true, CashFlowFormat::Analitico);
    const auto pages = layout_->ppReport().generate();

    // Period and companies from the run; one row per item and origin of the movements.
    EXPECT_EQ(printed(*pages, QStringLiteral("ppDBText21")).front().second,
              QStringLiteral("01/03/2026"));
    EXPECT_EQ(printed(*pages, QStringLiteral("ppDBText23")).front().second,
              QStringLiteral("16/03/2026"));
    EXPECT_EQ(printed(*pages, QStringLiteral("ppLbl_DescricaoEmpresaAnalitico")).front().second,
              QStringLiteral("<Todas>"));
    EXPECT_EQ(int(printed(*pages, QStringLiteral("ppDBText24")).size()),
              dataSets_->Q_Relatorio->recordCount());

    // Fortnight 0 and fortnight 1 in that order, each with the balances of its own days.
    ASSERT_FALSE(reopened_.empty());
    EXPECT_EQ(reopened_.front(), 0);
    EXPECT_EQ(reopened_.back(), 1);
    const auto firstDays = printed(*pages, QStringLiteral("lbData1"));
    EXPECT_EQ(firstDays.front().second, QStringLiteral("01/03/2026"));
    EXPECT_EQ(firstDays.back().second, QStringLiteral("16/03/2026"));
    EXPECT_EQ(onLineOf(*pages, QStringLiteral("ppDBText31"), QStringLiteral("CONTA ALFA"),
                       QStringLiteral("BancoData1")),
              QStringLiteral("1.300,00"));
    EXPECT_EQ(onLineOf(*pages, QStringLiteral("ppDBText31"), QStringLiteral("CONTA ALFA"),
                       QStringLiteral("BancoData15")),
              QStringLiteral("1.116,67"));
    EXPECT_EQ(onLineOf(*pages, QStringLiteral("ppDBText31"), QStringLiteral("CONTA ALFA"),
                       QStringLiteral("BancoDataTotal")),
              QStringLiteral("16.656,70"));
    EXPECT_EQ(onLineOf(*pages, QStringLiteral("ppDBText31"), QStringLiteral("CONTA ALFA"),
                       QStringLiteral("BancoData1"), 1),
              QStringLiteral("1.116,67"));
    const auto closing = printed(*pages, QStringLiteral("ppLabel1"));
    EXPECT_EQ(closing.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CashFlowReportTest,
                         ::testing::ValuesIn(kavro::test::reportDrivers()),
                         [](const ::testing::TestParamInfo<ReportDriver>& param) {
                             return kavro::test::driverLabel(param.param);
                         });

} // namespace
