"""Reads a report workbook back with openpyxl and prints it as JSON for the tests: per sheet its
kind, rows (outline level, hidden, collapsed, cells with formula, stored value, number format
and fill), frozen pane, print settings and charts. Formula cells are also evaluated here from
the cells they name, as a calculating reader would, so the tests can compare both figures."""

import json
import re
import sys

import openpyxl
from openpyxl.utils import column_index_from_string, range_boundaries

path = sys.argv[1]
formulas = openpyxl.load_workbook(path)
stored = openpyxl.load_workbook(path, data_only=True)

CELL = re.compile(r"\$?([A-Z]+)\$?([0-9]+)")


def evaluate(ws, ref, seen=()):
    """The value of a cell, calculating its formula (SUM, SUBTOTAL(9, ...), + and -)."""
    cell = ws[ref]
    value = cell.value
    if isinstance(value, str) and value.startswith("="):
        if ref in seen:
            raise ValueError("circular reference at " + ref)
        return calculate(ws, value[1:], seen + (ref,))
    return value if isinstance(value, (int, float)) else 0.0


def range_sum(ws, text, seen, skip_subtotals):
    min_col, min_row, max_col, max_row = range_boundaries(text)
    total = 0.0
    for row in range(min_row, max_row + 1):
        for col in range(min_col, max_col + 1):
            cell = ws.cell(row=row, column=col)
            if skip_subtotals and isinstance(cell.value, str) and "SUBTOTAL(" in cell.value:
                continue
            total += evaluate(ws, cell.coordinate, seen)
    return total


def calculate(ws, formula, seen):
    def function(match):
        name, argument = match.group(1), match.group(2)
        if name == "SUBTOTAL":
            code, argument = argument.split(",", 1)
            if code.strip() != "9":
                raise ValueError("unexpected SUBTOTAL " + code)
            return repr(range_sum(ws, argument, seen, True))
        return repr(range_sum(ws, argument, seen, False))

    expression = re.sub(r"(SUM|SUBTOTAL)\(([^()]*)\)", function, formula)
    expression = CELL.sub(lambda m: repr(evaluate(ws, m.group(1) + m.group(2), seen)), expression)
    if not re.fullmatch(r"[-+0-9.e() ]*", expression):
        raise ValueError("cannot evaluate " + formula)
    return float(eval(expression))  # only numbers and + - remain


def fill_of(cell):
    fill = cell.fill
    if fill is None or fill.fill_type != "solid":
        return None
    colour = fill.fgColor.rgb if fill.fgColor is not None else None
    return colour[-6:] if isinstance(colour, str) else None


def reference(data):
    if data is None:
        return None
    for attribute in ("numRef", "strRef"):
        ref = getattr(data, attribute, None)
        if ref is not None:
            return ref.f
    return None


def charts_of(sheet):
    out = []
    for chart in sheet._charts:
        series = []
        for s in chart.series:
            name = None
            if s.tx is not None:
                name = s.tx.v if s.tx.v is not None else (s.tx.strRef.f if s.tx.strRef else None)
            series.append({"name": name, "values": reference(s.val), "categories": reference(s.cat)})
        out.append({"type": chart.tagname, "series": series})
    return out


sheets = []
chartsheet_names = {cs.title for cs in formulas.chartsheets}
for name in formulas.sheetnames:
    sheet = formulas[name]
    if name in chartsheet_names:
        sheets.append({"name": name, "kind": "chart", "charts": charts_of(sheet)})
        continue
    values = stored[name]
    rows = []
    for row in range(1, sheet.max_row + 1):
        dim = sheet.row_dimensions[row]
        cells = []
        for col in range(1, sheet.max_column + 1):
            cell = sheet.cell(row=row, column=col)
            formula = cell.value if isinstance(cell.value, str) and cell.value.startswith("=") else None
            value = values.cell(row=row, column=col).value
            entry = {"col": col - 1, "value": value if not hasattr(value, "isoformat") else value.isoformat(),
                     "format": cell.number_format, "fill": fill_of(cell), "bold": bool(cell.font.b)}
            if formula:
                entry["formula"] = formula[1:]
                entry["evaluated"] = calculate(sheet, formula[1:], ())
            if cell.value is None and formula is None and entry["fill"] is None:
                continue
            cells.append(entry)
        rows.append({"row": row - 1, "level": dim.outlineLevel or 0, "hidden": bool(dim.hidden),
                     "collapsed": bool(dim.collapsed), "cells": cells})
    hidden_columns = []
    for key, dim in sheet.column_dimensions.items():
        if dim.hidden:
            hidden_columns.extend(range(dim.min - 1, dim.max))
    setup = sheet.page_setup
    sheets.append({
        "name": name, "kind": "worksheet", "rows": rows,
        "freeze": sheet.freeze_panes,
        "orientation": setup.orientation, "paper": setup.paperSize,
        # Absent attributes take the file format's default of one page.
        "fitToWidth": 1 if setup.fitToWidth is None else int(setup.fitToWidth),
        "fitToHeight": 1 if setup.fitToHeight is None else int(setup.fitToHeight),
        "fitToPage": bool(sheet.sheet_properties.pageSetUpPr.fitToPage)
        if sheet.sheet_properties.pageSetUpPr is not None else False,
        "printTitleRows": sheet.print_title_rows,
        "rowBreaks": [b.id for b in sheet.row_breaks.brk],
        "hiddenColumns": sorted(set(hidden_columns)),
        "charts": charts_of(sheet),
    })

print(json.dumps(sheets, default=str))
