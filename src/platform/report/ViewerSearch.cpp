/*
 * Finds text on report pages regardless of case, accents and digit grouping. findInPages() folds
 * the query once and each text item in turn, then looks for the query in the folded text as it
 * stands and again with the grouping removed.
 */
#include "ViewerSearch.h"

#include <QLocale>
#include <algorithm>

namespace report {

// Decomposition splits an accented letter into base letter and mark, and the marks are dropped, so
// "São" becomes "sao". Query and page text must both pass through here to compare equal.
QString foldForSearch(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        folded.append(c);
    }
    return folded.toCaseFolded();
}

QString withoutDigitGrouping(const QString& text) {
    // The workstation's separator and the dot, which Brazilian figures use whatever the locale;
    // the no-break space is what some locales group with.
    const QString group = QLocale().groupSeparator();
    const auto isGroup = [&](const QString& s, qsizetype i) {
        const QChar c = s.at(i);
        return c == QLatin1Char('.') || c == QChar(0x00A0) || c == QChar(0x202F) ||
               (!group.isEmpty() && c == group.at(0));
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A separator goes only between two digits, so "1.234.567" becomes "1234567" while the dot
        // ending a sentence stays.
        if (i > 0 && i + 1 < text.size() && isGroup(text, i) && text.at(i - 1).isDigit() &&
            text.at(i + 1).isDigit())
            continue;
        out.append(text.at(i));
    }
    return out;
}

std::vector<SearchMatch> findInPages(const PageSet& pages, const QString& query, int firstPage) {
    std::vector<SearchMatch> found;
    const QString needle = foldForSearch(query.trimmed());
    // Every string contains the empty one, so a blank query would match all texts.
    if (needle.isEmpty())
        return found;
    for (int p = std::max(0, firstPage); p < pages.pageCount(); ++p) {
        const std::vector<PageItem>& items = pages.page(p).items;
        std::vector<SearchMatch> onPage;
        for (size_t i = 0; i < items.size(); ++i) {
            const PageItem& item = items[i];
            if (item.kind != ItemKind::Text || item.text.isEmpty())
                continue;
            const QString text = foldForSearch(item.text);
            // The first test serves a query typed with separators, "1.234", the second one typed
            // without, "1234".
            if (text.contains(needle) || withoutDigitGrouping(text).contains(needle))
                onPage.push_back({p, int(i), item.rect});
        }
        // Puts the page's matches in reading order, top to bottom and then left to right; items at
        // the same place keep their page order.
        std::stable_sort(onPage.begin(), onPage.end(), [](const auto& a, const auto& b) {
            if (a.rect.top() != b.rect.top())
                return a.rect.top() < b.rect.top();
            return a.rect.left() < b.rect.left();
        });
        found.insert(found.end(), onPage.begin(), onPage.end());
    }
    return found;
}

} // namespace report
