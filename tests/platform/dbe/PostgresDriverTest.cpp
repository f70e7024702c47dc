// What only the server driver does: connection parameters, the server's type system, prepared
// statements, scripts, transactions and lost connections. The cases every driver shares run in
// the driver-parameterized tests.
#include "dbe/postgres/PostgresDriver.h"

#include "DriverTest.h"
#include "Scalar.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/HostConnection.h"
#include "dbe/Query.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>

namespace {

using kavro::test::scalar;

// At namespace scope, so that lambdas without a capture can use it too.
const QString driver = QStringLiteral("POSTGRES");

// Gives each case the server's connection parameters and a random suffix for the objects it
// creates. Cases open their own connections, so a session setting or temporary table ends with the
// case.
class PostgresDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or failure recorded in a helper does not leave this function. The return keeps
        // the code below from reading a connection string that may not be there.
        if (!kavro::test::driverAvailable(kavro::test::TestDriver::Postgres))
            return;
        const std::optional<QString> conninfo = kavro::test::postgresConninfo();
        params = dbe::ParamList({QStringLiteral("CONNINFO=") + *conninfo});
        suffix = QString::number(QRandomGenerator::global()->bounded(100000000));
    }

    // Runs the action and returns the message of the DbError it throws. If nothing is thrown, the
    // case is marked as failed and the result is empty; an exception of another type passes
    // through to the caller.
    static QString messageOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const dbe::DbError& e) {
            return e.message();
        }
        ADD_FAILURE() << "expected a DbError";
        return {};
    }

    dbe::ParamList params;
    QString suffix; // keeps the objects of parallel test runs on one server apart
};

TEST_F(PostgresDriverTest, SeparateParametersReachTheServerAndOverrideTheConnectionString) {
    QString host;
    QString port;
    {
        dbe::HostConnection c(driver, params);
        // libpq takes a host that begins with a slash as a socket directory, so this setting can
        // serve as SERVER NAME below. That needs the server to list a single directory.
        host = scalar(c, QStringLiteral("select current_setting('unix_socket_directories')"))
                   .toString();
        port = scalar(c, QStringLiteral("select current_setting('port')")).toString();
        // A role belongs to the server and not to the session, so it outlives this block and the
        // connections below can log in as it. It has no password, so the server must accept local
        // logins without one.
        c.execute(QStringLiteral("create role kavro_t%1 login").arg(suffix));
    }

    dbe::HostConnection separate(
        driver, dbe::ParamList({QStringLiteral("SERVER NAME=") + host,
                                QStringLiteral("PORT=") + port, QStringLiteral("DATABASE=postgres"),
                                QStringLiteral("USER NAME=kavro_t") + suffix,
                                QStringLiteral("PASSWORD=not used by a trusting server")}));
    EXPECT_EQ(scalar(separate, QStringLiteral("select current_user")).toString(),
              QStringLiteral("kavro_t") + suffix);
    separate.close();

    dbe::ParamList overridden = params;
    // The connection string stays as it is and the user is added beside it. The session must run
    // as the added user, whatever user the string leads to on its own.
    overridden.append(QStringLiteral("USER NAME"), QStringLiteral("kavro_t") + suffix);
    dbe::HostConnection c(driver, overridden);
    EXPECT_EQ(scalar(c, QStringLiteral("select current_user")).toString(),
              QStringLiteral("kavro_t") + suffix);
    EXPECT_EQ(scalar(c, QStringLiteral("select current_setting('application_name')")).toString(),
              QStringLiteral("kavro"));
    c.close();

    dbe::HostConnection admin(driver, params);
    // Unlike a temporary table, the role would stay on the server after the test, so it is dropped
    // through a connection that runs as the original user.
    admin.execute(QStringLiteral("drop role kavro_t%1").arg(suffix));
}

