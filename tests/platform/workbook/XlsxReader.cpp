/*
 * Reads a workbook by running a Python script that loads it with openpyxl and prints its sheets as
 * JSON. read() keeps that array, and the accessors look things up in it without touching the file
 * again. After a failed read the array is empty, so they return empty or zero values; check
 * error() first.
 */
#include "XlsxReader.h"

#include <QJsonDocument>
#include <QProcess>

namespace kavro::test {

namespace {

// Debian's interpreter, which has python3-openpyxl; a python3 earlier on PATH may not.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Each cell becomes [row, column, type, value, format] with 0-based positions, and cell() relies
// on that order. Cells without a value are left out, and dates become ISO text because JSON has no
// date type.
const char* const kScript = R"PY(
import json, sys, datetime
import openpyxl
from openpyxl.utils import get_column_letter
wb = openpyxl.load_workbook(sys.argv[1])
out = []
for ws in wb.worksheets:
    cells = []
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            if isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
                v = v.isoformat()
            cells.append([c.row - 1, c.column - 1, c.data_type, v, c.number_format])
    widths = {}
    for key, dim in ws.column_dimensions.items():
        if dim.width is not None and dim.customWidth:
            for col in range(dim.min, dim.max + 1):
                widths[str(col - 1)] = dim.width
    out.append({"name": ws.title, "cells": cells, "maxRow": ws.max_row,
                "maxColumn": ws.max_column, "widths": widths})
print(json.dumps(out))
)PY";

} // namespace

XlsxContents XlsxContents::read(const QString& path) {
    XlsxContents contents;
    QProcess python;
    python.start(kPython, {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    // Also false when the interpreter cannot be started or runs for more than 60 seconds.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        contents.error_ = QString::fromUtf8(python.readAllStandardError());
        // A process that never started has written nothing, so the reason comes from QProcess.
        if (contents.error_.isEmpty())
            contents.error_ = python.errorString();
        return contents;
    }
    contents.sheets_ = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    return contents;
}

QStringList XlsxContents::sheetNames() const {
    QStringList names;
    for (const auto& sheet : sheets_)
        names << sheet.toObject().value(QStringLiteral("name")).toString();
    return names;
}

XlsxCell XlsxContents::cell(int sheet, int row, int column) const {
    const QJsonArray cells = sheets_.at(sheet).toObject().value(QStringLiteral("cells")).toArray();
    for (const auto& entry : cells) {
        const QJsonArray c = entry.toArray();
        if (c.at(0).toInt() == row && c.at(1).toInt() == column)
            return {c.at(2).toString(), c.at(3).toVariant(), c.at(4).toString()};
    }
    return {};
}

int XlsxContents::maxRow(int sheet) const {
    return sheets_.at(sheet).toObject().value(QStringLiteral("maxRow")).toInt();
}

int XlsxContents::maxColumn(int sheet) const {
    return sheets_.at(sheet).toObject().value(QStringLiteral("maxColumn")).toInt();
}

// JSON object keys are strings, so the column number is looked up as text.
double XlsxContents::columnWidth(int sheet, int column) const {
    return sheets_.at(sheet)
        .toObject()
        .value(QStringLiteral("widths"))
        .toObject()
        .value(QString::number(column))
        .toDouble();
}

} // namespace kavro::test
