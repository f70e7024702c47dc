// A running statement can be stopped from another thread, and a statement that outlives its time
// limit is stopped, each with a message that says which happened.

#include "DriverBackends.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/Messages.h"

#include <QThread>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

using kavro::test::DriverBackend;

namespace {

// A statement that runs for far longer than any test waits.
QString longStatement(const DriverBackend& backend) {
    if (backend.driverName() == QLatin1String("POSTGRES"))
        return QStringLiteral("select pg_sleep(60)");
    return QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c "
                          "where x < 2000000000) select count(*) from c");
}

// Runs `sql` on `connection` in a thread of its own; the future holds the error message, or
// nothing when the statement ended normally.
std::future<QString> runInThread(std::shared_ptr<dbe::Connection> connection, const QString& sql) {
    return std::async(std::launch::async, [connection, sql]() -> QString {
        try {
            connection->prepare(sql, 0)->execute({});
            return {};
        } catch (const dbe::DbError& e) {
            return e.message();
        }
    });
}

class CancelTest : public kavro::test::DriverBackendTest {
protected:
    void TearDown() override { dbe::setMessageLanguage(1); }

    // Cancels through the component until the statement gives up (a cancel that comes before
    // the statement started has nothing to stop), for at most a minute.
    static QString cancelUntilDone(dbe::Database& db, std::future<QString>& running) {
        for (int i = 0; i < 3000; ++i) {
            db.cancel();
            if (running.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready)
                return running.get();
        }
        ADD_FAILURE() << "the statement was not cancelled";
        return running.get();
    }
};

TEST_P(CancelTest, AStatementCancelledFromAnotherThreadFailsAsCancelled) {
    dbe::Database db;
    db.setDatabaseName(QStringLiteral("C_Base"));
    db.setDriverName(GetParam()->driverName());
    db.setParams(GetParam()->params());
    db.cancel(); // not connected: nothing to do

    std::future<QString> running = runInThread(db.connection(), longStatement(*GetParam()));
    const QString message = cancelUntilDone(db, running);
    EXPECT_TRUE(message.contains(QStringLiteral("cancelado a pedido do usuário")))
        << message.toStdString();

    // The connection stays usable, and a cancel while nothing runs stops nothing later.
    db.cancel();
    const dbe::ResultSet rows =
        db.connection()->prepare(QStringLiteral("select 42"), 0)->execute({});
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, 0).toInt(), 42);
}

TEST_P(CancelTest, AStatementPastItsTimeLimitFailsSayingSo) {
    struct Case {
        int language;
        const char* expected;
    };
    const Case cases[] = {
        {1, "excedeu o tempo limite de 0.3 s"},
        {2, "superó el tiempo límite de 0.3 s"},
        {3, "exceeded the time limit of 0.3 s"},
    };
    for (const Case& c : cases) {
        dbe::setMessageLanguage(c.language);
        dbe::Database db;
        db.setDatabaseName(QStringLiteral("C_Base"));
        db.setDriverName(GetParam()->driverName());
        dbe::ParamList params = GetParam()->params();
        params.append(QStringLiteral("STATEMENT TIMEOUT"), QStringLiteral("0.3"));
        db.setParams(params);
        try {
            db.connection()->prepare(longStatement(*GetParam()), 0)->execute({});
            ADD_FAILURE() << "the statement ran past its time limit";
        } catch (const dbe::DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected)))
                << e.message().toStdString();
        }
        // Short statements still run.
        EXPECT_EQ(db.connection()->prepare(QStringLiteral("select 1"), 0)->execute({}).rowCount(),
                  1);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, CancelTest, ::testing::ValuesIn(kavro::test::driverBackends()),
                         [](const auto& param) { return param.param->name().toStdString(); });

} // namespace
