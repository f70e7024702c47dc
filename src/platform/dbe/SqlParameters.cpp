/*
 * Scans a statement once, left to right, to locate its named parameters, and later rebuilds the
 * text with the driver's placeholders. The constructor steps over quoted text, comments and
 * dollar-quoted bodies, and records where each name stands and which parameter it belongs to.
 * render() needs those records in text order and without overlap, which the forward scan gives.
 */
#include "SqlParameters.h"

namespace dbe {
namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a quoted run that starts at `from` (the opening quote); a doubled quote
// inside is an escaped quote. An unterminated run extends to the end.
qsizetype skipQuoted(const QString& s, qsizetype from, QChar quote) {
    qsizetype i = from + 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

// PostgreSQL dollar quoting: $tag$ ... $tag$. Returns `from` when no tag opens here.
qsizetype skipDollarQuoted(const QString& s, qsizetype from) {
    qsizetype i = from + 1;
    while (i < s.size() && isNameChar(s[i]) && !s[i].isDigit())
        ++i;
    if (i >= s.size() || s[i] != QLatin1Char('$'))
        return from;
    // The tag keeps both dollar signs: in "$a$x$a$" it is "$a$", the search starts at 3, finds 4
    // and returns 7. Without a closing tag the body runs to the end.
    const QString tag = s.mid(from, i - from + 1);
    const qsizetype end = s.indexOf(tag, i + 1);
    return end < 0 ? s.size() : end + tag.size();
}

} // namespace

SqlParameters::SqlParameters(const QString& sql)
    : sql_(sql) {
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(sql, i, c);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('$')) {
            const qsizetype after = skipDollarQuoted(sql, i);
            // An unchanged index means no tag opened; the dollar sign is then stepped over alone,
            // or the loop would never advance.
            i = after == i ? i + 1 : after;
        } else if (c == QLatin1Char(':')) {
            // Both characters are consumed together, since the second colon of "::int" would
            // otherwise start a parameter named "int".
            if (next == QLatin1Char(':') || next == QLatin1Char('=')) {
                i += 2;
                continue;
            }
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql[end]))
                ++end;
            if (end == i + 1) {
                ++i;
                continue;
            }
            const QString name = sql.mid(i + 1, end - i - 1);
            // A repeated name shares the first one's index: ":a, :b, :A" gives the names a and b
            // and the indexes 0, 1, 0.
            int index = indexOf(name);
            if (index < 0) {
                names_.append(name);
                index = int(names_.size()) - 1;
            }
            occurrences_.push_back({i, end - i, index});
            i = end;
        } else {
            ++i;
        }
    }
}

int SqlParameters::indexOf(const QString& name) const {
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString SqlParameters::render(const std::function<QString(int position)>& placeholder) const {
    QString out;
    out.reserve(sql_.size() + qsizetype(occurrences_.size()) * 2);
    qsizetype copied = 0;
    for (const Occurrence& occ : occurrences_) {
        // Copies the text between the previous occurrence and this one, so "x = :v or y = :V" with
        // "$n" placeholders becomes "x = $1 or y = $1".
        out += QStringView(sql_).mid(copied, occ.start - copied);
        out += placeholder(occ.parameter + 1);
        copied = occ.start + occ.length;
    }
    // The tail after the last occurrence, or the whole statement when it has no parameters.
    out += QStringView(sql_).mid(copied);
    return out;
}

} // namespace dbe
