// The lookups' LIKE predicates match what the user typed literally: only the wildcards the
// operator adds are wildcards, on every database.
#include "lookup/LookupSql.h"

#include <gtest/gtest.h>

namespace {

TEST(LookupSqlTest, TypedBackslashPercentAndUnderscoreAreEscaped) {
    struct Case {
        const char* operador;
        const char* typed;
        const char* text;
        const char* value;
    };
    const Case cases[] = {
        {"Contendo", "são", "LIKE :PesquisaValor ESCAPE '\\'", "%são%"},
        {"Contendo", "a%b_c\\d", "LIKE :PesquisaValor ESCAPE '\\'", "%a\\%b\\_c\\\\d%"},
        {"Iniciado", " C:\\temp\\ ", "LIKE :PesquisaValor ESCAPE '\\'", "C:\\\\temp\\\\%"},
        {"Finalizado", "100%", "LIKE :PesquisaValor ESCAPE '\\'", "%100\\%"},
        {"Finalizado", "", "LIKE :PesquisaValor ESCAPE '\\'", "%"},
        // Comparisons take the value as it is.
        {"=", "a%b\\", "= :PesquisaValor", "a%b\\"},
        {"<>", "_x", "<> :PesquisaValor", "_x"},
        {"Depois", "x", "", ""},
    };
    for (const Case& c : cases) {
        const lookup::Predicate p =
            lookup::Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.typed));
        EXPECT_EQ(p.text, QString::fromUtf8(c.text)) << c.operador << " " << c.typed;
        EXPECT_EQ(p.value, QString::fromUtf8(c.value)) << c.operador << " " << c.typed;
    }
}

} // namespace
