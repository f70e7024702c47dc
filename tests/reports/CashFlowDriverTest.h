#pragma once

#include "CashFlowFixture.h"
#include "reports/CashFlowRun.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kavro::test {

// A suite run once per database driver: skipped where the driver is not set up here, failed
// instead where it is required (CI).
class ReportDriverTest : public ::testing::TestWithParam<ReportDriver> {
protected:
    void SetUp() override {
        const QString problem = driverProblem(GetParam());
        if (problem.isEmpty())
            return;
        if (driverRequired(GetParam()))
            FAIL() << problem.toStdString();
        GTEST_SKIP() << problem.toStdString();
    }
    // Whether a derived fixture may go on setting up after this one.
    static bool driverReady() { return !IsSkipped() && !HasFatalFailure(); }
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
