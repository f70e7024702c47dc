#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <vector>

namespace report {

struct Page;

// Finished pages kept as compressed records, for a device that draws them one after the other:
// the few kilobytes a page takes this way, instead of its items, keep a long report's memory
// small until the page count is known and the pages can be drawn. Everything a device draws is
// kept exactly; what only a viewer reads (the items' sources) is not. Pictures are kept once
// however many pages show them.
class CompactPages {
public:
    void append(const Page& page);
    int pageCount() const { return int(pages_.size()); }
    Page page(int index) const;
    // Bytes the records take (not the pictures).
    qsizetype recordBytes() const;

private:
    int imageNumber(const QImage& image);

    std::vector<QByteArray> pages_;
    std::vector<QImage> images_;
    QHash<qint64, int> imageNumbers_; // by cache key
};

} // namespace report
