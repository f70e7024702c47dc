#pragma once

#include "CashFlowFixture.h"
#include "data/QueryPipeline.h"
#include "reports/CashFlowRun.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kavro::test {

// A suite run once per database driver (skipped or failed where the driver is not set up),
// whose shared fixture databases go when the suite ends.
class ReportDriverTest : public DriverTest {
protected:
    static void TearDownTestSuite() { CashFlowDatabase::dropShared(); }
};

// The same, with the library bound to the driver's shared fixture database during each test.
class SharedDatabaseTest : public ReportDriverTest {
protected:
    void SetUp() override {
        ReportDriverTest::SetUp();
        if (!driverReady())
            return;
        database_ = &CashFlowDatabase::shared(GetParam());
        database_->bindLibraryAlias();
    }
    void TearDown() override {
        if (database_)
            database_->releaseLibraryAlias();
    }

    CashFlowDatabase* database_ = nullptr;
};

// The same, with the report's data sets on that database during each test.
class DataSetsTest : public SharedDatabaseTest {
protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        if (!driverReady())
            return;
        dataSets_ = std::make_unique<CashFlowDataSets>();
    }
    void TearDown() override {
        dataSets_.reset();
        SharedDatabaseTest::TearDown();
    }

    std::unique_ptr<CashFlowDataSets> dataSets_;
};

// The layout over the report's data sets, wired as a run wires them: each fortnight header
// reopens the balances of `parameters` for its fortnight, then tells `reopened` which one.
class LayoutOverDataSets {
public:
    LayoutOverDataSets(CashFlowDataSets& dataSets, const CashFlowDataSets::Parameters& parameters,
                       std::function<void(int)> reopened = {})
        : relatorio_("Relatorio", *dataSets.Q_Relatorio)
        , saldo_("ppBDEPipelineSaldo", *dataSets.Q_Saldo)
        , saldoFinal_("ppBDEPipelineSaldoFinal", *dataSets.Q_SaldoFinal)
        , layout_(CashFlowSources{&relatorio_, &saldo_, &saldoFinal_,
                                  [&dataSets, &parameters, reopened](int quinzena) {
                                      if (reopened)
                                          reopened(quinzena);
                                      dataSets.openBalances(parameters, quinzena);
                                  }},
                  CashFlowSessionFacts{[] { return std::optional<QImage>(); },
                                       [] { return QStringLiteral("FINANCEIRO"); }}) {}

    CashFlowLayout& layout() { return layout_; }

private:
    // The layout reads the pipelines while it goes: they are made first and go last.
    data::QueryPipeline relatorio_;
    data::QueryPipeline saldo_;
    data::QueryPipeline saldoFinal_;
    CashFlowLayout layout_;
};

// The data sets' parameters of a period with its base date, species and local company.
inline CashFlowDataSets::Parameters period(QDate from, QDate to, QDate base,
                                           const QString& especie = QStringLiteral("0"),
                                           int empresaLocal = 0) {
    CashFlowDataSets::Parameters p;
    p.dataInicial = from;
    p.dataFinal = to;
    p.dataBase = base;
    p.especie = especie;
    p.empresaLocal = empresaLocal;
    return p;
}

// The fixture's two fortnights of March 2026 (base date the 31st), all companies and species.
inline CashFlowRunParameters march(CashFlowFormat format, bool days) {
    CashFlowRunParameters p;
    p.dataInicial = QDate(2026, 3, 1);
    p.dataFinal = QDate(2026, 3, 16);
    p.dataBase = QDate(2026, 3, 31);
    p.empresaLocalText = QStringLiteral("<Todas>");
    p.especie = QStringLiteral("0");
    p.especieCaption = QStringLiteral("< Todas >");
    p.format = format;
    p.showDayColumns = days;
    return p;
}

// The same, with a cash-flow run on that database as the report window makes one.
class CashFlowRunTestBase : public SharedDatabaseTest {
protected:
    void SetUp() override {
        SharedDatabaseTest::SetUp();
        if (!driverReady())
            return;
        run_ = std::make_unique<CashFlowRun>(
            nullptr, CashFlowSessionFacts{[] { return std::optional<QImage>(); },
                                          [] { return QStringLiteral("FINANCEIRO"); }});
    }
    void TearDown() override {
        run_.reset();
        SharedDatabaseTest::TearDown();
    }

    std::unique_ptr<CashFlowRun> run_;
};

} // namespace kavro::test
