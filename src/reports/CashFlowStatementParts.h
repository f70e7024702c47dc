#pragma once

#include "data/SqlDialect.h"

#include <QString>
#include <functional>

// Pieces of statement text that the report's statements and the drill-down statements share
// word for word, so that both decide in the same way which movement counts where. Filters start
// with "   AND " and end with a line break.
namespace cashflow::parts {

// A statement built for each server by the same function.
data::DialectSql bothDialects(const std::function<QString(data::Dialect)>& make);

// An empty species or "0" takes every species; any other text must be the movement species code
// (alias e: kavro_fin.especie_movimento).
const data::DialectSql& speciesFilter();

// Selection list 1 when :codigo_empresa is 1, every company when 0; always only the session
// user's companies. The list is bound as a JSON array of codes (:empresas), not read from the
// session's table, so the statements run alike where that table cannot be written (a read-only
// login, a standby). `column` is the company column being filtered.
QString boundCompanyFilter(data::Dialect dialect, const QString& column);

// The local company :empresa_local (0: every one) of the title or cheque `alias`.
QString localCompanyFilter(const QString& alias);

// The origin text of a title t by its origin code; `otherwise` for any other code.
QString titleOrigin(const QString& otherwise);

// A bank movement m that no receipt, payment or cheque settlement refers to: a condition that
// starts the bank statement branches' WHERE clause (lines after it start with "   AND ").
// `narrow` gives, for a settlement table's alias (r or p), a further condition on it, if any.
QString notSettled(const std::function<QString(const QString& alias)>& narrow = {});

// A bank movement m with history h that is a bank statement row proper (no transfer flag, no
// counterpart) or a transfer (a flag or a counterpart); a row that is neither (an unset flag)
// is left out.
const QString& bankStatementOrTransfer();

// The payment p's share of a cost line c (a title t without cost lines keeps the whole payment),
// rounded to cents: the value a payment branch reports.
const QString& apportionedPayment();

// The joins from a bank movement m to what classifies it, each branch's own: the payment p of a
// title t to pay with its cost lines c, the receipt r of a title t to receive, the cheque
// settlement r of cheque c; and the species e of the movement.
const QString& paymentJoins();
const QString& receiptJoins();
const QString& chequeJoins();

// The classification items that count in the cash flow, as an IN list: the closing line leaves
// out a movement whose own item is not one of them.
const QString& cashItems();

// An account's number as the report prints it: the number, and "-digit" when it has one.
QString accountNumber(const QString& alias);

// Day `offset` of the fortnight :quinzena (day 0 is its first), worked out once per statement.
const data::DialectSql& dayOfFortnight();

// The select-list entries `quinzena` and `coluna` of a row's `data`: its fortnight, and its day
// column (1..15) when the date is a whole date, null for a date-time after midnight.
const data::DialectSql& fortnightAndColumn();

// The end of the period for a movement date m.data: the lesser of the final and the base date,
// each compared as a date-time, so a movement at midnight of that day counts and one later that
// day does not. SQLite compares the stored text with a bound worked out once per statement
// (used as "m.data < bound"); PostgreSQL keeps two conditions (used as "m.data <= ...").
const data::DialectSql& periodEnd();

// The movements m of the period, from the initial date to the end above.
const data::DialectSql& periodFilter();

// The fortnight :quinzena holds a day of the period.
const data::DialectSql& fortnightInPeriod();

// The classification items (group code, item code, description, financial type) and groups
// (code, description, order, type description) the report files movements under.
const QString& itemList();
const QString& groupList();

} // namespace cashflow::parts
