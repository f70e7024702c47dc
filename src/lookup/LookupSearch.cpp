#include "LookupSearch.h"

#include "data/SqlDialect.h"
#include "dbe/Query.h"

#include <QRadioButton>

namespace lookup {
namespace {

// The accent-folding function of each server (dbe::accentFolded folds the typed value alike).
const data::DialectSql accentFold{QStringLiteral("kavro_sem_acento"),
                                  QStringLiteral("kavro.sem_acento")};

} // namespace

CaseMode caseModeOf(const QRadioButton& upper, const QRadioButton& lower) {
    if (upper.isChecked())
        return CaseMode::Upper;
    if (lower.isChecked())
        return CaseMode::Lower;
    return CaseMode::Exact;
}

void writeSearchCondition(dbe::Query& query, const QString& column, const QString& operador,
                          CaseMode mode, const QString& text) {
    // PostgreSQL neither upper-cases nor LIKEs numbers and dates: those columns are cast to text.
    bool nonText = false;
    if (data::currentDialect() == data::Dialect::Postgres) {
        const auto field = query.isActive() ? query.findField(column) : std::nullopt;
        nonText = !field || field->type() != dbe::FieldType::Text;
    }
    const Condition condition = searchCondition(column, operador, mode, text, nonText,
                                                accentFold.in(data::currentDialect()));
    QStringList lines = query.sql();
    replaceCondition(lines, condition.line);
    query.setSql(lines);
    if (condition.bindsValue)
        query.paramByName(searchParameter).setText(condition.value);
}

} // namespace lookup
