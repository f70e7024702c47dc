// PostgreSQL's writers and the summing side by side: no writer waits for another because of the
// summary or the balances, the summing never waits for a writer, and report logins can neither
// mark nor sum nor stall the summing.
#include "CashFlowFixture.h"
#include "Scalar.h"
#include "SummaryWriters.h"
#include "kavro/maintenance/SummaryMaintenance.h"

#include <QElapsedTimer>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using kavro::maintenance::SummaryMaintenance;
using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;

QString insertMovement(int key, const char* day, double value) {
    return QStringLiteral("INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario,"
                          " codigo_empresa, sequencial_conta_corrente, data, codigo_historico,"
                          " codigo_especie_movimento, codigo_empenho, valor)"
                          " VALUES (%1, 5, 1, '%2', 1, 1, 101, %3)")
        .arg(key)
        .arg(QString::fromLatin1(day))
        .arg(value);
}

QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const dbe::DbError& e) {
        return e.message();
    }
    return {};
}

class SummaryConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kavro::test::driverAvailable(TestDriver::Postgres))
            return;
        database = std::make_unique<CashFlowDatabase>(TestDriver::Postgres);
    }

    // A session that gives up on any wait after a few seconds, so that a wait fails the test
    // instead of holding it.
    std::unique_ptr<dbe::HostConnection> boundedSession(dbe::ParamList params = {}) const {
        auto session =
            params.isEmpty()
                ? database->ownerConnection()
                : std::make_unique<dbe::HostConnection>(QStringLiteral("POSTGRES"), params);
        session->execute(QStringLiteral("SET lock_timeout = '3s'"));
        if (params.isEmpty()) // the server's own setting otherwise
            session->execute(QStringLiteral("SET deadlock_timeout = '100ms'"));
        return session;
    }

    std::unique_ptr<CashFlowDatabase> database;
};

// Two writers that touch the same two days (and account) in opposite order both commit.
TEST_F(SummaryConcurrencyTest, TwoWritersMarkingDaysInOppositeOrderBothCommit) {
    if (!database)
        return;
    const auto first = boundedSession();
    const auto second = boundedSession();
    first->beginTransaction();
    second->beginTransaction();
    first->execute(insertMovement(50, "2026-03-20", 1));
    second->execute(insertMovement(51, "2026-03-21", 2));
    auto firstSecondDay = std::async(std::launch::async, [&] {
        return errorOf([&] { first->execute(insertMovement(52, "2026-03-21", 4)); });
    });
    const QString secondError =
        errorOf([&] { second->execute(insertMovement(53, "2026-03-20", 8)); });
    EXPECT_EQ(firstSecondDay.get(), QString());
    EXPECT_EQ(secondError, QString());
    first->commit();
    second->commit();

    const auto owner = database->ownerConnection();
    EXPECT_EQ(kavro::test::scalar(*owner, QStringLiteral("SELECT kavro_fin.saldo_anterior(1, "
                                                         "'2026-03-21') - kavro_fin.saldo_anterior("
                                                         "1, '2026-03-19')"))
                  .toDouble(),
              15.0);
    SummaryMaintenance maintenance(*owner);
    maintenance.refresh();
    EXPECT_TRUE(maintenance.check().clean());
}

// The summing takes the marks committed when it starts and never waits for a writer; the open
// writer's mark stays for the next summing, which sums its rows.
TEST_F(SummaryConcurrencyTest, SummingTakesOnlyTheMarksItSawAndWaitsForNoWriter) {
    if (!database)
        return;
    const auto owner = boundedSession();
    SummaryMaintenance maintenance(*owner);
    maintenance.refresh();

    const auto writer = boundedSession();
    writer->beginTransaction();
    writer->execute(insertMovement(60, "2026-03-05", 12.34));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(maintenance.refresh().daysSummed, 0);
    EXPECT_LT(clock.elapsed(), 2000);
    writer->commit();

    const auto waiting = maintenance.check();
    EXPECT_TRUE(waiting.clean());
    EXPECT_EQ(waiting.markedDays, 1);
    EXPECT_EQ(maintenance.refresh().daysSummed, 1);
    const auto summed = maintenance.check();
    EXPECT_TRUE(summed.clean());
    EXPECT_EQ(summed.markedDays, 0);
}

// A report login reads the summary and the marks but cannot mark, sum or fold; a lock on the
// key the earlier builds used stalls nothing; a mark no movement can have (only the owner can
// write one) is dropped and the summing goes on.
TEST_F(SummaryConcurrencyTest, ReportLoginsCanNeitherMarkNorSumNorStallTheSumming) {
    if (!database)
        return;
    {
        const auto owner = database->ownerConnection();
        SummaryMaintenance(*owner).refresh();
    }
    const auto report = boundedSession(
        kavro::test::postgresLogin(*database, QStringLiteral("kavro_leitor_relatorio"),
                                   QStringLiteral("GRANT kavro_user TO kavro_leitor_relatorio")));
    report->execute(QStringLiteral("SET ROLE kavro_user"));
    EXPECT_GE(kavro::test::scalar(*report, QStringLiteral("SELECT count(*) FROM "
                                                          "kavro_fin.fluxo_caixa_dia"))
                  .toInt(),
              1);
    for (const char* sql :
         {"SELECT kavro_fin.atualiza_fluxo_caixa_dia()", "SELECT kavro_fin.compacta_saldo_diario()",
          "SELECT kavro_fin.reconstroi_fluxo_caixa_dia()",
          "INSERT INTO kavro_fin.fluxo_caixa_pendente (dia) VALUES ('5874897-12-31')",
          "DELETE FROM kavro_fin.fluxo_caixa_pendente"}) {
        SCOPED_TRACE(sql);
        EXPECT_TRUE(errorOf([&] {
                        report->execute(QString::fromLatin1(sql));
                    }).contains(QLatin1String("permission denied")));
    }
    // The lock that keeps two summings apart is one a report login cannot take.
    report->beginTransaction();
    EXPECT_TRUE(errorOf([&] {
                    report->execute(QStringLiteral(
                        "LOCK TABLE kavro_fin.fluxo_caixa_dia IN SHARE ROW EXCLUSIVE MODE"));
                }).contains(QLatin1String("permission denied")));
    report->rollback();

    const auto stranger = boundedSession(
        kavro::test::postgresLogin(*database, QStringLiteral("kavro_estranho"), QString()));
    stranger->beginTransaction();
    stranger->execute(
        QStringLiteral("SELECT pg_advisory_lock(hashtext('kavro_fin.fluxo_caixa_dia'))"));

    const auto owner = boundedSession();
    owner->execute(QStringLiteral("INSERT INTO kavro_fin.fluxo_caixa_pendente (dia)"
                                  " VALUES ('5874897-12-31'), ('2026-03-05')"));
    SummaryMaintenance maintenance(*owner);
    EXPECT_EQ(maintenance.refresh().daysSummed, 1);
    EXPECT_EQ(kavro::test::scalar(*owner, QStringLiteral("SELECT count(*) FROM "
                                                         "kavro_fin.fluxo_caixa_pendente"))
                  .toInt(),
              0);
    EXPECT_TRUE(maintenance.check().clean());
    stranger->rollback();
}

} // namespace
