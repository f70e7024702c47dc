#pragma once

#include "Element.h"
#include "PageModel.h"
#include "TextMeasurer.h"

#include <QHash>
#include <memory>
#include <unordered_map>
#include <vector>

namespace report {

class Band;
class Group;
class Pipeline;
class Report;
class SubReport;

// Runs a report once and lays it out into pages. Bands are first rendered into items relative
// to their own top (events fire, values are read, memos wrap), then placed on the page; a band
// that does not fit goes to the next page, after the page footer, the page header and the
// headers of the groups still open. Sub-reports are rendered whole, from a snapshot of their
// pipeline, before being placed, so that events that reopen their data set while the block is
// being placed do not disturb it.
class LayoutEngine final : private RenderContext {
public:
    explicit LayoutEngine(Report& report);
    ~LayoutEngine() override;

    std::shared_ptr<PageSet> run();

private:
    struct Records {
        Pipeline* pipeline = nullptr;
        QHash<QString, int> columns; // as named and upper-cased
        std::vector<std::vector<QVariant>> rows;
        int current = 0;

        static Records snapshot(Pipeline* pipeline);
        int column(const QString& field) const; // -1 when absent
        const QVariant& value(int column) const;
    };
    struct SumSlot {
        Sum* sum;
        int column;
    };
    struct Run {
        Records records;
        std::vector<SumSlot> sums;
    };
    struct FlowBlock;
    struct RenderedBand {
        double height = 0; // contiguous height (flow blocks not included)
        double designHeight = 0;
        std::vector<PageItem> items;
        std::vector<FlowBlock> blocks;
    };
    struct FlowBlock {
        double top = 0; // relative to the band, when it follows nothing
        double gap = 0; // below the block it follows
        int after = -1; // index of the block it follows
        double designBottom = 0;
        bool keepTogether = false;
        std::vector<RenderedBand> rows;
    };

    // RenderContext
    QVariant fieldValue(const Pipeline* pipeline, const QString& field) override;
    double sumValue(const Sum& sum) override;
    int fontIndex(const FontStyle& font) override;
    const TextMeasurer& measurer() const override { return measurer_; }
    QDateTime printDateTime() const override { return pages_->printDateTime_; }

    void prepareRun(Run& run, const std::vector<Band*>& bands);
    void accumulate(Run& run);
    int breakLevel(int record) const;

    std::optional<RenderedBand> renderBand(Band& band, double xOrigin);
    void renderComplexBand(const Band& band, double xOrigin, RenderedBand& out);
    std::vector<RenderedBand> renderSubReport(SubReport& sub, double xOrigin);
    QRectF boxFor(const Element& element, double xOrigin, double top, double height) const;
    bool isSimple(const Band& band);

    // Places the band, on a new page when it (and the room asked below it) does not fit.
    void placeBand(Band& band, double roomBelow = 0.0);
    void place(RenderedBand& band, double roomBelow = 0.0);
    void placeFlow(RenderedBand& band);
    void placeWithoutBreaks(RenderedBand& band);
    void emitItems(std::vector<PageItem>& items, double top);
    void ensureRoom(double height);
    // Adds the group's section to the outline once its header has been placed.
    void noteSection(const Group& group, int pagesBefore, double topBefore);
    void startPage();
    void finishPage();
    void newPage();
    void resolvePageNumbers();

    Report& report_;
    std::shared_ptr<PageSet> pages_;
    TextMeasurer measurer_;
    QHash<FontStyle, int> fontIndex_;
    std::unordered_map<const Band*, bool> simpleBands_;
    std::unordered_map<const Sum*, double> sums_;
    std::vector<Run*> runs_;
    Run* main_ = nullptr;
    std::vector<Group*> groups_;
    std::vector<int> breakColumns_;
    int openGroups_ = 0;
    double widthDelta_ = 0;
    double y_ = 0;
    double bodyTop_ = 0;
    double limit_ = 0;
};

} // namespace report
