#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace kavro::test {

// A written workbook read back by an independent reader (openpyxl).
struct XlsxCell {
    QString type; // openpyxl's data type: "s" text, "n" number, "d" date
    QVariant value;
    QString numberFormat;
};

class XlsxContents {
public:
    // Reads the file; the result is empty and `error()` says why when it cannot be read.
    static XlsxContents read(const QString& path);

    const QString& error() const { return error_; }
    QStringList sheetNames() const;
    // Null type when the cell is empty.
    XlsxCell cell(int sheet, int row, int column) const; // 0-based, as the writer addresses them
    int maxRow(int sheet) const;                         // 1-based count, as the reader sees it
    int maxColumn(int sheet) const;
    // Width of the 0-based column when the file sets one; 0 otherwise.
    double columnWidth(int sheet, int column) const;

private:
    QJsonArray sheets_;
    QString error_;
};

} // namespace kavro::test
