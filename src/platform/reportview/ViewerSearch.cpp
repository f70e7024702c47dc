#include "ViewerSearch.h"

#include "report/TextMeasurer.h"

#include <QLocale>
#include <algorithm>
#include <optional>

namespace report {

namespace {

// A folded text with, for each of its characters, the index of the character of the source
// text it came from, so that a match can be placed on the printed text.
struct Folded {
    QString text;
    std::vector<qsizetype> source;
};

bool isMark(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

Folded fold(const QString& text) {
    Folded out;
    out.text.reserve(text.size());
    out.source.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString decomposed = QString(text.at(i)).normalized(QString::NormalizationForm_KD);
        for (const QChar c : decomposed) {
            if (isMark(c))
                continue;
            for (const QChar folded : QString(c).toCaseFolded()) {
                out.text.append(folded);
                out.source.push_back(i);
            }
        }
    }
    return out;
}

// Group separators between digits dropped: the workstation's, the dot that Brazilian figures
// use whatever the locale, and the no-break spaces other locales group with.
Folded ungroup(const Folded& in) {
    const QString group = QLocale().groupSeparator();
    const auto isGroup = [&](QChar c) {
        return c == QLatin1Char('.') || c == QChar(0x00A0) || c == QChar(0x202F) ||
               (!group.isEmpty() && c == group.at(0));
    };
    Folded out;
    const QString& s = in.text;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (i > 0 && i + 1 < s.size() && isGroup(s.at(i)) && s.at(i - 1).isDigit() &&
            s.at(i + 1).isDigit())
            continue;
        out.text.append(s.at(i));
        out.source.push_back(in.source[size_t(i)]);
    }
    return out;
}

// Where in the source text the needle is: [first, last) of its characters, or nothing.
std::optional<std::pair<qsizetype, qsizetype>> locate(const Folded& haystack,
                                                      const QString& needle) {
    const qsizetype at = haystack.text.indexOf(needle);
    if (at < 0)
        return std::nullopt;
    return std::make_pair(haystack.source[size_t(at)],
                          haystack.source[size_t(at + needle.size() - 1)] + 1);
}

// The part of the item's box that the matched characters take, as the renderer places the
// text (on one line, aligned in the box); the whole box when it cannot be told.
QRectF placeOf(const PageSet& pages, const PageItem& item, qsizetype first, qsizetype last,
               const TextMeasurer& measurer) {
    if (item.font < 0 || item.font >= int(pages.fonts().size()))
        return item.rect;
    const FontStyle& font = pages.fonts()[size_t(item.font)];
    const double whole = measurer.textWidth(font, item.text);
    const double before = measurer.textWidth(font, item.text.left(first));
    const double width = measurer.textWidth(font, item.text.mid(first, last - first));
    double left = item.rect.left();
    if (item.alignment & Qt::AlignRight)
        left = item.rect.right() - whole;
    else if (item.alignment & Qt::AlignHCenter)
        left = item.rect.center().x() - whole / 2;
    const QRectF place(left + before, item.rect.top(), width, item.rect.height());
    return place.width() > 0 ? place : item.rect;
}

} // namespace

QString foldForSearch(const QString& text) {
    return fold(text).text;
}

QString withoutDigitGrouping(const QString& text) {
    Folded plain;
    plain.text = text;
    for (qsizetype i = 0; i < text.size(); ++i)
        plain.source.push_back(i);
    return ungroup(plain).text;
}

std::vector<SearchMatch> findInPages(const PageSet& pages, const QString& query, int firstPage) {
    std::vector<SearchMatch> found;
    const QString needle = foldForSearch(query.trimmed());
    if (needle.isEmpty())
        return found;
    const TextMeasurer measurer;
    for (int p = std::max(0, firstPage); p < pages.pageCount(); ++p) {
        const std::vector<PageItem>& items = pages.page(p).items;
        std::vector<SearchMatch> onPage;
        for (size_t i = 0; i < items.size(); ++i) {
            const PageItem& item = items[i];
            if (item.kind != ItemKind::Text || item.text.isEmpty())
                continue;
            const Folded text = fold(item.text);
            auto span = locate(text, needle);
            if (!span)
                span = locate(ungroup(text), needle);
            if (span) {
                onPage.push_back(
                    {p, int(i), placeOf(pages, item, span->first, span->second, measurer)});
            }
        }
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
