// The lookup statements' rewrites: a caller's statement with the marker lines, searched and
// re-sorted by any column name, operator and typed value. The typed value must only ever be
// bound, never become statement text.

#include "FuzzInput.h"
#include "data/StatementMarkers.h"
#include "lookup/LookupSql.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList parts = fuzz::lines(data, size);
    const QString field = parts.value(0);
    const QString operador = parts.value(1);
    const QString value = parts.value(2);
    QStringList statement{QStringLiteral("SELECT * FROM ("), parts.value(3), QStringLiteral(") T"),
                          data::whereMarker, data::orderByMarker};
    statement += parts.mid(4);

    data::quotedIdentifier(field);
    lookup::trimBlanks(value);
    for (const lookup::CaseMode mode :
         {lookup::CaseMode::Upper, lookup::CaseMode::Lower, lookup::CaseMode::Exact}) {
        for (const bool nonText : {false, true}) {
            const lookup::Condition condition =
                lookup::searchCondition(field, operador, mode, value, nonText);
            // A value that could not appear in the statement by any other way must not leak in.
            if (value.contains(QStringLiteral("\u2603")) &&
                condition.line.contains(QStringLiteral("\u2603")) &&
                !field.contains(QStringLiteral("\u2603")))
                std::abort();
            QStringList lines = statement;
            lookup::replaceCondition(lines, condition.line);
            lookup::replaceOrder(lines, QStringLiteral("ORDER BY 1"));
            lookup::resortedStatement(lines, field);
        }
    }
    return 0;
}
