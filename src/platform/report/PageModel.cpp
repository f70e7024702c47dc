/*
 * Holds the pages of a run either whole or compact and hands them out through page(). The marks
 * for page number and count are replaced in two ways: writePageNumbers() changes the items
 * themselves once the set is complete, while printedText() changes a copy as long as the count is
 * unknown.
 */
#include "PageModel.h"

#include <QStringList>
#include <algorithm>

namespace report {

const Page& PageSet::page(int index) const {
    if (!compact_)
        return pages_.at(size_t(index));
    if (index != rebuiltIndex_) {
        // The index is stored after the page, so a rebuild that throws leaves the earlier page
        // matched with its index.
        rebuilt_ = compact_->page(index);
        rebuiltIndex_ = index;
        if (complete_)
            writePageNumbers(rebuilt_);
    }
    return rebuilt_;
}

void PageSet::addPage(Page page) {
    if (compact_)
        compact_->append(page);
    else
        pages_.push_back(std::move(page));
}

void PageSet::writePageNumbers(Page& page) const {
    const QString number = QString::number(page.number);
    const QString count = QString::number(pageCount());
    for (PageItem& item : page.items) {
        if (item.kind != ItemKind::Text)
            continue;
        if (item.text.contains(kPageNumberMark))
            item.text.replace(kPageNumberMark, number);
        if (item.text.contains(kPageCountMark))
            item.text.replace(kPageCountMark, count);
    }
}

std::vector<std::pair<int, const PageItem*>> PageSet::findItems(const QString& element) const {
    std::vector<std::pair<int, const PageItem*>> found;
    for (int i = 0; i < int(pages_.size()); ++i) {
        for (const PageItem& item : pages_[size_t(i)].items) {
            if (item.element.compare(element, Qt::CaseInsensitive) == 0)
                found.emplace_back(i, &item);
        }
    }
    return found;
}

QStringList PageSet::pageTexts(int index) const {
    // These point into the page that page(index) returns. In a compact set that is the rebuilt
    // page, which later calls with the same index leave in place.
    std::vector<const PageItem*> texts;
    for (const PageItem& item : page(index).items) {
        if (item.kind == ItemKind::Text && !item.text.isEmpty())
            texts.push_back(&item);
    }
    // Tops are compared exactly, so a text slightly lower comes later even when it stands further
    // left; equal positions keep their order in the page.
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
