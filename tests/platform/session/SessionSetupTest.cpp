/*
 * Prepares database sessions on every driver the test environment offers and checks the state they
 * end up in. The fixture holds one database per test, Postgres or SQLite, and hands out unprepared
 * connections to it. A test prepares such a connection, reads its state as SessionFacts and
 * compares that with fixed values or with the facts of another session. Refusals are judged both
 * by the exception and by the facts that remain afterwards. The last two tests use no fixture and
 * cover driver names and a folder that holds no database.
 */
#include "session/SessionSetup.h"

#include "DriverTest.h"
#include "KavroTestDatabase.h"
#include "PostgresTestDatabase.h"
#include "SessionFacts.h"
#include "session/SessionConnection.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using kavro::test::DriverTest;
using kavro::test::SessionFacts;
using kavro::test::sessionFactsOf;
using kavro::test::TestDriver;

const QString login = QStringLiteral("financeiro");

// A fresh database on the driver under test, and unprepared sessions of one login on it.
class SessionSetupTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        // Without a ready driver both pointers stay null, and unprepared() has no database to
        // reach, because it turns to sqlite_ whenever postgres_ is null.
        if (!kavro::test::driverReady())
            return;
        // The dereference of postgresConninfo() relies on driverReady() having returned true
        // above.
        if (GetParam() == TestDriver::Postgres)
            postgres_ = std::make_unique<kavro::test::PostgresTestDatabase>(
                *kavro::test::postgresConninfo());
        else
            sqlite_ = std::make_unique<kavro::test::KavroTestDatabase>();
    }

    bool postgres() const { return postgres_ != nullptr; }
    // Empty on Postgres, so the same settings literal {rolePassword(), company} serves both
    // drivers.
    QString rolePassword() const { return sqlite_ ? sqlite_->rolePassword() : QString(); }

    // Each call builds another connection for the same login on the same database, which lets a
    // test set a prepared session beside a fresh one.
    std::unique_ptr<dbe::HostConnection> unprepared() const {
        return std::make_unique<dbe::HostConnection>(kavro::test::engineDriverName(GetParam()),
                                                     postgres_ ? postgres_->params(login)
                                                               : sqlite_->params(login));
    }

    // The facts of a session that nothing has prepared yet.
    SessionFacts untouched() const { return sessionFactsOf(*unprepared()); }

    // SetUp fills exactly one of these two when the driver is ready, and the null check in
    // postgres() tells which.
    std::unique_ptr<kavro::test::PostgresTestDatabase> postgres_;
    std::unique_ptr<kavro::test::KavroTestDatabase> sqlite_;
};

TEST_P(SessionSetupTest, APreparedSessionHasTheRoleTheNationalSettingsAndTheCompany) {
    // Two different companies show that the value comes from the settings. QString::number(7.0)
    // gives "7", so the fact must carry no decimal point.
    for (const double company : {1.0, 7.0}) {
        SCOPED_TRACE(company);
        const auto session = unprepared();
        session::prepareSession(*session, {rolePassword(), company});
        const SessionFacts facts = sessionFactsOf(*session);
        EXPECT_EQ(facts.dateStyle, QStringLiteral("ISO, DMY"));
        EXPECT_EQ(facts.role, QStringLiteral("kavro_user"));
        EXPECT_EQ(facts.company, QString::number(company));
        EXPECT_EQ(facts.user, login);
        EXPECT_TRUE(facts.readsFinance);
    }
}

TEST_P(SessionSetupTest, TheCompanyChangesWithoutTouchingTheRestOfTheSession) {
    const auto session = unprepared();
    session::prepareSession(*session, {rolePassword(), 1});
    const SessionFacts before = sessionFactsOf(*session);
    session::setCurrentCompany(*session, 4);
    // Starting from the earlier facts and replacing only the company makes the comparison fail if
    // any other fact has changed.
    SessionFacts expected = before;
    expected.company = QStringLiteral("4");
    EXPECT_EQ(sessionFactsOf(*session), expected);
}

