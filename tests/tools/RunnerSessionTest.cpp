// The runner prepares its session through the same path as the demo host: opened from the same
// command line's database and user, both sessions show the same facts.
#include "RunnerSession.h"

#include "DriverTest.h"
#include "HostSession.h"
#include "KavroTestDatabase.h"
#include "PostgresTestDatabase.h"
#include "RunnerOptions.h"
#include "SessionFacts.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using kavro::test::SessionFacts;
using kavro::test::sessionFactsOf;
using kavro::test::TestDriver;

const QString login = QStringLiteral("financeiro");

// Sets an environment variable for the life of the object, as the program's user would.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value)
        : name_(name)
        , had_(qEnvironmentVariableIsSet(name))
        , old_(qgetenv(name)) {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnvironment() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

class RunnerSessionTest : public kavro::test::DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        if (!kavro::test::driverReady())
            return;
        if (GetParam() == TestDriver::Postgres) {
            postgres_ = std::make_unique<kavro::test::PostgresTestDatabase>(
                *kavro::test::postgresConninfo());
            postgres_->params(login); // makes the login
            conninfo_ = *kavro::test::postgresConninfo() + QStringLiteral(" dbname=") +
                        postgres_->name() + QStringLiteral(" user=") + login;
        } else {
            sqlite_ = std::make_unique<kavro::test::KavroTestDatabase>();
        }
    }

    QString rolePassword() const { return sqlite_ ? sqlite_->rolePassword() : QString(); }

    std::unique_ptr<host::HostSession> hostSession(std::optional<int> company) const {
        host::HostOptions options;
        if (sqlite_) {
            options.sqliteFolder = sqlite_->folder();
            options.userName = login;
        } else {
            options.pgConninfo = conninfo_;
        }
        options.rolePassword = rolePassword();
        if (company)
            options.company = *company;
        return std::make_unique<host::HostSession>(options);
    }

    // The runner's own reading of a command line, then its session.
    std::unique_ptr<dbe::HostConnection> runnerSession(std::optional<int> company) const {
        QStringList arguments{QStringLiteral("kavro-fluxo-caixa")};
        if (sqlite_)
            arguments << QStringLiteral("--database") << sqlite_->folder()
                      << QStringLiteral("--user") << login;
        else
            arguments << QStringLiteral("--pg") << conninfo_;
        if (company)
            arguments << QStringLiteral("--session-company") << QString::number(*company);
        arguments << QStringLiteral("--from") << QStringLiteral("01/03/2026")
                  << QStringLiteral("--to") << QStringLiteral("31/03/2026")
                  << QStringLiteral("--output") << QStringLiteral("nada.pdf");
        QString error;
        const std::optional<runner::RunnerOptions> options = runner::parseOptions(arguments, error);
        if (!options)
            throw std::runtime_error(error.toStdString());
        // The runner takes the password where a user gives it: the environment.
        const ScopedEnvironment password("KAVRO_ROLE_PASSWORD", rolePassword());
        return runner::openRunnerSession(*options);
    }

    std::unique_ptr<kavro::test::PostgresTestDatabase> postgres_;
    std::unique_ptr<kavro::test::KavroTestDatabase> sqlite_;
    QString conninfo_;
};

TEST_P(RunnerSessionTest, TheRunnersSessionShowsTheSameFactsAsTheHosts) {
    // No company asked for: both start with the host's default one.
    for (const std::optional<int> company : {std::optional<int>(), std::optional<int>(5)}) {
        SCOPED_TRACE(company ? company.value() : 0);
        const auto host = hostSession(company);
        const auto runner = runnerSession(company);
        const SessionFacts hosts = sessionFactsOf(host->connection());
        EXPECT_EQ(sessionFactsOf(*runner), hosts);
        // ... and both are prepared, not equally unprepared.
        EXPECT_EQ(hosts.dateStyle, QStringLiteral("ISO, DMY"));
        EXPECT_EQ(hosts.role, QStringLiteral("kavro_user"));
        EXPECT_EQ(hosts.company, QString::number(company.value_or(1)));
        EXPECT_TRUE(hosts.readsFinance);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, RunnerSessionTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
