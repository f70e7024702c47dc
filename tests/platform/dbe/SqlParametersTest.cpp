/*
 * Checks how dbe::SqlParameters finds :name markers in SQL text and renders them as a driver's
 * placeholders. Each row of the table gives a statement, the names expected from it and the text
 * expected back, and a single test body runs them all without a database.
 */
#include "dbe/SqlParameters.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* sql;
    // Unique names in order of first appearance, in the spelling met first.
    QStringList names;
    // The number n is the name's position in names, counted from 1, so a repeated name repeats its
    // number.
    const char* rendered; // placeholders written as $n
};

// GoogleTest finds this by argument type and prints the SQL for a failed case instead of the
// struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.sql;
}

class SqlParametersTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SqlParametersTest, FindsNamesAndLeavesEverythingElseAlone) {
    const ParseCase& c = GetParam();
    const dbe::SqlParameters parsed(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.names(), c.names);
    EXPECT_EQ(parsed.render([](int p) { return QStringLiteral("$%1").arg(p); }),
              QString::fromUtf8(c.rendered));
}

// In the second row :x, :X and :x fold into the one name x, and all three become $1. Colons in
// literals, quoted identifiers, comments, dollar quotes, casts and := are left as they are.
const ParseCase parseCases[] = {
    {"select * from t where a = :a", {"a"}, "select * from t where a = $1"},
    {"where a = :x or b = :X or c = :x", {"x"}, "where a = $1 or b = $1 or c = $1"},
    {"SELECT c FROM t WHERE k = :1", {"1"}, "SELECT c FROM t WHERE k = $1"},
    {"values ( :CHAVE , :DADOS )", {"CHAVE", "DADOS"}, "values ( $1 , $2 )"},
    {"where name like '*BDE*:x%' and v = :v", {"v"}, "where name like '*BDE*:x%' and v = $1"},
    {"select 'it''s :no' from t where a=:yes", {"yes"}, "select 'it''s :no' from t where a=$1"},
    {"select \"col:x\" from t where a = :a", {"a"}, "select \"col:x\" from t where a = $1"},
    {"select a::text from t where b = :b", {"b"}, "select a::text from t where b = $1"},
    {"begin x := :v; end;", {"v"}, "begin x := $1; end;"},
    {"select 1 -- :not a parameter\nfrom t where a = :a",
     {"a"},
     "select 1 -- :not a parameter\nfrom t where a = $1"},
    {"select /* :hidden */ a from t where b=:data_inicial+(:q*15)+01",
     {"data_inicial", "q"},
     "select /* :hidden */ a from t where b=$1+($2*15)+01"},
    {"select $$ :body $$ from t where a = :a", {"a"}, "select $$ :body $$ from t where a = $1"},
    {"select ':' || x, a : b from t", {}, "select ':' || x, a : b from t"},
    {"select 'unterminated :x", {}, "select 'unterminated :x"},
    {"where data between :data_inicial and :data_final and data <= :data_base",
     {"data_inicial", "data_final", "data_base"},
     "where data between $1 and $2 and data <= $3"},
};

// Without a name generator the cases are named by index from 0, so a new row in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(TrickyStatements, SqlParametersTest, ::testing::ValuesIn(parseCases));

} // namespace
