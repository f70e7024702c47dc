/*
 * Runs dbe::Query against the backends that driverBackends() lists, to check that values,
 * parameters, cursor moves and errors behave alike on them. For a ready driver the fixture
 * registers a database as Q_Base and creates a scratch table in it, which TearDown drops again.
 * The tests never hand the Database object to a Query: that shared name is the only link between
 * the two. From there each test sets its SQL, binds whatever parameters it has, and then calls
 * execSql for a change or open for rows.
 */
#include "dbe/Query.h"

#include "DriverBackends.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/HostConnection.h"

#include <gtest/gtest.h>

using kavro::test::DriverBackend;

namespace {

class QueryTest : public kavro::test::DriverBackendTest {
protected:
    void SetUp() override {
        DriverBackendTest::SetUp();
        // Returning here leaves table empty, which is how TearDown knows that there is nothing to
        // drop.
        if (!kavro::test::driverReady())
            return;
        db.setDatabaseName(QStringLiteral("Q_Base"));
        db.setDriverName(GetParam()->driverName());
        db.setParams(GetParam()->params());
        table = kavro::test::scratchTableName();
        // The column types are the backend's own spelling, used by position: integer, float, text,
        // date, date-time, blob. The field type checks in the round-trip test depend on this
        // order.
        const QStringList types = GetParam()->typedColumns();
        run(QStringLiteral("create table %1 (id %2, amount %3, name %4, day %5, moment %6, "
                           "picture %7)")
                .arg(table, types[0], types[1], types[2], types[3], types[4], types[5]));
    }
    // Members outlive TearDown, so db is still registered as Q_Base when the drop runs.
    void TearDown() override {
        if (!table.isEmpty())
            run(QStringLiteral("drop table %1").arg(table));
    }

    // For statements that have no parameters and return no rows. A DbError is not caught, so a
    // failed statement fails the test that asked for it.
    void run(const QString& sql) {
        dbe::Query q(QStringLiteral("Q_Base"));
        q.setSql(sql);
        q.execSql();
    }

    dbe::Database db;
    QString table;
};

TEST_P(QueryTest, TypedValuesAndNullRoundTrip) {
    dbe::Query insert(QStringLiteral("Q_Base"));
    insert.setSql(QStringList{
        QStringLiteral("insert into %1 (id, amount, name, day, moment, picture)").arg(table),
        QStringLiteral("values (:id, :amount, :name, :day, :moment, :picture)")});
    // The length is given because the third byte is zero: built from the literal alone, the array
    // would end after "BM".
    const QByteArray bytes("BM\x00\x01\xff", 5);
    insert.paramByName(QStringLiteral("id")).setInteger(1);
    insert.paramByName(QStringLiteral("amount")).setFloat(-1234.56);
    // The accents test the text encoding, and the quotes would end an SQL literal if the value
    // were pasted into the statement.
    insert.paramByName(QStringLiteral("name")).setText(QStringLiteral("Pão de Açúcar 'SA'"));
    insert.paramByName(QStringLiteral("day")).setDate(QDate(2026, 2, 28));
    insert.paramByName(QStringLiteral("moment"))
        .setDateTime(QDateTime(QDate(2026, 3, 1), QTime(13, 45, 10)));
    insert.paramByName(QStringLiteral("picture")).setBlob(bytes);
    insert.execSql();
    EXPECT_EQ(insert.rowsAffected(), 1);

    // The same Query runs a second time. Every parameter is given a new value, so nothing from the
    // first row is carried into the second.
    insert.paramByName(QStringLiteral("id")).setInteger(2);
    for (const char* name : {"amount", "name", "day", "moment", "picture"})
        insert.paramByName(QString::fromLatin1(name)).setNull();
    insert.execSql();

    dbe::Query select(QStringLiteral("Q_Base"));
    // The order puts the filled row first and the null row second, as the checks below expect.
    select.setSql(QStringLiteral("select * from %1 order by id").arg(table));
    select.open();
    ASSERT_EQ(select.recordCount(), 2);
    // Upper case here and lower case further down: whichever case the driver reports, one of the
    // two differs from it, so the lookup has to ignore case.
    EXPECT_EQ(select.fieldByName(QStringLiteral("ID")).type(), dbe::FieldType::Integer);
    EXPECT_EQ(select.fieldByName(QStringLiteral("AMOUNT")).type(), dbe::FieldType::Float);
    EXPECT_EQ(select.fieldByName(QStringLiteral("NAME")).type(), dbe::FieldType::Text);
    EXPECT_EQ(select.fieldByName(QStringLiteral("DAY")).type(), dbe::FieldType::Date);
    EXPECT_EQ(select.fieldByName(QStringLiteral("MOMENT")).type(), dbe::FieldType::DateTime);
    EXPECT_EQ(select.fieldByName(QStringLiteral("PICTURE")).type(), dbe::FieldType::Blob);

    EXPECT_DOUBLE_EQ(select.fieldByName(QStringLiteral("amount")).asFloat(), -1234.56);
    EXPECT_EQ(select.fieldByName(QStringLiteral("name")).asString(),
              QStringLiteral("Pão de Açúcar 'SA'"));
    EXPECT_EQ(select.fieldByName(QStringLiteral("day")).asDate(), QDate(2026, 2, 28));
    EXPECT_EQ(select.fieldByName(QStringLiteral("day")).displayText(),
              QStringLiteral("28/02/2026"));
    EXPECT_EQ(select.fieldByName(QStringLiteral("moment")).asDateTime(),
              QDateTime(QDate(2026, 3, 1), QTime(13, 45, 10)));
    EXPECT_EQ(select.fieldByName(QStringLiteral("picture")).asBytes(), bytes);

    // Moves to the null row. The assertion stops the test on failure, since the checks below would
    // otherwise read the wrong row.
    ASSERT_TRUE(select.next());
    for (const char* name : {"amount", "name", "day", "moment", "picture"}) {
        const dbe::Field f = select.fieldByName(QString::fromLatin1(name));
        EXPECT_TRUE(f.isNull()) << name;
        // A null reads as empty text, and as 0.0 for the number below, so only isNull tells it
        // from a real empty or zero value.
        EXPECT_EQ(f.asString(), QString()) << name;
    }
    EXPECT_DOUBLE_EQ(select.fieldByName(QStringLiteral("amount")).asFloat(), 0.0);
    // Stepping past the last row returns false and is what sets eof.
    EXPECT_FALSE(select.next());
    EXPECT_TRUE(select.eof());
}

TEST_P(QueryTest, EveryOccurrenceOfANameGetsTheOneValue) {
    // In both rows amount is ten times id, so one value of k matches a single row by both
    // conditions. If :k got 2 and :K got 1, the query would return two rows.
    run(QStringLiteral("insert into %1 (id, amount) values (1, 10)").arg(table));
    run(QStringLiteral("insert into %1 (id, amount) values (2, 20)").arg(table));
    dbe::Query q(QStringLiteral("Q_Base"));
    q.setSql(QStringList{QStringLiteral("select id from %1").arg(table),
                         QStringLiteral(" where id = :k or amount = :K * 10 order by id")});
    ASSERT_EQ(q.params().size(), 1u);
    q.paramByName(QStringLiteral("k")).setInteger(2);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0).asInteger(), 2);

    // Re-running with another value reuses the prepared statement.
    q.paramByName(QStringLiteral("k")).setInteger(1);
    // No close is needed first: open on an open query runs it again and replaces the rows.
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

