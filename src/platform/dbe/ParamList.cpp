/*
 * Keeps connection parameters as "name=value" lines in their given order and finds them by name
 * without regard to case.
 */
#include "dbe/ParamList.h"

#include <QRegularExpression>

namespace dbe {

ParamList::ParamList(QStringList lines)
    : lines_(std::move(lines)) {}

// Accepts both "\n" and "\r\n" line ends and drops empty lines.
ParamList ParamList::fromText(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    QStringList lines = text.split(lineBreak, Qt::SkipEmptyParts);
    return ParamList(std::move(lines));
}

std::optional<QString> ParamList::value(const QString& name) const {
    for (const QString& line : lines_) {
        // Only the first '=' separates, so "a=b=c" gives "b=c" for "a". A line without one is a
        // name with an empty value; nullopt means that no line has the name. Spaces are not
        // trimmed.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QStringView lineName = eq < 0 ? QStringView(line) : QStringView(line).left(eq);
        if (lineName.compare(name, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return std::nullopt;
}

QString ParamList::valueOr(const QString& name, const QString& fallback) const {
    return value(name).value_or(fallback);
}

// Adds without replacing: value() returns the first match, so an earlier line of the same name
// still wins.
void ParamList::append(const QString& name, const QString& value) {
    lines_.append(name + QLatin1Char('=') + value);
}

} // namespace dbe
