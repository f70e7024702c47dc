/*
 * Builds and rewrites the text of lookup statements without running them. A search passes through
 * caseConverted, Predicado and columnExpression into a Condition, whose line replaceCondition
 * places at the markers while its value is left for the caller to bind. replaceOrder rewrites the
 * tail from the order marker on. resortedStatement works differently: it finds the clauses by
 * keyword and remembers the direction in the statement text itself.
 */
#include "LookupSql.h"

#include "data/StatementMarkers.h"
#include "dbe/AccentFolding.h"

#include <stdexcept>

namespace lookup {
namespace {

// Searches from the end because the caller's wrapped statement could contain the same marker text
// earlier on.
int lastLineContaining(const QStringList& lines, const QString& marker) {
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (lines[i].contains(marker))
            return i;
    }
    return -1;
}

// Lower-cases unit by unit so that positions found in the copy are positions in the original.
QString lowerSameLength(const QString& text) {
    QString lower = text;
    for (QChar& c : lower)
        c = c.toLower();
    return lower;
}

// A substring that, like the classic Copy, is empty for a count below one.
QString copy(const QString& text, qsizetype from, qsizetype count) {
    // The guard is needed because QString::mid takes a negative count as "up to the end".
    if (count <= 0 || from >= text.size())
        return {};
    return text.mid(from, count);
}

// resortedStatement both writes and looks for these exact texts, so a change in spacing or wording
// affects how it recognises the current direction.
const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
const QString descending = QStringLiteral(" DESC /* ORDER DESC */");
const QString lineBreak = QStringLiteral("\n");

} // namespace

// Non-breaking spaces stay, unlike with QString::trimmed, because only code units up to the plain
// space are dropped.
QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

// One pass over the input, so added backslashes are not escaped again: 50%_a becomes 50\%\_a.
QString escapeLikePattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// The value is trimmed before it is escaped. "Contendo" with " 10% " binds %10\%%, where only the
// outer signs are wildcards. The plain comparisons bind the unescaped value, since a backslash
// would count as a character there.
Predicate Predicado(const QString& operador, const QString& valor) {
    const QString value = trimBlanks(valor);
    const QString parameter = QLatin1Char(':') + searchParameter;
    const QString like = QStringLiteral("LIKE ") + parameter + likeEscapeClause;
    const QString pattern = escapeLikePattern(value);
    if (operador == QStringLiteral("Contendo"))
        return {like, QLatin1Char('%') + pattern + QLatin1Char('%'), true};
    if (operador == QStringLiteral("Iniciado"))
        return {like, pattern + QLatin1Char('%'), true};
    if (operador == QStringLiteral("Finalizado"))
        return {like, QLatin1Char('%') + pattern, true};
    // Only a listed operator is copied into the statement text. The three LIKE words have already
    // returned, so just the comparison signs get here.
    if (operatorItems().contains(operador))
        return {operador + QLatin1Char(' ') + parameter, value, false};
    return {};
}