TEST_P(QueryTest, EmptyResultsAndMissingThings) {
    dbe::Query q(QStringLiteral("Q_Base"));
    q.setSql(QStringLiteral("select id from %1 where id = :id").arg(table));
    EXPECT_THROW(q.open(), dbe::DbError) << "an unbound parameter is refused";
    // Null counts as a bound value, so open now succeeds. In SQL id = NULL is never true, hence
    // the empty result.
    q.paramByName(QStringLiteral("id")).setNull();
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.fieldByName(QStringLiteral("id")).value(), dbe::DbError);
    EXPECT_THROW(q.fieldByName(QStringLiteral("nope")), dbe::DbError);
    EXPECT_THROW(q.paramByName(QStringLiteral("nope")), dbe::DbError);
    q.close();
    // After close the count is an error rather than zero, which keeps a closed query apart from an
    // empty one.
    EXPECT_THROW(q.recordCount(), dbe::DbError);
}

TEST_P(QueryTest, ErrorsCarryTheDriversOwnText) {
    dbe::Query q(QStringLiteral("Q_Base"));
    q.setSql(QStringLiteral("select * from no_such_table_here"));
    try {
        q.open();
        FAIL() << "expected an error";
    } catch (const dbe::DbError& e) {
        // The wording differs between drivers, so the test looks only for the table name.
        EXPECT_TRUE(e.message().contains(QStringLiteral("no_such_table_here"))) << e.what();
    }
}

TEST_P(QueryTest, LocalEditsStayInTheFetchedRows) {
    run(QStringLiteral("insert into %1 (id, name) values (1, 'a')").arg(table));
    dbe::Query q(QStringLiteral("Q_Base"));
    q.setSql(QStringLiteral("select id, name from %1").arg(table));
    q.open();
    // Row 0, column 1, which is name. The edit changes what the field reads but not the table, so
    // the next open brings back "a".
    q.setLocalValue(0, 1, QStringLiteral("edited"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("edited"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("a"));
}

// The backend's name becomes part of the test name, so it must be unique and hold only characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Drivers, QueryTest, ::testing::ValuesIn(kavro::test::driverBackends()),
                         [](const auto& param) { return param.param->name().toStdString(); });

} // namespace