TEST_F(PostgresDriverTest, AFailedConnectionSaysWhyAndNeverShowsThePassword) {
    // The host is a socket path that does not exist, so the attempt fails without reaching a
    // server. The message must name that path, which helps the user, but must leave out the
    // password given in the same list.
    const QString message = messageOf([] {
        dbe::HostConnection c(driver, dbe::ParamList({QStringLiteral("HOST=/nonexistent/kavro"),
                                                      QStringLiteral("PAQRSECE=C4id3wNnyvt0dd"),
                                                      QStringLiteral("CONNECT TIMEOUT=2")}));
    });
    EXPECT_TRUE(message.contains(QStringLiteral("/nonexistent/kavro"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("S3cr3tPassw0rd"))) << message.toStdString();
}

// The field type and value the engine reads for each server type.
struct ReadCase {
    // SQL text, pasted unchanged after "select".
    const char* expression;
    dbe::FieldType type;
    QVariant expected; // invalid: Null
};

// Without this, GoogleTest would print the raw bytes of the struct when a case fails.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.expression;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PostgresReadTest : public PostgresDriverTest,
                         public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PostgresReadTest, ServerTypesBecomeEngineTypes) {
    dbe::HostConnection c(driver, params);
    // The server writes a timestamptz in the session's zone, so the zone is fixed here and the
    // result does not depend on the server's settings.
    c.execute(QStringLiteral("set timezone to 'America/Sao_Paulo'"));
    const ReadCase& rc = GetParam();
    const dbe::ResultSet rows =
        c.execute(QStringLiteral("select %1 as v").arg(QString::fromUtf8(rc.expression)));
    ASSERT_EQ(rows.rowCount(), 1);
    // Checked before the value, so the null cases also prove that a column keeps its type when it
    // holds Null.
    EXPECT_EQ(rows.columns()[0].type, rc.type);
    const QVariant v = rows.value(0, 0);
    if (!rc.expected.isValid()) {
        EXPECT_FALSE(v.isValid()) << v.toString().toStdString();
        return;
    }
    // QVariant compares numbers of different types by value, so an int 1 would equal a qint64 1.
    // The type therefore needs a check of its own.
    EXPECT_EQ(v.typeId(), rc.expected.typeId()) << v.typeName();
    // NaN is not equal to itself, so an equality check could not pass for it.
    if (rc.expected.typeId() == QMetaType::Double && std::isnan(rc.expected.toDouble()))
        EXPECT_TRUE(std::isnan(v.toDouble()));
    else
        EXPECT_EQ(v, rc.expected) << v.toString().toStdString();
}

// Noon at UTC-3 is the 15:00+00 of the timestamptz case. QDateTime compares instants, so the two
// match in whatever zone the test machine runs.
const QDateTime saoPauloNoon =
    QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("America/Sao_Paulo")).toLocalTime();

// Several values sit at an edge. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a
// detour through double would give ...992. Of the microseconds .123456 the first three digits
// remain, as 123 ms. char(3) keeps its padding blank. An infinite date and one before our era are
// expected as the server's text, while their column type stays Date. A bare null has no type of
// its own and is read as Text.
INSTANTIATE_TEST_SUITE_P(
    Types, PostgresReadTest,
    ::testing::Values(
        ReadCase{"1::int2", dbe::FieldType::Integer, QVariant(qint64(1))},
        ReadCase{"(-2147483648)::int4", dbe::FieldType::Integer, QVariant(qint64(-2147483648LL))},
        ReadCase{"9007199254740993::int8", dbe::FieldType::Integer,
                 QVariant(qint64(9007199254740993LL))},
        ReadCase{"count(*)", dbe::FieldType::Integer, QVariant(qint64(1))},
        ReadCase{"true", dbe::FieldType::Integer, QVariant(qint64(1))},
        ReadCase{"12345.678::numeric(12,3)", dbe::FieldType::Float, QVariant(12345.678)},
        ReadCase{"'NaN'::numeric", dbe::FieldType::Float,
                 QVariant(std::numeric_limits<double>::quiet_NaN())},
        ReadCase{"0.1::float8", dbe::FieldType::Float, QVariant(0.1)},
        ReadCase{"1.5::float4", dbe::FieldType::Float, QVariant(1.5)},
        ReadCase{"'ç'::varchar(5)", dbe::FieldType::Text, QVariant(QStringLiteral("ç"))},
        ReadCase{"'ab'::char(3)", dbe::FieldType::Text, QVariant(QStringLiteral("ab "))},
        ReadCase{"'x'::name", dbe::FieldType::Text, QVariant(QStringLiteral("x"))},
        ReadCase{"array[1,2]", dbe::FieldType::Text, QVariant(QStringLiteral("{1,2}"))},
        ReadCase{"date '2026-02-28'", dbe::FieldType::Date, QVariant(QDate(2026, 2, 28))},
        ReadCase{"timestamp '2026-03-01 13:45:10.123456'", dbe::FieldType::DateTime,
                 QVariant(QDateTime(QDate(2026, 3, 1), QTime(13, 45, 10, 123)))},
        ReadCase{"timestamp '2026-03-01 00:00:00'", dbe::FieldType::DateTime,
                 QVariant(QDateTime(QDate(2026, 3, 1), QTime(0, 0)))},
        // A time with zone arrives in the session's zone and is read as the local time it is.
        ReadCase{"timestamptz '2026-03-01 15:00:00+00'", dbe::FieldType::DateTime,
                 QVariant(saoPauloNoon)},
        ReadCase{"timestamp '2026-03-01 13:45:10.5'", dbe::FieldType::DateTime,
                 QVariant(QDateTime(QDate(2026, 3, 1), QTime(13, 45, 10, 500)))},
        ReadCase{"'infinity'::date", dbe::FieldType::Date, QVariant(QStringLiteral("infinity"))},
        ReadCase{"date '0044-03-15 BC'", dbe::FieldType::Date,
                 QVariant(QStringLiteral("0044-03-15 BC"))},
        ReadCase{"'\\x00ff42'::bytea", dbe::FieldType::Blob,
                 QVariant(QByteArray("\x00\xff\x42", 3))},
        ReadCase{"null::int4", dbe::FieldType::Integer, QVariant()},
        ReadCase{"null::date", dbe::FieldType::Date, QVariant()},
        ReadCase{"null", dbe::FieldType::Text, QVariant()}),
    [](const ::testing::TestParamInfo<ReadCase>& param) {
        // The expressions hold characters that GoogleTest does not accept in a test name, so cases
        // are named by position.
        return "Case" + std::to_string(param.index);
    });

