#pragma once

#include <QString>
#include <QStringList>

// Statement pieces shared by the lookup dialogs. A caller's statement is wrapped and only the
// lines from the two marker comments (data/StatementMarkers.h) on are rewritten; user input
// never becomes statement text.
namespace lookup {

// The parameter that carries the search value in a condition line.
inline const QString searchParameter = QStringLiteral("PesquisaValor");

// Drops blanks and control characters (anything up to the space) at both ends.
QString trimBlanks(const QString& text);

// The escape character of every LIKE the lookups write, given explicitly: PostgreSQL's default
// is a backslash, SQLite has none, so a typed backslash would otherwise mean different things.
inline const QString likeEscapeClause = QStringLiteral(" ESCAPE '\\'");

// `text` as a LIKE pattern that matches it literally: backslash, % and _ preceded by a
// backslash.
QString escapeLikePattern(const QString& text);

// A condition's comparison and the value to bind to `searchParameter`.
struct Predicate {
    QString text; // e.g. "LIKE :PesquisaValor"
    QString value;
    bool isLike = false;
};

// The predicate for an operator item ("Contendo", "Iniciado", "Finalizado", "=", "<", "<=",
// ">", ">=", "<>") and an already case-converted value. An unknown operator gives an empty text.
// The LIKE operators match the typed value literally: only the % they add are wildcards.
Predicate Predicado(const QString& operador, const QString& valor);
// The operator items Predicado knows, in the order the report windows' dialogs list them.
QStringList operatorItems();

// How a search compares: both sides upper-cased, both lower-cased, or as typed.
enum class CaseMode { Upper, Lower, Exact };

// The typed value as the column is compared: upper- or lower-cased, and in those two modes
// with its accents folded (dbe::accentFolded); as typed in the exact mode.
QString caseConverted(CaseMode mode, const QString& value);
// The searched column; `asText` casts it first, for servers that neither upper-case nor LIKE a
// number or a date. In the upper and lower modes `accentFold` (the server's accent-folding
// function, none when empty) folds it before the case changes, so that "debito" finds
// "DÉBITO".
QString columnExpression(CaseMode mode, const QString& fieldName, bool asText,
                         const QString& accentFold = {});

// The condition line of a search, "WHERE <column> <predicate>", and the value to bind to
// `searchParameter`. `nonTextColumn` says that the column is no text on a server that neither
// upper-cases nor LIKEs other types; the column is then cast where the comparison needs text.
// Without a column or a known operator the condition holds for every row and binds nothing.
struct Condition {
    QString line;
    QString value;
    bool bindsValue = false;
};
Condition searchCondition(const QString& fieldName, const QString& operador, CaseMode mode,
                          const QString& text, bool nonTextColumn, const QString& accentFold = {});

// Replaces whatever stands between the WHERE marker and the ORDER BY marker (the last of each)
// with `conditionLine`; the markers stay.
void replaceCondition(QStringList& lines, const QString& conditionLine);
// Replaces everything from the last ORDER BY marker on with the marker and `orderLine`.
void replaceOrder(QStringList& lines, const QString& orderLine);

// The statement a click on a column title makes of `lines`: the where-clause kept, an order
// clause on the column whose direction toggles through the marker comments " ASC /* ORDER ASC */"
// and " DESC /* ORDER DESC */", or none when the statement was already ordered by exactly that
// quoted column.
QString resortedStatement(const QStringList& lines, const QString& fieldName);

} // namespace lookup
