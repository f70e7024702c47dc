#pragma once

#include "CompactPages.h"
#include "FontStyle.h"
#include "Page.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// Whether a run keeps its pages whole (to be shown, searched and drawn in any order) or compact
// (to be drawn once, in order, by a printing device).
enum class PageRetention { Whole, Compact };

// The generated pages of one run of a report, with the fonts their texts use. While the report
// is still being laid out the set holds the pages finished so far and is not complete; texts
// of the page count then print as "?".
//
// A set laid out for a device that draws its pages once, in order, keeps them compact (see
// CompactPages): page() then gives each page rebuilt from its record, valid until the next
// call, and pages() is empty.
class PageSet {
public:
    int pageCount() const { return compact_ ? compact_->pageCount() : int(pages_.size()); }
    bool isComplete() const { return complete_; }
    bool isCompact() const { return compact_ != nullptr; }
    const Page& page(int index) const;
    // The pages held whole; empty for a compact set.
    const std::vector<Page>& pages() const { return pages_; }
    const std::vector<FontStyle>& fonts() const { return fonts_; }
    // Sections in print order; empty when no group of the report gives outline texts.
    const std::vector<OutlineEntry>& outline() const { return outline_; }
    const QString& jobName() const { return jobName_; }
    const QDateTime& printDateTime() const { return printDateTime_; }

    // Items whose element has this name (without regard to case), with their page index.
    std::vector<std::pair<int, const PageItem*>> findItems(const QString& element) const;
    // All texts of a page as printed, top to bottom and left to right.
    QStringList pageTexts(int index) const;
    // An item's text as printed: the page number and the count (or "?") written in.
    QString printedText(const Page& page, const PageItem& item) const;

private:
    friend class LayoutEngine;
    friend class ReportArchive;
    void keepCompact() { compact_ = std::make_shared<CompactPages>(); }
    void addPage(Page page);
    // The page numbers and the count written into the texts of a page of a complete set.
    void writePageNumbers(Page& page) const;

    std::vector<Page> pages_;
    std::shared_ptr<CompactPages> compact_;
    // The page last rebuilt from a compact set.
    mutable Page rebuilt_;
    mutable int rebuiltIndex_ = -1;
    std::vector<FontStyle> fonts_;
    std::vector<OutlineEntry> outline_;
    QString jobName_;
    QDateTime printDateTime_;
    bool complete_ = false;
};

} // namespace report
