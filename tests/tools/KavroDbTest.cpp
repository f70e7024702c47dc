// kavro-db, run as a program: a database made before the cash flow's day summary existed is
// brought up to date by `upgrade` and then prints the same report as a database made new, on
// both servers; `status` says what is pending before and nothing after.
#include "DriverTest.h"
#include "KavroTestDatabase.h"
#include "PdfText.h"
#include "PostgresTestDatabase.h"
#include "TempDir.h"
#include "dbe/HostConnection.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <memory>

namespace {

using kavro::test::TestDriver;

struct Outcome {
    // Stays -1 when the program did not start or did not end in time, and is -2 when it crashed.
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs a program to its end and keeps its two output streams apart, so that a test can look at the
// errors alone. A program that does not start or takes over four minutes is recorded as a test
// failure, not thrown, so the caller goes on with exitCode -1.
Outcome runProgram(const QString& program, const QStringList& arguments,
                   const QString& rolePassword) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KAVRO_ROLE_PASSWORD"), rolePassword);
    // Under the C locale the programs speak Portuguese even where LANGUAGE is set, so the texts
    // the tests look for do not depend on the machine's language.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Outcome outcome;
    if (!process.waitForFinished(240000)) {
        ADD_FAILURE() << program.toStdString() << " did not end";
        // The destructor of QProcess kills a program that is still running here.
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    outcome.output = QString::fromUtf8(process.readAllStandardOutput());
    outcome.errors = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// The drop section that opens a migration script: what it replaces, which is what a database of
// an earlier build may hold in any form, or not at all.
QStringList dropSection(const QString& script) {
    QFile file(script);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << script.toStdString();
    QStringList drops;
    // Each DROP has to stand whole on one line, since makeEarlier runs the returned lines one by
    // one as statements.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // A DROP after the first CREATE is not part of the opening section and is left out.
        if (line.startsWith(QStringLiteral("CREATE ")))
            break;
        if (line.startsWith(QStringLiteral("DROP ")))
            drops << line;
    }
    // Also fails for a script that could not be read. Without drops, makeEarlier would leave the
    // summary's objects in place and the upgrade would not start from an earlier database.
    EXPECT_FALSE(drops.isEmpty()) << script.toStdString();
    return drops;
}

// One database of the test: made with today's install and the same demo data, and reached by a
// session that may change its schema.
class TestDatabase {
public:
    virtual ~TestDatabase() = default;
    virtual QStringList target() const = 0;                         // kavro-db's --database / --pg
    virtual QStringList reportTarget() const = 0;                   // the runner's, as GERENTE
    virtual std::unique_ptr<dbe::HostConnection> owner() const = 0; // a session of the owner
};

// Both databases of a comparison use the same seed and last day, because their reports can only
// match when the demo data does. The last day is also the end of the range that reportText asks
// for.
constexpr const char* kSeed = "7";
constexpr const char* kLastDay = "2026-03-31";

class SqliteDatabase : public TestDatabase {
public:
    SqliteDatabase() {
        const Outcome made = runProgram(
            QStringLiteral(KAVRO_DEMO_DATA_PROGRAM),
            {QStringLiteral("--database"), folder(), QStringLiteral("--movements"),
             QStringLiteral("3000"), QStringLiteral("--seed"), QString::fromLatin1(kSeed),
             QStringLiteral("--last-day"), QString::fromLatin1(kLastDay),
             QStringLiteral("--months"), QStringLiteral("2")},
            password());
        // ASSERT_ macros cannot be used in a constructor, so a failure is only recorded here and
        // the tests stop at their HasFailure() check.
        EXPECT_EQ(made.exitCode, 0) << made.errors.toStdString();
    }
    // The data program, owner() and the later program runs must all use the same password. It is
    // static so that the fixture can reach it without a database object.
    static QString password() { return QStringLiteral("SENHA-DO-TESTE"); }
    QString folder() const { return dir_.filePath(QStringLiteral("kavro")); }
    QStringList target() const override { return {QStringLiteral("--database"), folder()}; }
    QStringList reportTarget() const override {
        return {QStringLiteral("--database"), folder(), QStringLiteral("--user"),
                QStringLiteral("GERENTE")};
    }
    std::unique_ptr<dbe::HostConnection> owner() const override {
        return kavro::test::openSession(folder(), password());
    }

private:
    // Holds the database's files, which are removed together with this object.
    kavro::test::TempDir dir_;
};

class PostgresDatabase : public TestDatabase {
public:
    // postgresConninfo() must hold a value by now, since it is dereferenced without a check.
    PostgresDatabase()
        : database_(*kavro::test::postgresConninfo()) {
        const Outcome made = runProgram(
            QStringLiteral(KAVRO_DEMO_DATA_PG_PROGRAM),
            {QStringLiteral("--conninfo"), conninfo(), QStringLiteral("--replace"),
             QStringLiteral("--movements"), QStringLiteral("3000"), QStringLiteral("--seed"),
             QString::fromLatin1(kSeed), QStringLiteral("--last-day"),
             QString::fromLatin1(kLastDay), QStringLiteral("--months"), QStringLiteral("2")},
            {});
        EXPECT_EQ(made.exitCode, 0) << made.errors.toStdString();
        // The returned parameters are dropped: the call is made for the login itself, which
        // reportTarget then names as user=gerente.
        database_.params(QStringLiteral("GERENTE")); // the report's login, sees companies 1 to 8
    }
    QString conninfo() const {
        // Pairs in a connection string are separated by spaces, hence the leading one.
        // reportTarget adds its user in the same way.
        return *kavro::test::postgresConninfo() + QStringLiteral(" dbname=") + database_.name();
    }
    QStringList target() const override { return {QStringLiteral("--pg"), conninfo()}; }
    QStringList reportTarget() const override {
        return {QStringLiteral("--pg"), conninfo() + QStringLiteral(" user=gerente")};
    }
    std::unique_ptr<dbe::HostConnection> owner() const override {
        return std::make_unique<dbe::HostConnection>(QStringLiteral("POSTGRES"),
                                                     database_.params());
    }

private:
    kavro::test::PostgresTestDatabase database_;
};

// Each test runs once per driver. GetParam() decides which kind of database is made, which script
// folder is read and which SQL names the migration table.
class KavroDbTest : public kavro::test::DriverTest {
protected:
    std::unique_ptr<TestDatabase> makeDatabase() const {
        if (GetParam() == TestDriver::Postgres)
            return std::make_unique<PostgresDatabase>();
        return std::make_unique<SqliteDatabase>();
    }
    // Names the driver's folder of schema scripts: makeEarlier reads
    // postgres/001_resumo_fluxo_caixa_dia.sql or sqlite/001_resumo_fluxo_caixa_dia.sql.
    QString driverFolder() const {
        return GetParam() == TestDriver::Postgres ? QStringLiteral("postgres")
                                                  : QStringLiteral("sqlite");
    }
    // Takes `database` back to what an earlier build made: none of the summary's objects and
    // no record of migrations.
    void makeEarlier(const TestDatabase& database) const {
        // The drops come from the migration script itself, so they follow it when it changes. The
        // session closes on return, before kavro-db opens the same database.
        const auto session = database.owner();
        for (const QString& drop :
             dropSection(QStringLiteral(KAVRO_SCHEMA_SQL_DIR "/%1/001_resumo_fluxo_caixa_dia.sql")
                             .arg(driverFolder())))
            session->execute(drop);
        // With the record gone, status has to report no migration as applied, although the rest of
        // the database and its data stay.
        session->execute(GetParam() == TestDriver::Postgres
                             ? QStringLiteral("DROP TABLE kavro.kavro_migracao")
                             : QStringLiteral("DROP TABLE main.kavro_migracao"));
    }
    Outcome kavroDb(const QString& command, const TestDatabase& database) const {
        return runProgram(QStringLiteral(KAVRO_DB_PROGRAM),
                          QStringList{command} + database.target(), SqliteDatabase::password());
    }
    // The report's pages as text, without the time they were printed at.
    QString reportText(const TestDatabase& database, const QString& name) const {
        // Reports go to the fixture's folder, so two reports of one test need different names or
        // the second would replace the first.
        const QString pdf = dir_.filePath(name);
        const Outcome run =
            runProgram(QStringLiteral(KAVRO_FLUXO_CAIXA_PROGRAM),
                       database.reportTarget() +
                           QStringList{QStringLiteral("--from"), QStringLiteral("01/02/2026"),
                                       QStringLiteral("--to"), QStringLiteral("31/03/2026"),
                                       QStringLiteral("--format"), QStringLiteral("analitico"),
                                       QStringLiteral("--quiet"), QStringLiteral("--output"), pdf},
                       SqliteDatabase::password());
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // Matches 9:05, 14:30 and 14:30:59 alike, as the hour may have one digit and the seconds
        // may be missing. The two reports are printed at different moments and would differ in
        // these alone.
        static const QRegularExpression clock(QStringLiteral("\\d{1,2}:\\d{2}(:\\d{2})?"));
        return kavro::test::pdfText(pdf, kavro::test::PdfTextLayout::Physical).remove(clock);
    }

