#pragma once

#include "report/PageModel.h"

#include <QString>
#include <QStringList>

namespace report::test {

// Generated pages as a small, diff-friendly text: a line per page and one per item, in print
// order, with the item's kind, element, box in mm rounded to 0.1 mm, and what it draws (text,
// alignment and font; fill and outline; picture size). Texts of the `clockElements` (the print
// date and time) are left out, their boxes kept, so that two runs on other days dump alike.
QString dumpPages(const PageSet& pages, const QStringList& clockElements = {});

} // namespace report::test
