// Text comparisons that the lookups rely on behave the same on every driver: Unicode case
// conversion, LIKE with an explicit escape character, and double-quoted names that are names.

#include "DriverBackends.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/Query.h"

#include <gtest/gtest.h>

using kavro::test::DriverBackend;

namespace {

// Each test gets its own scratch table of nine rows on the driver given by the parameter. The
// queries reach it through the alias "T_Base", so db must be configured before run() or idsWhere()
// is called.
class TextSearchTest : public kavro::test::DriverBackendTest {
protected:
    void SetUp() override {
        DriverBackendTest::SetUp();
        // Returning here leaves the table name empty, which is how TearDown knows that there is
        // nothing to drop.
        if (!kavro::test::driverReady())
            return;
        db.setDatabaseName(QStringLiteral("T_Base"));
        db.setDriverName(GetParam()->driverName());
        db.setParams(GetParam()->params());
        table = kavro::test::scratchTableName();
        // The type of the name column comes from the backend, because the drivers do not share one
        // spelling for it.
        run(QStringLiteral("create table %1 (id integer, name %2)")
                .arg(table, GetParam()->typedColumns()[2]));
        // A row's id is its position here plus one, and the expected lists below rely on it:
        // "Comércio Geral" is 1 and "Contas" is 9. Inserting a name in the middle would shift
        // them. Row 6 holds single backslashes, C:\dados\caixa.
        const QStringList names{
            QStringLiteral("Comércio Geral"),  QStringLiteral("SÃO PAULO"),
            QStringLiteral("são josé"),        QStringLiteral("Maçã & Cia"),
            QStringLiteral("AÇÚCAR UNIÃO"),    QStringLiteral("C:\\dados\\caixa"),
            QStringLiteral("50% de desconto"), QStringLiteral("conta_corrente"),
            QStringLiteral("Contas"),
        };
        dbe::Query insert(QStringLiteral("T_Base"));
        insert.setSql(QStringLiteral("insert into %1 (id, name) values (:id, :name)").arg(table));
        // One query object serves the nine inserts; only the parameter values change between
        // executions.
        for (int i = 0; i < names.size(); ++i) {
            insert.paramByName(QStringLiteral("id")).setInteger(i + 1);
            insert.paramByName(QStringLiteral("name")).setText(names[i]);
            insert.execSql();
        }
    }
    void TearDown() override {
        if (!table.isEmpty())
            run(QStringLiteral("drop table %1").arg(table));
    }

    void run(const QString& sql) {
        dbe::Query q(QStringLiteral("T_Base"));
        q.setSql(sql);
        q.execSql();
    }

    // The ids of the rows for which `condition` holds with :v bound to `value`.
    QList<int> idsWhere(const QString& condition, const QString& value) {
        dbe::Query q(QStringLiteral("T_Base"));
        // The condition becomes part of the SQL text and must contain :v, while the value is bound
        // and needs no quoting. Passing both texts to one arg() call keeps a "%1" inside the
        // condition from being replaced. The ordering makes the result comparable with a fixed
        // list.
        q.setSql(QStringLiteral("select id from %1 where %2 order by id").arg(table, condition));
        q.paramByName(QStringLiteral("v")).setText(value);
        q.open();
        QList<int> ids;
        for (q.first(); !q.eof(); q.next())
            ids << q.field(0).asInteger();
        return ids;
    }

    dbe::Database db;
    QString table;
};

TEST_P(TextSearchTest, UpperAndLowerConvertAccentedLetters) {
    struct Case {
        const char* condition;
        const char* value;
        QList<int> ids;
    };
    // Converting ASCII letters alone would fail here. "SÃO%" finds row 2 as stored, but row 3,
    // "são josé", only if ã becomes Ã. "%ção%" finds nothing, because rows 4 and 5 contain ç but
    // not that sequence. In SQL the escape character is a single backslash.
    const Case cases[] = {
        {"upper(name) like :v escape '\\'", "%COMÉRCIO%", {1}},
        {"upper(name) like :v escape '\\'", "SÃO%", {2, 3}},
        {"upper(name) like :v escape '\\'", "%Ç%", {4, 5}},
        {"lower(name) like :v escape '\\'", "%ção%", {}},
        {"lower(name) like :v escape '\\'", "%ç%", {4, 5}},
        {"lower(name) like :v escape '\\'", "são%", {2, 3}},
        {"upper(name) = :v", "SÃO JOSÉ", {3}},
        {"lower(name) = :v", "açúcar união", {5}},
        // Case-sensitive as typed: only the upper-case row.
        {"name like :v escape '\\'", "%ÃO%", {2, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsWhere(QString::fromUtf8(c.condition), QString::fromUtf8(c.value)), c.ids)
            << c.condition << " with " << c.value;
}

TEST_P(TextSearchTest, AnEscapedBackslashPercentOrUnderscoreMatchesItself) {
    struct Case {
        const char* pattern;
        QList<int> ids;
    };
    // The patterns are escaped twice, once for C++ and once for LIKE. "%\\\\%" reaches the driver
    // as %\\%, which means one literal backslash between wildcards, and "%\\%%" arrives as %\%%, a
    // literal percent sign. "Conta_" has to cover the whole value, so it matches "Contas" but not
    // "conta_corrente".
    const Case cases[] = {
        {"%\\\\%", {6}},                             // contains a backslash
        {"%\\\\caixa", {6}},                         // ends with "\caixa"
        {"%caixa\\\\", {}},                          // ends with a backslash: no row, and no error
        {"C:\\\\dados%", {6}},                       // starts with
        {"%50\\% de%", {7}},                         // a literal percent sign
        {"%\\%%", {7}},        {"%conta\\_c%", {8}}, // a literal underscore
        {"%conta_%", {8}}, // _ unescaped is any one letter: "conta_" and not "Contas"
        {"Conta_", {9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            idsWhere(QStringLiteral("name like :v escape '\\'"), QString::fromUtf8(c.pattern)),
            c.ids)
            << c.pattern;
}

// SQLite by default may read an unknown double-quoted name as a string literal, so a misspelt
// column would quietly yield its own name. The driver has to report an error instead, for reads
// and for updates alike.
TEST_P(TextSearchTest, ADoubleQuotedNameThatIsNoColumnFails) {
    for (const char* sql :
         {"select \"nome_errado\" from %1", "select id from %1 where name = \"x\"",
          "update %1 set name = \"Contas\" where id = 9"}) {
        dbe::Query q(QStringLiteral("T_Base"));
        q.setSql(QString::fromLatin1(sql).arg(table));
        EXPECT_THROW(q.execSql(), dbe::DbError) << sql;
    }
    // Quoted names that exist and single-quoted strings still work.
    EXPECT_EQ(idsWhere(QStringLiteral("\"name\" = :v and 'a' = 'a'"), QStringLiteral("Contas")),
              QList<int>{9});
}

// The backend's name becomes part of the test name, so it must be unique and consist of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Drivers, TextSearchTest,
                         ::testing::ValuesIn(kavro::test::driverBackends()),
                         [](const auto& param) { return param.param->name().toStdString(); });

} // namespace