// The type a bound value reaches the server with, and the value the server sees.
struct BindCase {
    // An invalid QVariant stands for Null.
    QVariant value;
    const char* serverType;
    const char* serverText;
};

void PrintTo(const BindCase& c, std::ostream* out) {
    *out << c.value.typeName() << " " << c.serverText;
}

class PostgresBindTest : public PostgresDriverTest,
                         public ::testing::WithParamInterface<BindCase> {};

TEST_P(PostgresBindTest, ValuesReachTheServerTyped) {
    dbe::HostConnection c(driver, params);
    const BindCase& bc = GetParam();
    // Both uses of :v take the same argument: the first asks the server for its type, the second
    // for its value. The double colons are casts and must not be read as the start of a parameter
    // named "text".
    const dbe::ResultSet rows = c.execute(QStringLiteral("select pg_typeof(:v)::text, :v::text"),
                                          {{QStringLiteral("v"), bc.value}});
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, 0).toString(), QString::fromUtf8(bc.serverType));
    EXPECT_EQ(rows.value(0, 1).toString(), QString::fromUtf8(bc.serverText));
}

// The int 7 goes out as bigint like a qint64. 0.1 + 0.2 needs all 17 digits to survive the trip.
// The largest quint64 is beyond bigint and travels as numeric. The byte array starts with a zero
// byte, so its length must come from the array and not from a terminator; its quote and backslash
// arrive as 27 and 5c. The text with quotes and $1 must arrive as plain data. Null is sent as text
// and reads back as an empty string.
INSTANTIATE_TEST_SUITE_P(
    Types, PostgresBindTest,
    ::testing::Values(
        BindCase{QVariant(qint64(-9007199254740993LL)), "bigint", "-9007199254740993"},
        BindCase{QVariant(7), "bigint", "7"},
        BindCase{QVariant(0.1 + 0.2), "double precision", "0.30000000000000004"},
        BindCase{QVariant(std::numeric_limits<double>::quiet_NaN()), "double precision", "NaN"},
        BindCase{QVariant(QDate(2026, 12, 31)), "date", "2026-12-31"},
        BindCase{QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6))),
                 "timestamp without time zone", "2026-01-02 03:04:05.006"},
        BindCase{QVariant(QByteArray("\x00\x01'\\", 4)), "bytea", "\\x0001275c"},
        BindCase{QVariant(QStringLiteral("Pão 'x' $1")), "text", "Pão 'x' $1"},
        BindCase{QVariant(quint64(18446744073709551615ULL)), "numeric", "18446744073709551615"},
        BindCase{QVariant(), "text", ""}),
    [](const ::testing::TestParamInfo<BindCase>& param) {
        return "Case" + std::to_string(param.index);
    });

