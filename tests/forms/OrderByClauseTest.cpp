/*
 * Feeds forms::sqlOrderedBy a statement as a list of lines and a field name, and compares the
 * whole list that comes back. The table covers one call at a time: where the statement is cut,
 * what is appended and how the name is quoted. The last test passes every result back in as the
 * next input, to show that ordering again replaces the clause rather than adding another.
 */
#include "forms/OrderByClause.h"

#include <gtest/gtest.h>

namespace {

struct RewriteCase {
    const char* label;
    QStringList sql;
    QString field;
    QStringList expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RewriteCase. Failures then name the case by its label.
void PrintTo(const RewriteCase& c, std::ostream* os) {
    *os << c.label;
}

const QString where = QStringLiteral("/* Clausula WHERE */");
const QString orderBy = QStringLiteral("/* Clausula ORDER BY */");

class SqlOrderedByTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(SqlOrderedByTest, RewritesFromTheLastMarker) {
    const RewriteCase& c = GetParam();
    EXPECT_EQ(forms::sqlOrderedBy(c.sql, c.field), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, SqlOrderedByTest,
    ::testing::Values(
        RewriteCase{"no marker gains the WHERE marker, the marker and the clause",
                    {"select * from (", "select codigo, nome from t", ") x"},
                    "NOME",
                    {"select * from (", "select codigo, nome from t", ") x", where, orderBy,
                     "ORDER BY \"NOME\""}},
        RewriteCase{"the marker line and what follows are replaced",
                    {"select * from t", where, "where a = :a", orderBy, "ORDER BY \"A\""},
                    "B",
                    {"select * from t", where, "where a = :a", orderBy, "ORDER BY \"B\""}},
        RewriteCase{"the last of several markers wins",
                    {"select * from t", orderBy, "ORDER BY 1", orderBy, "ORDER BY 2"},
                    "C",
                    {"select * from t", orderBy, "ORDER BY 1", orderBy, "ORDER BY \"C\""}},
        RewriteCase{"whatever follows the marker is dropped",
                    {"select * from t", orderBy, "ORDER BY 1", "-- comment", "limit 10"},
                    "D",
                    {"select * from t", orderBy, "ORDER BY \"D\""}},
        RewriteCase{"a marker within a longer line counts",
                    {"select * from t", "  " + orderBy + " order by 1"},
                    "E",
                    {"select * from t", orderBy, "ORDER BY \"E\""}},
        RewriteCase{"a marker on the first line does not count",
                    {orderBy + " select * from t"},
                    "F",
                    {orderBy + " select * from t", where, orderBy, "ORDER BY \"F\""}},
        RewriteCase{
            "the marker is matched with its exact case",
            {"select * from t", "/* clausula order by */"},
            "G",
            {"select * from t", "/* clausula order by */", where, orderBy, "ORDER BY \"G\""}},
        RewriteCase{"double quotes in the name are doubled",
                    {"select * from t"},
                    "Valor \"R$\"",
                    {"select * from t", where, orderBy, "ORDER BY \"Valor \"\"R$\"\"\""}}));

// The first pass adds three lines after the select; the later passes find the marker at index 2
// and rewrite from there, so the list stays at four lines.
TEST(SqlOrderedBy, RepeatedClicksKeepOneMarkerAndOneClause) {
    QStringList sql{QStringLiteral("select * from t")};
    for (const char* field : {"A", "B", "B", "C"})
        sql = forms::sqlOrderedBy(sql, QString::fromLatin1(field));
    EXPECT_EQ(sql, (QStringList{"select * from t", where, orderBy, "ORDER BY \"C\""}));
    EXPECT_EQ(sql.count(orderBy), 1);
    EXPECT_EQ(sql.filter(QStringLiteral("ORDER BY \"")).size(), 1);
}

} // namespace
