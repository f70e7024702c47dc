#pragma once

#include "dbe/DbeExport.h"
#include "dbe/FieldType.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dbe {

class ResultSet;

// One column of the current row of an open data set. A light view: it reads the data set's
// row when asked, so it follows navigation.
class DBE_EXPORT Field {
public:
    Field(const ResultSet& rows, int column, const int& currentRow);
    // The field keeps the address of the row number: a temporary would be gone when it reads.
    Field(const ResultSet& rows, int column, const int&& currentRow) = delete;

    QString name() const;
    FieldType type() const;
    int index() const { return column_; }

    bool isNull() const { return value().isNull(); }
    QVariant value() const; // Null as an invalid QVariant

    QString asString() const; // Null gives an empty text
    qint64 asInteger() const; // Null gives 0; throws when the value is not a number
    double asFloat() const;   // Null gives 0; throws when the value is not a number
    QDate asDate() const;     // Null gives an invalid date
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // The text a grid or an export shows: dates as dd/mm/yyyy (and the time when it is not
    // midnight), numbers with the workstation's decimal separator.
    QString displayText() const;

private:
    const ResultSet* rows_;
    int column_;
    const int* currentRow_;
};

// Conversions shared by fields and drivers.
DBE_EXPORT QDateTime parseDateTimeText(const QString& text);  // ISO forms; invalid when not one
DBE_EXPORT QString dateTimeToIsoText(const QDateTime& value); // "yyyy-MM-dd HH:mm:ss[.zzz]"

} // namespace dbe