TEST_F(PostgresDriverTest, TextIsConvertedToTheTypeTheStatementNeeds) {
    // A key typed as text finds a numeric key, as a literal would.
    dbe::HostConnection c(driver, params);
    // A temporary table is seen by its own session alone and disappears with it, so the case needs
    // no clean-up.
    const QString table = QStringLiteral("kavro_keys_") + suffix;
    c.execute(QStringLiteral("create temp table %1 (codigo integer, dia date, valor numeric)")
                  .arg(table));
    // All three arguments are strings, while the columns are integer, date and numeric.
    c.execute(QStringLiteral("insert into %1 values (:c, :d, :v)").arg(table),
              {{QStringLiteral("c"), QStringLiteral("12")},
               {QStringLiteral("d"), QStringLiteral("2026-05-04")},
               {QStringLiteral("v"), QStringLiteral("10.25")}});
    // The parameter is named "1", so a name may consist of digits. An integer column is compared
    // with the text "12" and must still find its row.
    const dbe::ResultSet rows =
        c.execute(QStringLiteral("select dia, valor from %1 where codigo = :1").arg(table),
                  {{QStringLiteral("1"), QStringLiteral("12")}});
    ASSERT_EQ(rows.rowCount(), 1);
    // The values come back as a date and a double, which shows that the columns hold typed values
    // and not the text that was bound.
    EXPECT_EQ(rows.value(0, 0), QVariant(QDate(2026, 5, 4)));
    EXPECT_EQ(rows.value(0, 1), QVariant(10.25));
}

TEST_F(PostgresDriverTest, OneStatementRunsWithArgumentsOfChangingTypes) {
    dbe::HostConnection c(driver, params);
    // Prepared once and run five times. Integer, Null, text, date and integer again follow each
    // other, so a type settled for one run must not be forced on the next.
    dbe::HostStatement s = c.prepare(QStringLiteral("select coalesce(:v::text, 'none')"));
    const std::pair<QVariant, QString> runs[] = {
        {QVariant(qint64(5)), QStringLiteral("5")},
        {QVariant(), QStringLiteral("none")},
        {QVariant(QStringLiteral("abc")), QStringLiteral("abc")},
        {QVariant(QDate(2026, 1, 31)), QStringLiteral("2026-01-31")},
        {QVariant(qint64(6)), QStringLiteral("6")},
    };
    for (const auto& [value, expected] : runs)
        EXPECT_EQ(s.execute(std::vector<QVariant>{value}).value(0, 0).toString(), expected);
}

TEST_F(PostgresDriverTest, StatementsLetGoAreDroppedFromTheServer) {
    dbe::HostConnection c(driver, params);
    // pg_prepared_statements lists the statements of the asking session, so the count must run on
    // the same connection. Whatever the counting adds itself is in `before` as well, which is why
    // the checks compare with it and not with zero.
    const auto prepared = [&] {
        return scalar(c, QStringLiteral("select count(*) from pg_prepared_statements"))
            .toLongLong();
    };
    const qint64 before = prepared();
    // The texts run from "select :i + 0" to "select :i + 4". They all differ, so none can reuse
    // another's statement, and a leak would raise the count by up to five.
    for (int i = 0; i < 5; ++i)
        c.execute(QStringLiteral("select :i + %1").arg(i), {{QStringLiteral("i"), i}});
    {
        dbe::HostStatement kept = c.prepare(QStringLiteral("select :k"));
        // Run once before counting, so that the statement has reached the server by then.
        kept.execute(std::vector<QVariant>{QVariant(1)});
        EXPECT_EQ(prepared(), before + 1);
    }
    // The end of the block destroyed `kept`, and its statement must be gone from the server with
    // it.
    EXPECT_EQ(prepared(), before);
}

