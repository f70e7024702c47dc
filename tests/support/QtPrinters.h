/*
 * Overloads of PrintTo for Qt types, which GoogleTest finds through argument-dependent lookup
 * because they sit in the global namespace with those types.
 */
#pragma once

// Lets GoogleTest print Qt values readably in failure messages. Force-included in every test.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// The separator closes and reopens the quotes, so a and b print as ["a", "b"]; an empty list
// prints as [""].
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral("\", \"")).prepend('"').append('"').toStdString() << ']';
}
inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << d.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QDateTime& d, std::ostream* os) {
    *os << d.toString(Qt::ISODateWithMs).toStdString();
}
// The type name tells apart values with equal text, such as the number 1 and the string 1.
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << "QVariant(" << (v.isValid() ? v.typeName() : "null") << ", "
        << v.toString().toStdString() << ')';
}
