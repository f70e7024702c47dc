#include "PageModel.h"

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
        out << item->text;
    return out;
}

} // namespace report
