/*
 * Tests the database component on each driver backend: connecting on demand, the after-connect
 * hook, and host handles it borrows. Queries find the component by its alias, and opening one
 * connects it if needed. The line the cases draw is ownership: a connection the component opened
 * is closed with it, while an adopted handle belongs to the HostConnection and must stay open
 * after release. The last two tests need no backend, as they check the errors for an unknown alias
 * and an unknown driver.
 */
#include "dbe/Database.h"

#include "DriverBackends.h"
#include "dbe/DbError.h"
#include "dbe/Engine.h"
#include "dbe/HostConnection.h"
#include "dbe/Query.h"

#include <gtest/gtest.h>

using kavro::test::DriverBackend;

namespace {

class DatabaseTest : public kavro::test::DriverBackendTest {
protected:
    void SetUp() override {
        DriverBackendTest::SetUp();
        // The base SetUp() comes back here even when it has skipped or failed the case, so this
        // check keeps the rest from running without a driver.
        if (!kavro::test::driverReady())
            return;
        db.setDatabaseName(QStringLiteral("Data_Base"));
        db.setDriverName(backend().driverName());
        db.setParams(backend().params());
    }

    dbe::Database db;
};

TEST_P(DatabaseTest, ConnectsOnDemandAndRunsTheAfterConnectHookOnce) {
    int hookRuns = 0;
    db.setAfterConnect([&](dbe::Database& sender) {
        EXPECT_EQ(&sender, &db);
        EXPECT_TRUE(sender.isConnected());
        ++hookRuns;
    });
    EXPECT_FALSE(db.isConnected());

    // Two queries under differently cased aliases must share one connection, which is why the hook
    // count below is 1 and not 2.
    dbe::Query first(QStringLiteral("data_base")); // the alias matches without regard to case
    first.setSql(QStringLiteral("select 1 as one"));
    first.open();
    dbe::Query second(QStringLiteral("DATA_BASE"));
    second.setSql(QStringLiteral("select 2 as two"));
    second.open();

    EXPECT_TRUE(db.isConnected());
    EXPECT_FALSE(db.isAdopted());
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(second.fieldByName(QStringLiteral("TWO")).asInteger(), 2);
}

TEST_P(DatabaseTest, AFailingAfterConnectHookLeavesTheComponentClosed) {
    db.setAfterConnect([](dbe::Database&) { throw dbe::DbError(QStringLiteral("role refused")); });
    dbe::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("select 1"));
    // The inner try checks the message and throws again, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                q.open();
            } catch (const dbe::DbError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("role refused"));
                throw;
            }
        },
        dbe::DbError);
    EXPECT_FALSE(db.isConnected());
}

TEST_P(DatabaseTest, AdoptingAHostHandleRunsNoHookAndReleasingNeverClosesIt) {
    dbe::HostConnection host(backend().driverName(), backend().params());
    const QString table = kavro::test::scratchTableName();
    host.execute(QStringLiteral("create table %1 (v integer)").arg(table));
    host.execute(QStringLiteral("insert into %1 values (7)").arg(table));

    int hookRuns = 0;
    db.setAfterConnect([&](dbe::Database&) { ++hookRuns; });
    // From here the component borrows the host's connection. The table made through the host is
    // visible to the query, and the hook count must stay 0.
    db.adopt(host.handle());
    EXPECT_TRUE(db.isAdopted());
    EXPECT_EQ(db.handle(), host.handle());

    dbe::Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("select v from %1").arg(table));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("v")).asInteger(), 7);

    db.release();
    EXPECT_FALSE(db.isConnected());
    EXPECT_FALSE(q.isActive()) << "closing the component closes its data sets";
    EXPECT_EQ(hookRuns, 0);
    EXPECT_TRUE(dbe::Engine::instance().isValid(host.handle()));
    // Runs a statement through the host to show that the connection still works, beyond its handle
    // being valid.
    EXPECT_EQ(
        host.execute(QStringLiteral("select count(*) as n from %1").arg(table)).value(0, 0).toInt(),
        1);
    host.execute(QStringLiteral("drop table %1").arg(table));
}

TEST_P(DatabaseTest, AdoptingAnotherHandleLetsTheFirstGoOpen) {
    dbe::HostConnection first(backend().driverName(), backend().params());
    dbe::HostConnection second(backend().driverName(), backend().params());
    db.adopt(first.handle());
    // Adopting again without a release() in between must let go of the first handle without
    // closing it.
    db.adopt(second.handle());
    EXPECT_EQ(db.handle(), second.handle());
    EXPECT_TRUE(dbe::Engine::instance().isValid(first.handle()));
}

TEST_P(DatabaseTest, RefusesUnknownAndClosedHandles) {
    // A pointer value that no connection handed out. The component must refuse it and stay closed.
    auto* forged = reinterpret_cast<dbe::ConnectionHandle>(std::uintptr_t{0xdead0});
    EXPECT_THROW(db.adopt(forged), dbe::DbError);
    EXPECT_FALSE(db.isConnected());

    dbe::ConnectionHandle closed = nullptr;
    {
        dbe::HostConnection host(backend().driverName(), backend().params());
        // The handle is copied out before the host goes out of scope, so afterwards it names a
        // connection that has ended.
        closed = host.handle();
    }
    EXPECT_THROW(db.adopt(closed), dbe::DbError);
    EXPECT_FALSE(db.isConnected());
}

TEST_P(DatabaseTest, ParametersCanOnlyBeReplacedWhileDetached) {
    dbe::HostConnection host(backend().driverName(), backend().params());
    db.adopt(host.handle());
    // A failed setParams() must leave the adopted connection in place; after release() the same
    // call succeeds.
    EXPECT_THROW(db.setParams(dbe::ParamList({QStringLiteral("A=1")})), dbe::DbError);
    db.release();
    db.setParams(dbe::ParamList({QStringLiteral("A=1")}));
    EXPECT_EQ(db.params().value(QStringLiteral("a")), QStringLiteral("1"));
}

TEST_P(DatabaseTest, OwnConnectionIsClosedWithTheComponent) {
    db.open();
    // Copied before close(), so that the engine can be asked about this handle afterwards.
    const dbe::ConnectionHandle own = db.handle();
    EXPECT_TRUE(dbe::Engine::instance().isValid(own));
    db.close();
    EXPECT_FALSE(dbe::Engine::instance().isValid(own));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseTest, ::testing::ValuesIn(kavro::test::driverBackends()),
                         [](const auto& param) { return param.param->name().toStdString(); });

TEST(DatabaseAliasTest, AQueryOnAnUnknownAliasNamesIt) {
    dbe::Query q(QStringLiteral("Nowhere"));
    q.setSql(QStringLiteral("select 1"));
    try {
        q.open();
        // Without this, a query that opened by mistake would let the test pass with nothing
        // checked.
        FAIL() << "expected an error";
    } catch (const dbe::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nowhere"))) << e.what();
    }
}

TEST(DatabaseAliasTest, AnUnknownDriverIsAClearError) {
    dbe::Database db;
    db.setDatabaseName(QStringLiteral("x"));
    db.setDriverName(QStringLiteral("ORACLE"));
    try {
        db.open();
        FAIL() << "expected an error";
    } catch (const dbe::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORACLE"))) << e.what();
    }
}

} // namespace
