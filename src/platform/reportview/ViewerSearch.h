#pragma once

#include "report/PageModel.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace report {

// One text item of a page where a searched text occurs (the first occurrence in the item).
struct SearchMatch {
    int page = 0; // 0-based page index
    int item = 0; // index into the page's items
    QRectF rect;  // mm, where the occurrence prints within the item's box
};

// Folds a text for searching: lower case, accents and other combining marks dropped
// ("Relatório" and "RELATORIO" fold alike).
QString foldForSearch(const QString& text);

// The figure as typed: group separators between digits dropped, so "1.234,56" is found by
// "1234,56" too.
QString withoutDigitGrouping(const QString& text);

// Every text item holding `query`, among the text items of pages [firstPage, pageCount), in reading
// order (page, then top to bottom, then left to right), ignoring case and accents; figures are
// found as printed and as typed without group separators. An empty query finds nothing.
std::vector<SearchMatch> findInPages(const PageSet& pages, const QString& query, int firstPage = 0);

} // namespace report
