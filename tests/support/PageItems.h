#pragma once

// Reading generated pages back in tests: where an element printed, what, and beside what.

#include "report/PageModel.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <cmath>
#include <optional>
#include <vector>

namespace report::test {

// One printed item of an element: its page (0-based), text and box in mm.
struct PlacedItem {
    int page;
    QString text;
    QRectF rect;
};

// Every item of an element (name compared without regard to case), in print order.
inline std::vector<PlacedItem> placed(const PageSet& pages, const QString& element) {
    std::vector<PlacedItem> out;
    for (const auto& [page, item] : pages.findItems(element))
        out.push_back({page, item->text, item->rect});
    return out;
}

inline QStringList textsOf(const PageSet& pages, const QString& element) {
    QStringList out;
    for (const PlacedItem& p : placed(pages, element))
        out << p.text;
    return out;
}

inline QStringList textsOnPage(const PageSet& pages, const QString& element, int page) {
    QStringList out;
    for (const PlacedItem& p : placed(pages, element)) {
        if (p.page == page)
            out << p.text;
    }
    return out;
}

// Whether two items print on one line: the same page, their tops less than 1 mm apart (the
// values of a row sit a fraction of a millimetre lower than its description).
inline bool onSameLine(const PlacedItem& a, const PlacedItem& b) {
    return a.page == b.page && std::abs(a.rect.top() - b.rect.top()) < 1.0;
}

// The item of `element` printed on the line of `anchor`, if any.
inline std::optional<PlacedItem> onLineOf(const PageSet& pages, const PlacedItem& anchor,
                                          const QString& element) {
    for (const PlacedItem& p : placed(pages, element)) {
        if (onSameLine(p, anchor))
            return p;
    }
    return std::nullopt;
}

// The nearest item of `element` below `above` on the same page, if any.
inline std::optional<PlacedItem> nextBelow(const PageSet& pages, const QString& element,
                                           const PlacedItem& above) {
    std::optional<PlacedItem> best;
    for (const PlacedItem& p : placed(pages, element)) {
        if (p.page == above.page && p.rect.top() > above.rect.top() &&
            (!best || p.rect.top() < best->rect.top()))
            best = p;
    }
    return best;
}

// Every page's texts as printed, page by page.
inline std::vector<QStringList> allPageTexts(const PageSet& pages) {
    std::vector<QStringList> texts;
    for (int i = 0; i < pages.pageCount(); ++i)
        texts.push_back(pages.pageTexts(i));
    return texts;
}

} // namespace report::test