TEST_F(PostgresDriverTest, AScriptWithoutParametersRunsWhole) {
    dbe::HostConnection c(driver, params);
    const QString table = QStringLiteral("kavro_script_") + suffix;
    // Four statements in one text, without arguments. The :colon and the $1 inside the comment
    // must not be taken for parameters, or the script would ask for values nobody gave.
    const dbe::ResultSet rows = c.execute(QStringLiteral("create temp table %1 (a int);\n"
                                                         "insert into %1 values (1), (2);\n"
                                                         "-- a comment with a :colon and a $1\n"
                                                         "select sum(a) as total from %1;\n"
                                                         "update %1 set a = a + 1;")
                                              .arg(table));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, 0), QVariant(qint64(3))) << "the rows of the last query";
    // The select's own row is not counted: 2 inserted plus 2 updated make 4.
    EXPECT_EQ(rows.rowsAffected(), 4) << "two inserted and two updated";

    // A failing statement stops the script, and the server keeps nothing of it.
    const QString message = messageOf(
        [&] { c.execute(QStringLiteral("insert into %1 values (10); select 1/0;").arg(table)); });
    EXPECT_EQ(message, QStringLiteral("Valor recusado pelo banco de dados: division by zero"));
    // PostgreSQL runs several statements sent as one text in a single implicit transaction, so the
    // division by zero also undoes the insert before it.
    EXPECT_EQ(scalar(c, QStringLiteral("select count(*) from %1 where a = 10").arg(table)),
              QVariant(qint64(0)));
}

TEST_F(PostgresDriverTest, ErrorsCarryThePrimaryMessageAndTheSqlState) {
    dbe::HostConnection c(driver, params);
    try {
        c.execute(QStringLiteral("do $$ begin raise exception 'CTB_ONLINE: lançamento %', 7 "
                                 "using errcode = 'P0001'; end $$"));
        FAIL() << "expected an error";
    } catch (const dbe::DbError& e) {
        // The text raised by the application arrives bare, with 7 put in for the %, and without
        // the lead that the server's own errors get below.
        EXPECT_EQ(e.message(), QStringLiteral("CTB_ONLINE: lançamento 7"));
        EXPECT_EQ(e.nativeCode(), dbe::packSqlState("P0001"));
    }
    // The application's own text under a standard code is still its own; the server's text
    // under that code gets the module's lead.
    for (const auto& [sql, expected] :
         {std::pair{"do $$ begin raise exception 'Código inválido: 2.5' using errcode = '22023'; "
                    "end $$",
                    "Código inválido: 2.5"},
          std::pair{"select date '5874897-12-31' + 1",
                    "Valor recusado pelo banco de dados: date out of range"}}) {
        // messageOf() also fails the case when a statement raises nothing. The second statement
        // adds a day to the last date PostgreSQL can store, which makes the server itself raise
        // the error.
        EXPECT_EQ(messageOf([&] { c.execute(QString::fromUtf8(sql)); }),
                  QString::fromUtf8(expected));
    }
    try {
        c.execute(QStringLiteral("select * from kavro_no_such_table where x = :x"),
                  {{QStringLiteral("x"), 1}});
        FAIL() << "expected an error";
    } catch (const dbe::DbError& e) {
        // A command the server cannot run gets a different lead from a value it rejects, and the
        // server's own message follows it.
        EXPECT_EQ(e.message(), QStringLiteral("O banco de dados recusou o comando: relation "
                                              "\"kavro_no_such_table\" does not exist"));
        EXPECT_EQ(e.nativeCode(), dbe::packSqlState("42P01"));
    }
    // The two codes differ in their last character, so the packed number must keep all five.
    EXPECT_NE(dbe::packSqlState("42P01"), dbe::packSqlState("42P07"));
}

