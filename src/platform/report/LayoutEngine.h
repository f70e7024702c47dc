#pragma once

#include "Element.h"
#include "PageModel.h"
#include "TextMeasurer.h"

#include <QHash>
#include <memory>
#include <optional>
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
//
// The run goes a record at a time, so a viewer can show the first pages while the rest is still
// being laid out: start() fires the report's before-print event and begins page 1, each step()
// lays out one record of the main data (reading more from the pipeline when it runs out) and
// the last step closes the report. A page joins the page set once it is finished; page counts
// are written into the texts when the last page is done.
class LayoutEngine final : private RenderContext {
public:
    explicit LayoutEngine(Report& report);
    ~LayoutEngine() override;

    // The whole run at once.
    std::shared_ptr<PageSet> run(PageRetention retention = PageRetention::Whole);
    // The set that the steps fill.
    std::shared_ptr<const PageSet> start(PageRetention retention = PageRetention::Whole);
    // False once the report is complete (and then does nothing).
    bool step();
    std::shared_ptr<const PageSet> pageSet() const { return pages_; }

private:
    struct Records {
        Pipeline* pipeline = nullptr;
        QHash<QString, int> columns; // as named and upper-cased
        std::vector<std::vector<QVariant>> rows;
        int current = 0;

        static Records snapshot(Pipeline* pipeline);
        void copyNewRecords();
        // Fetches from the pipeline until `record` is held; false when the data ends before.
        bool reach(int record);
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
        std::optional<OutlineEntry> outline; // page and top set where the block starts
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
    // A band whose elements grow, shift or flow, in steps: the elements that stand on their
    // own first (the band grows with them), then those tied to the band's bottom, then the
    // flowing blocks.
    struct ComplexBand;
    void renderComplexBand(const Band& band, double xOrigin, RenderedBand& out);
    double renderStandingElements(ComplexBand& band, double xOrigin);
    void renderBottomTiedElements(ComplexBand& band, double xOrigin, double bandGrowth);
    void renderFlowBlocks(ComplexBand& band, double xOrigin, RenderedBand& out);
    std::vector<RenderedBand> renderSubReport(SubReport& sub, double xOrigin);
    QRectF boxFor(const Element& element, double xOrigin, double top, double height) const;
    bool isSimple(const Band& band);

    // Whether a band belongs to the run of bands one record prints (the group headers it opens,
    // its detail row, the group footers it closes): a band of the run that would open a page
    // takes the run's earlier bands along, so no total starts a page alone.
    enum class Keep { None, WithRecord };
    // Places the band, on a new page when it (and the room asked below it) does not fit.
    void placeBand(Band& band, double roomBelow = 0.0, Keep keep = Keep::None);
    void place(RenderedBand& band, double roomBelow = 0.0, Keep keep = Keep::None);
    // Moves the current record's run to the top of a new page, with the outline entries of its
    // headers; nothing when the run already starts the page's body.
    void moveRunToNewPage();
    void placeFlow(RenderedBand& band);
    void placeWithoutBreaks(RenderedBand& band);
    void emitItems(std::vector<PageItem>& items, double top);
    void ensureRoom(double height);
    // Adds the group's section to the outline once its header has been placed.
    void noteSection(const Group& group, int pagesBefore, double topBefore);
    void startPage();
    void finishPage();
    void newPage();
    void finish();
    void resolvePageNumbers();

    Report& report_;
    std::shared_ptr<PageSet> pages_;
    TextMeasurer measurer_;
    QHash<FontStyle, int> fontIndex_;
    std::unordered_map<const Band*, bool> simpleBands_;
    std::unordered_map<const Sum*, double> sums_;
    std::vector<Run*> runs_;
    std::unique_ptr<Run> main_; // while the run is in progress
    int next_ = 0;              // the main record the next step lays out
    Page page_;                 // the page being filled
    int pageCount_ = 0;         // pages begun
    size_t lastItemCount_ = 0;  // items of the page finished last
    std::vector<Group*> groups_;
    std::vector<int> breakColumns_;
    int openGroups_ = 0;
    double widthDelta_ = 0;
    double y_ = 0;
    double bodyTop_ = 0;
    double limit_ = 0;
    // Where the bands of the current run start: their first item on the page and their top.
    struct RunBand {
        size_t firstItem;
        double top;
    };
    std::vector<RunBand> run_;
    int runPage_ = 0;
};

} // namespace report