    kavro::test::TempDir dir_;
};

TEST_P(KavroDbTest, AnEarlierDatabaseIsUpgradedToTheFiguresOfANewOne) {
    const std::unique_ptr<TestDatabase> fresh = makeDatabase();
    const std::unique_ptr<TestDatabase> earlier = makeDatabase();
    // Stops here if making either database failed, as the steps below would otherwise report
    // follow-on errors.
    ASSERT_FALSE(HasFailure());
    makeEarlier(*earlier);

    const Outcome before = kavroDb(QStringLiteral("status"), *earlier);
    // The tests hold kavro-db to these exit codes: 0 for success or nothing pending, 1 for a
    // refused install, 2 for a usage error and 3 for pending migrations.
    EXPECT_EQ(before.exitCode, 3) << before.errors.toStdString();
    EXPECT_TRUE(before.output.contains(QStringLiteral("migrações aplicadas: nenhuma")))
        << before.output.toStdString();
    EXPECT_TRUE(before.output.contains(QStringLiteral("001 resumo_fluxo_caixa_dia")))
        << before.output.toStdString();

    const Outcome upgraded = kavroDb(QStringLiteral("upgrade"), *earlier);
    ASSERT_EQ(upgraded.exitCode, 0) << upgraded.errors.toStdString();
    const Outcome after = kavroDb(QStringLiteral("status"), *earlier);
    EXPECT_EQ(after.exitCode, 0) << after.output.toStdString() << after.errors.toStdString();
    EXPECT_TRUE(after.output.contains(QStringLiteral("migrações pendentes: nenhuma")))
        << after.output.toStdString();
    // Running upgrade again must be harmless: it succeeds and applies nothing.
    const Outcome again = kavroDb(QStringLiteral("upgrade"), *earlier);
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_TRUE(again.output.contains(QStringLiteral("0 migrações aplicadas")))
        << again.output.toStdString();

    const QString expected = reportText(*fresh, QStringLiteral("novo.pdf"));
    // Checks the title first, so that two reports that are equally empty cannot pass as equal.
    ASSERT_TRUE(expected.contains(QStringLiteral("Fluxo de Caixa Realizado")));
    EXPECT_EQ(reportText(*earlier, QStringLiteral("atualizado.pdf")), expected);
}

TEST_P(KavroDbTest, InstallRefusesADatabaseThatHasTheObjectsAndStatusSaysWhatIsThere) {
    const std::unique_ptr<TestDatabase> database = makeDatabase();
    ASSERT_FALSE(HasFailure());
    // makeDatabase has already installed the objects, so install must stop with exit code 1 and
    // say why.
    const Outcome refused = kavroDb(QStringLiteral("install"), *database);
    EXPECT_EQ(refused.exitCode, 1) << refused.output.toStdString();
    EXPECT_FALSE(refused.errors.isEmpty());
    // The refused install must not have disturbed what was there: status still finds the objects
    // and nothing pending.
    const Outcome current = kavroDb(QStringLiteral("status"), *database);
    EXPECT_EQ(current.exitCode, 0) << current.errors.toStdString();
    EXPECT_TRUE(current.output.contains(QStringLiteral("objetos Kavro: instalados")));

    // A command that does not exist ends with 2, apart from the 1 of a command that was refused.
    // The role password is empty here, so the answer must not depend on it.
    const Outcome usage =
        runProgram(QStringLiteral(KAVRO_DB_PROGRAM),
                   QStringList{QStringLiteral("migrate")} + database->target(), {});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.errors.contains(QStringLiteral("comando desconhecido: migrate")));
}

INSTANTIATE_TEST_SUITE_P(Drivers, KavroDbTest, ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