TEST_P(SessionSetupTest, ARefusedRoleStopsThePreparationBeforeTheRest) {
    const SessionFacts untouchedFacts = untouched();
    std::unique_ptr<dbe::HostConnection> session;
    // Company 5 is asked for so that a preparation that ran on after the refusal would show up in
    // the facts.
    session::SessionSettings settings{QString(), 5};
    if (postgres()) {
        // A login outside the application role may not take it.
        dbe::HostConnection admin(QStringLiteral("POSTGRES"), postgres_->serverParams());
        // Postgres roles belong to the whole server, not to one database, so the role may already
        // exist from another run. CREATE ROLE has no IF NOT EXISTS, hence the handler that
        // swallows duplicate_object.
        admin.execute(QStringLiteral("DO $$ BEGIN CREATE ROLE estranho LOGIN; EXCEPTION WHEN "
                                     "duplicate_object THEN NULL; END $$"));
        dbe::ParamList params = postgres_->params();
        params.append(QStringLiteral("USER NAME"), QStringLiteral("estranho"));
        session = std::make_unique<dbe::HostConnection>(QStringLiteral("POSTGRES"), params);
        EXPECT_THROW(session::prepareSession(*session, settings), session::RoleRefused);
        const SessionFacts facts = sessionFactsOf(*session);
        EXPECT_TRUE(facts.company.isEmpty());
        // The default date style is the server's own setting, so it is read from an unprepared
        // session instead of being written here as a literal.
        EXPECT_EQ(facts.dateStyle, sessionFactsOf(*unprepared()).dateStyle);
        return;
    }
    struct Case {
        const char* what;
        QString password;
    };
    const Case cases[] = {{"no password", QString()}, {"a wrong password", QStringLiteral("x")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each case keeps the first refusal from influencing the second.
        session = unprepared();
        settings.rolePassword = c.password;
        EXPECT_THROW(session::prepareSession(*session, settings), session::RoleRefused);
        EXPECT_EQ(sessionFactsOf(*session), untouchedFacts);
    }
}

TEST_P(SessionSetupTest, TheProgramsPathNamesWhereTheRolePasswordComesFrom) {
    session::SessionTarget target;
    if (postgres()) {
        // Conninfo pairs are separated by blanks, so each appended keyword brings its own leading
        // space.
        target.pgConninfo = *kavro::test::postgresConninfo() + QStringLiteral(" dbname=") +
                            postgres_->name() + QStringLiteral(" user=") +
                            postgres_->params(login).valueOr(QStringLiteral("USER NAME"), {});
    } else {
        target.sqliteFolder = sqlite_->folder();
        target.userName = login;
    }
    const auto session = session::openSession(target, {rolePassword(), 3});
    EXPECT_EQ(sessionFactsOf(*session).company, QStringLiteral("3"));
    if (postgres())
        return; // a server asks for no password
    try {
        // EXPECT_THROW cannot look at the message, so the exception is caught by hand. ADD_FAILURE
        // covers the case where openSession returns, and another exception type would escape the
        // handler and fail the test too.
        session::openSession(target, {QStringLiteral("errada"), 3});
        ADD_FAILURE() << "a wrong role password was taken";
    } catch (const session::RoleRefused& refused) {
        EXPECT_TRUE(refused.message().contains(QStringLiteral("KAVRO_ROLE_PASSWORD")))
            << refused.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, SessionSetupTest, ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

TEST(SessionSetupServers, OnlySqliteAndPostgresSessionsArePrepared) {
    struct Case {
        const char* driver;
        // An empty optional means that serverOfDriver must throw for this name.
        std::optional<session::Server> server;
    };
    // The names appear in different letter cases because matching must ignore case.
    const Case cases[] = {
        {"SQLITE", session::Server::Sqlite},
        {"sqlite", session::Server::Sqlite},
        {"POSTGRES", session::Server::Postgres},
        {"Postgres", session::Server::Postgres},
        {"ORACLE", std::nullopt},
        {"ODBC", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        const QString driver = QString::fromLatin1(c.driver);
        if (c.server) {
            EXPECT_EQ(session::serverOfDriver(driver), *c.server);
            continue;
        }
        try {
            session::serverOfDriver(driver);
            ADD_FAILURE() << "taken for a known server";
        } catch (const dbe::DbError& refused) {
            EXPECT_TRUE(refused.message().contains(driver)) << refused.message().toStdString();
        }
    }
}

TEST(SessionSetupServers, AFolderWithoutADatabaseIsRefusedAndLeftEmpty) {
    kavro::test::TempDir empty;
    session::SessionTarget target;
    target.sqliteFolder = empty.path();
    // SQLite by default creates a database file that is missing, so the refusal alone is not
    // enough: the folder must also still have no entries.
    EXPECT_THROW(session::openSession(target, {QStringLiteral("x"), 1}), dbe::DbError);
    // NoDotAndDotDot is needed because "." and ".." would otherwise count as entries.
    EXPECT_TRUE(QDir(empty.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

} // namespace
