/*
 * Builds the databases that the driver-parameterized tests run on. Each test driver gets one
 * backend object, made on first use and then shared by all suites in the process, so cases on the
 * same backend meet in one database. Scratch table names keep their tables apart.
 */
#include "DriverBackends.h"

#include "DriverTest.h"
#include "TempDir.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kavro::test {
namespace {

class SqliteBackend : public DriverBackend {
public:
    TestDriver driver() const override { return TestDriver::Sqlite; }
    dbe::ParamList params() const override {
        // Each call names the same file in this backend's directory, so separate connections see
        // each other's tables.
        return dbe::ParamList({QStringLiteral("DATABASE=") + dir_.filePath(QStringLiteral("t.db")),
                               QStringLiteral("CREATE=TRUE")});
    }
    QStringList typedColumns() const override {
        return {QStringLiteral("INTEGER"), QStringLiteral("NUMERIC"),   QStringLiteral("TEXT"),
                QStringLiteral("DATE"),    QStringLiteral("TIMESTAMP"), QStringLiteral("BLOB")};
    }

private:
    TempDir dir_;
};

class PostgresBackend : public DriverBackend {
public:
    explicit PostgresBackend(QString conninfo)
        : conninfo_(std::move(conninfo)) {}
    TestDriver driver() const override { return TestDriver::Postgres; }
    dbe::ParamList params() const override {
        return dbe::ParamList({QStringLiteral("CONNINFO=") + conninfo_});
    }
    QStringList typedColumns() const override {
        return {QStringLiteral("bigint"), QStringLiteral("numeric"),   QStringLiteral("text"),
                QStringLiteral("date"),   QStringLiteral("timestamp"), QStringLiteral("bytea")};
    }

private:
    QString conninfo_;
};

} // namespace

std::vector<std::shared_ptr<DriverBackend>> driverBackends() {
    // Built once: a new SqliteBackend would bring its own directory, and with it another database.
    static const std::vector<std::shared_ptr<DriverBackend>> backends = [] {
        std::vector<std::shared_ptr<DriverBackend>> list;
        for (const TestDriver driver : testDrivers()) {
            if (driver == TestDriver::Sqlite)
                list.push_back(std::make_shared<SqliteBackend>());
            else
                list.push_back(std::make_shared<PostgresBackend>(postgresConninfo().value_or("")));
        }
        return list;
    }();
    return backends;
}

QString scratchTableName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, and the name falls back to "t".
    QString base = info ? QString::fromLatin1(info->name()) : QStringLiteral("t");
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    // A test called AdoptingAHostHandleRunsNoHook... gives scratch_adoptingahosthandlerunsnohooka_
    // and a number below 1000000. That is at most 45 characters, within PostgreSQL's limit of 63,
    // beyond which names are cut and could collide.
    return QStringLiteral("scratch_%1_%2")
        .arg(base.left(30).toLower())
        .arg(QRandomGenerator::global()->bounded(1000000));
}

} // namespace kavro::test