TEST_F(PostgresDriverTest, TransactionsCommitRollBackAndNeverHideAFailure) {
    dbe::HostConnection c(driver, params);
    const QString table = QStringLiteral("kavro_tx_") + suffix;
    c.execute(QStringLiteral("create temp table %1 (a int primary key)").arg(table));
    // Counts over the same connection: the table is temporary, and no other session could see it.
    const auto count = [&] {
        return scalar(c, QStringLiteral("select count(*) from %1").arg(table)).toLongLong();
    };

    c.beginTransaction();
    // A second begin is refused, but the first transaction must stay open, because the insert and
    // rollback below depend on it.
    EXPECT_THROW(c.beginTransaction(), dbe::DbError);
    c.execute(QStringLiteral("insert into %1 values (:a)").arg(table), {{QStringLiteral("a"), 1}});
    c.rollback();
    EXPECT_EQ(count(), 0);

    c.beginTransaction();
    c.execute(QStringLiteral("insert into %1 values (:a)").arg(table), {{QStringLiteral("a"), 1}});
    // A text whose type the statement leaves open is prepared again as text, without harming
    // the transaction.
    EXPECT_EQ(scalar(c, QStringLiteral("select :v"), {{QStringLiteral("v"), QStringLiteral("x")}}),
              QVariant(QStringLiteral("x")));
    c.commit();
    EXPECT_EQ(count(), 1);

    // After a failed statement the server turns COMMIT into a rollback: that is an error.
    c.beginTransaction();
    c.execute(QStringLiteral("insert into %1 values (:a)").arg(table), {{QStringLiteral("a"), 2}});
    // Key 1 was committed above, so this breaks the primary key and puts the whole transaction,
    // with row 2 in it, into the failed state.
    EXPECT_THROW(c.execute(QStringLiteral("insert into %1 values (1)").arg(table)), dbe::DbError);
    EXPECT_FALSE(messageOf([&] { c.commit(); }).isEmpty());
    // Row 2 is gone and row 1 remains. That the count runs at all shows the failed commit has
    // ended the transaction.
    EXPECT_EQ(count(), 1);

    EXPECT_THROW(c.commit(), dbe::DbError) << "no transaction is active";
    EXPECT_THROW(c.rollback(), dbe::DbError) << "no transaction is active";
}

// Ends the backend of a connection from another session, as an administrator or a server
// restart would.
void terminateBackend(const dbe::ParamList& params, qint64 pid) {
    dbe::HostConnection admin(driver, params);
    // A qint64 is bound as bigint, but pg_terminate_backend() takes an integer and PostgreSQL does
    // not narrow a bigint by itself in a call, so the cast is needed. Both sessions use the same
    // parameters and so the same role, which may end its own sessions.
    admin.execute(QStringLiteral("select pg_terminate_backend(:pid::int)"),
                  {{QStringLiteral("pid"), pid}});
}

TEST_F(PostgresDriverTest, ALostConnectionIsReportedAndANewOneWorks) {
    dbe::Database db;
    db.setDatabaseName(QStringLiteral("Lost_Base"));
    db.setDriverName(driver);
    db.setParams(params);

    dbe::Query q(QStringLiteral("Lost_Base"));
    q.setSql(QStringLiteral("select pg_backend_pid() as pid"));
    q.open();
    // The id of the server process behind the component's connection, used to end it here and to
    // recognise a new one at the end.
    const qint64 pid = q.fieldByName(QStringLiteral("pid")).asInteger();
    terminateBackend(params, pid);

    q.setSql(QStringList{QStringLiteral("select :n as n")});
    q.paramByName(QStringLiteral("n")).setInteger(1);
    // The first statement after the server process has ended is where the loss is reported.
    const QString lost = messageOf([&] { q.open(); });
    EXPECT_TRUE(
        lost.contains(QStringLiteral("A conexão com o servidor de banco de dados foi perdida")))
        << lost.toStdString();
    // The component must not reconnect by itself: settings and open work of the old session are
    // gone, and the caller has to learn of that.
    EXPECT_THROW(db.connection(), dbe::DbError);
    EXPECT_FALSE(messageOf([&] { q.open(); }).isEmpty()) << "still closed, not crashed";

    // An explicit close() clears the lost state, after which opening the query connects again. The
    // query still has its SQL and the value 1 for :n.
    db.close();
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("n")).asInteger(), 1);
    dbe::Query pidAgain(QStringLiteral("Lost_Base"));
    pidAgain.setSql(QStringLiteral("select pg_backend_pid()"));
    pidAgain.open();
    // A different process id proves that this is a new session.
    EXPECT_NE(pidAgain.field(0).asInteger(), pid);
}

// The value of the last occurrence of a keyword, as libpq reads it; empty when absent.
QByteArray keywordValue(const dbe::ConnectionKeywordList& keywords, const char* keyword) {
    QByteArray value;
    // The loop runs to the end without a break, so a later entry replaces an earlier one.
    for (const auto& [name, v] : keywords) {
        if (name == keyword)
            value = v;
    }
    return value;
}

