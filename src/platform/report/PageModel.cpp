#include "PageModel.h"

#include "Element.h"

#include <QStringList>
#include <algorithm>

namespace report {

std::vector<std::pair<int, const PageItem*>> PageSet::findItems(const QString& element) const {
    std::vector<std::pair<int, const PageItem*>> found;
    for (int i = 0; i < pageCount(); ++i) {
        for (const PageItem& item : pages_[size_t(i)].items) {
            if (item.element.compare(element, Qt::CaseInsensitive) == 0)
                found.emplace_back(i, &item);
        }
    }
    return found;
}

QStringList PageSet::pageTexts(int index) const {
    std::vector<const PageItem*> texts;
    for (const PageItem& item : page(index).items) {
        if (item.kind == ItemKind::Text && !item.text.isEmpty())
            texts.push_back(&item);
    }
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageItem* item : texts)
        out << printedText(page(index), *item);
    return out;
}

QString PageSet::printedText(const Page& page, const PageItem& item) const {
    // A complete set has its numbers written in already.
    if (complete_ || item.kind != ItemKind::Text)
        return item.text;
    QString text = item.text;
    text.replace(kPageNumberMark, QString::number(page.number));
    text.replace(kPageCountMark, QStringLiteral("?"));
    return text;
}

} // namespace report
