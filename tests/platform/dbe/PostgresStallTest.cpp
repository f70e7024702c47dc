// A server that accepted a statement and stopped answering (its backend frozen by SIGSTOP) never
// holds the caller longer than the time limit, or a cancel, allows.
#include "DriverTest.h"
#include "FrozenBackend.h"
#include "Scalar.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/HostConnection.h"
#include "dbe/Messages.h"

#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>

namespace {

using kavro::test::FrozenBackend;
using kavro::test::scalar;

class PostgresStallTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kavro::test::driverAvailable(kavro::test::TestDriver::Postgres))
            return;
        params = dbe::ParamList({QStringLiteral("CONNINFO=") + *kavro::test::postgresConninfo()});
    }
    void TearDown() override { dbe::setMessageLanguage(1); }

    // A component on a connection of its own, and that connection's backend frozen.
    void openAndFreeze(dbe::Database& db, const dbe::ParamList& connection) {
        db.setDatabaseName(QStringLiteral("C_Parado"));
        db.setDriverName(QStringLiteral("POSTGRES"));
        db.setParams(connection);
        const qint64 pid = db.connection()
                               ->prepare(QStringLiteral("select pg_backend_pid()"), 0)
                               ->execute({})
                               .value(0, 0)
                               .toLongLong();
        frozen.emplace(pid);
        ASSERT_TRUE(frozen->frozen()) << "backend " << pid;
    }

    static QString failureOf(dbe::Database& db, qint64& elapsedMs) {
        QElapsedTimer clock;
        clock.start();
        try {
            db.connection()->prepare(QStringLiteral("select 1"), 0)->execute({});
        } catch (const dbe::DbError& e) {
            elapsedMs = clock.elapsed();
            return e.message();
        }
        elapsedMs = clock.elapsed();
        return QStringLiteral("<ran>");
    }

    dbe::ParamList params;
    std::optional<FrozenBackend> frozen; // thawed when the test ends, however it ends
};

TEST_F(PostgresStallTest, TheTimeLimitHoldsWhenTheServerStopsAnswering) {
    struct Case {
        int language;
        const char* says;
    };
    const Case cases[] = {
        {1, "O servidor de banco de dados não respondeu dentro do tempo limite de 1 s; a conexão "
            "foi encerrada."},
        {3, "The database server did not answer within the time limit of 1 s; the connection "
            "was closed."},
    };
    for (const Case& c : cases) {
        dbe::setMessageLanguage(c.language);
        dbe::ParamList limited = params;
        limited.append(QStringLiteral("STATEMENT TIMEOUT"), QStringLiteral("1"));
        dbe::Database db;
        openAndFreeze(db, limited);
        qint64 elapsed = 0;
        const QString message = failureOf(db, elapsed);
        EXPECT_EQ(message, QString::fromUtf8(c.says));
        // The server's limit, a second for it to act, two for the client's own cancel.
        EXPECT_GE(elapsed, 1000);
        EXPECT_LT(elapsed, 1000 + 5000);
        // The connection is given up, not left half-read: the next statement says so.
        EXPECT_THROW(db.connection(), dbe::DbError);
        frozen.reset();
    }
}

TEST_F(PostgresStallTest, ACancelTheServerLeavesUnansweredClosesTheConnection) {
    dbe::Database db;
    openAndFreeze(db, params);
    std::future<QString> running = std::async(std::launch::async, [&db] {
        try {
            db.connection()->prepare(QStringLiteral("select 1"), 0)->execute({});
        } catch (const dbe::DbError& e) {
            return e.message();
        }
        return QStringLiteral("<ran>");
    });
    // Nothing ends the wait on its own: there is no time limit.
    ASSERT_EQ(running.wait_for(std::chrono::milliseconds(1500)), std::future_status::timeout);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 100; ++i) { // as a signal thread does, until the run ends
        db.cancel();
        if (running.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready)
            break;
    }
    ASSERT_EQ(running.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_GE(clock.elapsed(), 2500);
    EXPECT_EQ(running.get(), QStringLiteral("O servidor de banco de dados não atendeu ao pedido de "
                                            "cancelamento em 3 s; a conexão foi encerrada."));
}

TEST_F(PostgresStallTest, AStatementLongerThanTheGraceIsNotCutByAnEarlierIdleCancel) {
    dbe::HostConnection c(QStringLiteral("POSTGRES"), params);
    dbe::Database db;
    db.setDatabaseName(QStringLiteral("C_Ocioso"));
    db.setDriverName(QStringLiteral("POSTGRES"));
    db.adopt(c.handle());
    db.cancel(); // nothing runs: nothing to stop
    QThread::msleep(200);
    const dbe::ResultSet rows =
        db.connection()->prepare(QStringLiteral("select 7 from pg_sleep(4)"), 0)->execute({});
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, 0).toInt(), 7);
    db.release();
}

} // namespace