TEST(PostgresKeywordsTest, KeepalivesAreOnUnlessTurnedOff) {
    // Turning keepalives off also sets the user timeout to 0 but leaves the idle time at 30.
    // Setting the idle time changes nothing else. libpq reads the idle time in seconds and the
    // user timeout in milliseconds, so 90000 is 90 seconds.
    struct Case {
        QStringList params;
        const char* keepalives;
        const char* idle;
        const char* userTimeout;
    };
    const Case cases[] = {
        {{QStringLiteral("HOST=db")}, "1", "30", "90000"},
        {{QStringLiteral("KEEPALIVES=TRUE")}, "1", "30", "90000"},
        {{QStringLiteral("KEEPALIVES=FALSE")}, "0", "30", "0"},
        {{QStringLiteral("KEEPALIVES IDLE=5")}, "1", "5", "90000"},
    };
    for (const Case& c : cases) {
        // Only the keyword list is built, without connecting, so this test needs no server and
        // does not use the fixture.
        const auto keywords = dbe::postgresConnectionKeywords(dbe::ParamList(c.params));
        SCOPED_TRACE(c.params.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(keywordValue(keywords, "keepalives"), QByteArray(c.keepalives));
        EXPECT_EQ(keywordValue(keywords, "keepalives_idle"), QByteArray(c.idle));
        EXPECT_EQ(keywordValue(keywords, "tcp_user_timeout"), QByteArray(c.userTimeout));
    }
    // A connection string comes after the defaults, so its own keepalive settings win.
    const auto keywords = dbe::postgresConnectionKeywords(
        dbe::ParamList({QStringLiteral("CONNINFO=host=db keepalives=0")}));
    const auto defaults = std::find_if(keywords.begin(), keywords.end(),
                                       [](const auto& k) { return k.first == "keepalives"; });
    // The connection string travels as the value of "dbname", which libpq can expand in place. Its
    // settings then override entries that come earlier in the list.
    const auto conninfo = std::find_if(keywords.begin(), keywords.end(),
                                       [](const auto& k) { return k.first == "dbname"; });
    ASSERT_NE(conninfo, keywords.end());
    // If "keepalives" were missing, its position would be the end of the list and this check would
    // fail, so it needs no ASSERT of its own.
    EXPECT_LT(defaults - keywords.begin(), conninfo - keywords.begin());
}

TEST_F(PostgresDriverTest, TheStatementTimeoutIsTheSessionsAndOffByDefault) {
    // The parameter is in seconds and may have a fraction: 0.25 becomes 250ms. Text that is not a
    // number, such as "zero", gives 0, which PostgreSQL takes as no limit, the same as leaving the
    // parameter out.
    struct Case {
        const char* timeout; // STATEMENT TIMEOUT parameter; null for none
        const char* shown;   // SHOW statement_timeout
    };
    const Case cases[] = {{nullptr, "0"}, {"2", "2s"}, {"0.25", "250ms"}, {"zero", "0"}};
    for (const Case& c : cases) {
        // A fresh copy for each case, so that timeouts do not pile up in the fixture's list.
        dbe::ParamList p = params;
        if (c.timeout)
            p.append(QStringLiteral("STATEMENT TIMEOUT"), QString::fromLatin1(c.timeout));
        // The limit is given with the connection parameters, so each case needs a connection of
        // its own.
        dbe::HostConnection host(driver, p);
        EXPECT_EQ(scalar(host, QStringLiteral("show statement_timeout")).toString(),
                  QString::fromLatin1(c.shown))
            << (c.timeout ? c.timeout : "none");
    }
}

TEST_F(PostgresDriverTest, AHostHandleWhoseServerWentAwayReadsAsInvalid) {
    dbe::HostConnection host(driver, params);
    const qint64 pid = scalar(host, QStringLiteral("select pg_backend_pid()")).toLongLong();
    terminateBackend(params, pid);
    const QString lost = messageOf([&] { host.execute(QStringLiteral("select 1")); });
    // Used directly, without the Database component, the connection must pass on the server's
    // reason for ending the session.
    EXPECT_TRUE(lost.contains(QStringLiteral("terminating connection"))) << lost.toStdString();

    dbe::Database db;
    // The host object still exists and returns a handle, but the session behind it has ended, so
    // adopting it must be refused.
    EXPECT_THROW(db.adopt(host.handle()), dbe::DbError);
    // Closing after the loss must not throw, so that the host can clean up as usual.
    EXPECT_NO_THROW(host.close());
}

} // namespace