// Also the list of what Predicado accepts: an item added here without a branch of its own there is
// written into the SQL as it stands.
QStringList operatorItems() {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

// Has to stay in step with columnExpression, or the two sides of the comparison would be folded or
// cased differently.
QString caseConverted(CaseMode mode, const QString& value) {
    switch (mode) {
    case CaseMode::Upper:
        return dbe::accentFolded(value.toUpper());
    case CaseMode::Lower:
        return dbe::accentFolded(value.toLower());
    case CaseMode::Exact:
        break;
    }
    return value;
}

// Wraps from the inside out, casting first because the later functions work on text. For a quoted
// name q and a folding function f, upper mode with asText gives Upper(f(CAST(q AS text))).
QString columnExpression(CaseMode mode, const QString& fieldName, bool asText,
                         const QString& accentFold) {
    QString column = data::quotedIdentifier(fieldName);
    if (asText)
        column = QStringLiteral("CAST(%1 AS text)").arg(column);
    // The two-argument arg fills both places in one pass, so a %1 or %2 inside a column name is
    // not substituted.
    if (mode != CaseMode::Exact && !accentFold.isEmpty())
        column = QStringLiteral("%1(%2)").arg(accentFold, column);
    switch (mode) {
    case CaseMode::Upper:
        return QStringLiteral("Upper(%1)").arg(column);
    case CaseMode::Lower:
        return QStringLiteral("Lower(%1)").arg(column);
    case CaseMode::Exact:
        break;
    }
    return column;
}

Condition searchCondition(const QString& fieldName, const QString& operador, CaseMode mode,
                          const QString& text, bool nonTextColumn, const QString& accentFold) {
    // The case is converted before Predicado adds its escapes and wildcards.
    const Predicate predicate = Predicado(operador, caseConverted(mode, text));
    if (fieldName.isEmpty() || predicate.text.isEmpty())
        return {QStringLiteral("WHERE 1 = 1"), {}, false};
    // An exact comparison such as "<" keeps the column's own type; cast to text, 10 would sort
    // before 9.
    const bool asText = nonTextColumn && (mode != CaseMode::Exact || predicate.isLike);
    return {QStringLiteral("WHERE ") + columnExpression(mode, fieldName, asText, accentFold) +
                QLatin1Char(' ') + predicate.text,
            predicate.value, true};
}

void replaceCondition(QStringList& lines, const QString& conditionLine) {
    const int wi = lastLineContaining(lines, data::whereMarker);
    const int oi = lastLineContaining(lines, data::orderByMarker);
    if (wi < 0 || oi < 0)
        throw std::logic_error("lookup statement without its marker lines");
    if (oi > wi)
        lines.remove(wi, oi - wi);
    lines.insert(wi, data::whereMarker);
    lines.insert(wi + 1, conditionLine);
}

// Everything after the marker is lost, so the order clause has to be the last part of the
// statement.
void replaceOrder(QStringList& lines, const QString& orderLine) {
    const int oi = lastLineContaining(lines, data::orderByMarker);
    if (oi < 0)
        throw std::logic_error("lookup statement without its marker lines");
    lines.remove(oi, lines.size() - oi);
    lines.append(data::orderByMarker);
    lines.append(orderLine);
}

// The offsets 6 and 9 skip "where" and "order by" plus one separator. A first click on column q
// appends its ascending form, the next finds that text and writes the descending one, and a third
// finds no ascending text and starts over.
QString resortedStatement(const QStringList& lines, const QString& fieldName) {
    QString text;
    for (const QString& line : lines)
        text += line + lineBreak;
    const QString lower = lowerSameLength(text);
    const qsizetype w = lower.indexOf(QStringLiteral("where"));
    const qsizetype o = lower.indexOf(QStringLiteral("order by"));
    const qsizetype end = text.size() - lineBreak.size(); // the final line break stays out

    QString head = text;
    QString where;
    QString order;
    if (w >= 0 && o < 0) {
        where = copy(text, w + 6, end - (w + 6));
        head = text.left(w);
    } else if (o >= 0 && w < 0) {
        order = copy(text, o + 9, end - (o + 9));
        head = text.left(o);
    } else if (w >= 0 && o >= 0) {
        where = copy(text, w + 6, o - (w + 6));
        order = copy(text, o + 9, end - (o + 9));
        head = text.left(w);
    }

    QString statement = head;
    // A blank clause drops the keyword too, since "where" with nothing after it is not valid SQL.
    if (!trimBlanks(where).isEmpty())
        statement += QStringLiteral(" where ") + trimBlanks(where);

    const QString column = data::quotedIdentifier(fieldName);
    const bool wasAscending = text.contains(QStringLiteral(" order by ") + column + ascending);
    if (order != column)
        statement +=
            QStringLiteral(" order by ") + column + (wasAscending ? descending : ascending);
    return statement;
}

} // namespace lookup
