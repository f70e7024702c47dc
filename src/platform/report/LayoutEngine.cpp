#include "LayoutEngine.h"

#include "Group.h"
#include "Pipeline.h"
#include "Report.h"
#include "ReportError.h"
#include "SubReport.h"
#include "TextElements.h"

#include <algorithm>
#include <numeric>

namespace report {

namespace {
constexpr double kEpsilon = 1e-6;
}

LayoutEngine::Records LayoutEngine::Records::snapshot(Pipeline* pipeline) {
    Records records;
    records.pipeline = pipeline;
    if (!pipeline) {
        // A report without data prints its detail once.
        records.rows.emplace_back();
        return records;
    }
    const int fields = pipeline->fieldCount();
    for (int c = 0; c < fields; ++c) {
        const QString name = pipeline->fieldName(c);
        records.columns.insert(name, c);
        records.columns.insert(name.toUpper(), c);
    }
    records.copyNewRecords();
    return records;
}

void LayoutEngine::Records::copyNewRecords() {
    const int fields = pipeline->fieldCount();
    const int count = pipeline->recordCount();
    rows.reserve(size_t(count));
    for (int r = int(rows.size()); r < count; ++r) {
        std::vector<QVariant> row;
        row.reserve(size_t(fields));
        for (int c = 0; c < fields; ++c)
            row.push_back(pipeline->value(r, c));
        rows.push_back(std::move(row));
    }
}

bool LayoutEngine::Records::reach(int record) {
    while (record >= int(rows.size())) {
        if (!pipeline || !pipeline->fetchMore())
            return false;
        copyNewRecords();
    }
    return true;
}

int LayoutEngine::Records::column(const QString& field) const {
    auto it = columns.constFind(field);
    if (it == columns.constEnd())
        it = columns.constFind(field.toUpper());
    return it == columns.constEnd() ? -1 : *it;
}

const QVariant& LayoutEngine::Records::value(int column) const {
    static const QVariant null;
    if (current < 0 || current >= int(rows.size()))
        return null;
    return rows[size_t(current)][size_t(column)];
}

LayoutEngine::LayoutEngine(Report& report)
    : report_(report) {}

LayoutEngine::~LayoutEngine() = default;

std::shared_ptr<PageSet> LayoutEngine::run(PageRetention retention) {
    start(retention);
    while (step()) {
    }
    return pages_;
}

std::shared_ptr<const PageSet> LayoutEngine::start(PageRetention retention) {
    pages_ = std::make_shared<PageSet>();
    if (retention == PageRetention::Compact)
        pages_->keepCompact();
    pages_->jobName_ = report_.printJobName();
    report_.fireBeforePrint();
    pages_->printDateTime_ = QDateTime::currentDateTime();

    const PageSetup& setup = report_.pageSetup();
    widthDelta_ = setup.printableWidth() - setup.printableWidth(report_.designOrientation());

    main_ = std::make_unique<Run>();
    Run& main = *main_;
    main.records = Records::snapshot(report_.pipeline());
    // The checks below need to know whether there is any data at all.
    main.records.reach(0);
    std::vector<Band*> mainBands{&report_.title(), &report_.pageHeader(), &report_.detail(),
                                 &report_.pageFooter(), &report_.summary()};
    for (const auto& group : report_.groups()) {
        groups_.push_back(group.get());
        mainBands.push_back(&group->header());
        mainBands.push_back(&group->footer());
        // A closed data set has neither records nor fields: nothing to check against.
        const int column = main.records.column(group->breakField());
        if (column < 0 && !main.records.rows.empty()) {
            throw ReportError(
                QStringLiteral("O campo de quebra %1 do grupo %2 não existe nos dados "
                               "do relatório.")
                    .arg(group->breakField(), group->name()));
        }
        breakColumns_.push_back(column);
    }
    prepareRun(main, mainBands);
    runs_.push_back(&main);

    startPage();
    placeBand(report_.title());
    return pages_;
}

bool LayoutEngine::step() {
    if (!main_)
        return false;
    Run& main = *main_;
    const int i = next_;
    if (!main.records.reach(i)) {
        finish();
        return false;
    }
    const int groupCount = int(groups_.size());
    main.records.current = i;
    run_.clear();
    for (int g = i == 0 ? 0 : breakLevel(i); g < groupCount; ++g) {
        openGroups_ = g;
        if (groups_[size_t(g)]->startsNewPage() && i > 0 && y_ > bodyTop_ + kEpsilon)
            newPage();
        for (SumSlot& slot : main.sums) {
            if (slot.sum->resetGroup() == groups_[size_t(g)])
                sums_[slot.sum] = 0.0;
        }
        // A header does not stay alone at the foot of a page: it needs room for the
        // inner headers and the first detail below it.
        double below = report_.detail().isVisible() ? report_.detail().height() : 0.0;
        for (int inner = g + 1; inner < groupCount; ++inner) {
            const Band& header = groups_[size_t(inner)]->header();
            below += header.isVisible() ? header.height() : 0.0;
        }
        const int pagesBefore = pageCount_;
        const double topBefore = y_;
        placeBand(groups_[size_t(g)]->header(), below, Keep::WithRecord);
        noteSection(*groups_[size_t(g)], pagesBefore, topBefore);
        openGroups_ = g + 1;
    }
    accumulate(main);
    placeBand(report_.detail(), 0.0, Keep::WithRecord);
    // Reading the next record may fetch more data; the current one is put back afterwards.
    const bool last = !main.records.reach(i + 1);
    main.records.current = i;
    const int closeLevel = last ? 0 : breakLevel(i + 1);
    for (int g = groupCount - 1; g >= closeLevel; --g) {
        // A total never opens a page alone: it keeps with the row it closes.
        placeBand(groups_[size_t(g)]->footer(), 0.0, Keep::WithRecord);
        openGroups_ = g;
    }
    ++next_;
    return true;
}

void LayoutEngine::finish() {
    Run& main = *main_;
    openGroups_ = 0;
    main.records.current = std::max(0, int(main.records.rows.size()) - 1);
    placeBand(report_.summary());
    finishPage();
    resolvePageNumbers();
    pages_->complete_ = true;
    pages_->rebuiltIndex_ = -1; // rebuilt before its numbers were known
    runs_.clear();
    main_.reset();
}

void LayoutEngine::prepareRun(Run& run, const std::vector<Band*>& bands) {
    for (Band* band : bands) {
        // Only this run's own bands: a sub-report's sums belong to its own run.
        for (const auto& element : band->elements()) {
            auto* sum = dynamic_cast<Sum*>(element.get());
            if (!sum)
                continue;
            if (sum->pipeline() && sum->pipeline() != run.records.pipeline) {
                throw ReportError(QStringLiteral("O total %1 soma um pipeline que não é o do seu "
                                                 "relatório.")
                                      .arg(sum->name()));
            }
            const int column = run.records.column(sum->field());
            if (column < 0 && !run.records.rows.empty()) {
                throw ReportError(QStringLiteral("O campo %1 do total %2 não existe nos dados.")
                                      .arg(sum->field(), sum->name()));
            }
            run.sums.push_back({sum, column});
            sums_[sum] = 0.0;
        }
    }
}

void LayoutEngine::accumulate(Run& run) {
    for (const SumSlot& slot : run.sums) {
        if (slot.column < 0)
            continue;
        const QVariant& value = run.records.value(slot.column);
        if (value.isValid() && !value.isNull())
            sums_[slot.sum] += value.toDouble();
    }
}

int LayoutEngine::breakLevel(int record) const {
    const auto& rows = main_->records.rows;
    for (size_t g = 0; g < breakColumns_.size(); ++g) {
        const int c = breakColumns_[g];
        if (rows[size_t(record)][size_t(c)] != rows[size_t(record - 1)][size_t(c)])
            return int(g);
    }
    return int(breakColumns_.size());
}

QVariant LayoutEngine::fieldValue(const Pipeline* pipeline, const QString& field) {
    for (auto it = runs_.rbegin(); it != runs_.rend(); ++it) {
        const Records& records = (*it)->records;
        if (pipeline && pipeline != records.pipeline)
            continue;
        const int column = records.column(field);
        if (column < 0 && records.rows.empty())
            return {};
        if (column < 0) {
            throw ReportError(
                QStringLiteral("O campo %1 não existe nos dados do relatório.").arg(field));
        }
        return records.value(column);
    }
    if (!pipeline)
        return {};
    // Data of a pipeline that is not being run: its current record as it stands.
    return pipeline->valueByName(field);
}

double LayoutEngine::sumValue(const Sum& sum) {
    const auto it = sums_.find(&sum);
    return it == sums_.end() ? 0.0 : it->second;
}

int LayoutEngine::fontIndex(const FontStyle& font) {
    auto it = fontIndex_.constFind(font);
    if (it != fontIndex_.constEnd())
        return *it;
    const int index = int(pages_->fonts_.size());
    pages_->fonts_.push_back(font);
    fontIndex_.insert(font, index);
    return index;
}

QRectF LayoutEngine::boxFor(const Element& element, double xOrigin, double top,
                            double height) const {
    double left = xOrigin + element.left();
    double width = element.width();
    switch (element.anchor()) {
    case HorizontalAnchor::Left:
        break;
    case HorizontalAnchor::Right:
        left += widthDelta_;
        break;
    case HorizontalAnchor::Stretch:
        width += widthDelta_;
        break;
    }
    return QRectF(left, top, width, height);
}

bool LayoutEngine::isSimple(const Band& band) {
    const auto it = simpleBands_.find(&band);
    if (it != simpleBands_.end())
        return it->second;
    bool simple = true;
    for (const auto& element : band.elements()) {
        if (element->canGrow() || element->shiftRelativeTo() || element->stretchesWithBand() ||
            element->shiftsWithBand()) {
            simple = false;
            break;
        }
    }
    simpleBands_.emplace(&band, simple);
    return simple;
}

std::optional<LayoutEngine::RenderedBand> LayoutEngine::renderBand(Band& band, double xOrigin) {
    Run& run = *runs_.back();
    if (run.records.pipeline)
        run.records.pipeline->setCurrentRecord(run.records.current);
    band.fireBeforePrint();
    if (!band.isVisible())
        return std::nullopt;
    RenderedBand out;
    out.height = band.height();
    out.designHeight = band.height();
    if (isSimple(band)) {
        for (const auto& element : band.elements()) {
            if (element->isVisible()) {
                element->render(*this, boxFor(*element, xOrigin, element->top(), element->height()),
                                out.items);
            }
        }
        return out;
    }
    renderComplexBand(band, xOrigin, out);
    return out;
}

// The elements of a band being rendered, with what the steps learn about them, by index.
struct LayoutEngine::ComplexBand {
    explicit ComplexBand(const Band& band);

    // How far the element is pushed down by the growth of the element it shifts relative to.
    double shiftOf(const Element& element) const {
        const Element* ref = element.shiftRelativeTo();
        const auto it = ref ? indexOf.find(ref) : indexOf.end();
        return it == indexOf.end() ? 0.0 : growth[it->second];
    }
    bool standsAlone(size_t i) const {
        const Element& element = *elements[i];
        return !flows[i] && !element.stretchesWithBand() && !element.shiftsWithBand();
    }

    const Band& band;
    const std::vector<std::unique_ptr<Element>>& elements;
    std::unordered_map<const Element*, size_t> indexOf;
    std::vector<char> flows; // a sub-report, or shifts relative to one
    std::vector<size_t> byTop;
    std::vector<double> growth;
    std::vector<std::vector<PageItem>> items;
};

LayoutEngine::ComplexBand::ComplexBand(const Band& rendered)
    : band(rendered)
    , elements(rendered.elements())
    , flows(elements.size(), 0)
    , byTop(elements.size())
    , growth(elements.size(), 0.0)
    , items(elements.size()) {
    const size_t n = elements.size();
    for (size_t i = 0; i < n; ++i)
        indexOf.emplace(elements[i].get(), i);
    // An element flows with the page when it is a sub-report or follows one.
    for (size_t i = 0; i < n; ++i) {
        // Bounded walk: a circle of shift references must not hang the layout.
        const Element* e = elements[i].get();
        for (size_t step = 0; e && step <= n; ++step) {
            if (dynamic_cast<const SubReport*>(e)) {
                flows[i] = 1;
                break;
            }
            e = indexOf.count(e->shiftRelativeTo()) ? e->shiftRelativeTo() : nullptr;
        }
    }
    std::iota(byTop.begin(), byTop.end(), size_t(0));
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t a, size_t b) { return elements[a]->top() < elements[b]->top(); });
}

void LayoutEngine::renderComplexBand(const Band& band, double xOrigin, RenderedBand& out) {
    ComplexBand rendering(band);
    const double bottom = renderStandingElements(rendering, xOrigin);
    renderBottomTiedElements(rendering, xOrigin, bottom - band.height());
    out.height = bottom;
    renderFlowBlocks(rendering, xOrigin, out);
    // Items in the order of the band's elements, whatever order they were rendered in.
    size_t count = out.items.size();
    for (const std::vector<PageItem>& items : rendering.items)
        count += items.size();
    out.items.reserve(count);
    for (std::vector<PageItem>& items : rendering.items) {
        for (PageItem& item : items)
            out.items.push_back(std::move(item));
    }
}

// Renders the elements that stand on their own, top to bottom so that each sees how far the
// element it shifts relative to grew; returns the band's bottom as they leave it.
double LayoutEngine::renderStandingElements(ComplexBand& band, double xOrigin) {
    double bottom = band.band.height();
    for (size_t i : band.byTop) {
        const Element& element = *band.elements[i];
        if (!element.isVisible() || !band.standsAlone(i))
            continue;
        const double top = element.top() + band.shiftOf(element);
        const double height =
            element.render(*this, boxFor(element, xOrigin, top, element.height()), band.items[i]);
        band.growth[i] = height - element.height();
        // Only what grows, or is pushed down by something that grew, makes the band taller: a
        // fixed element whose box reaches past the band's bottom (a line's box) does not.
        if (element.canGrow() || top > element.top() + kEpsilon)
            bottom = std::max(bottom, top + height);
    }
    return bottom;
}

// Renders the elements that stretch to the band's bottom or move down with it, once the
// band's growth is known.
void LayoutEngine::renderBottomTiedElements(ComplexBand& band, double xOrigin, double bandGrowth) {
    for (size_t i : band.byTop) {
        const Element& element = *band.elements[i];
        if (!element.isVisible() || band.flows[i] || band.standsAlone(i))
            continue;
        double top = element.top() + band.shiftOf(element);
        double height = element.height();
        if (element.stretchesWithBand())
            height += bandGrowth;
        if (element.shiftsWithBand())
            top += bandGrowth;
        element.render(*this, boxFor(element, xOrigin, top, height), band.items[i]);
    }
}

// Flowing elements become blocks placed one after another below the band's top (see
// placeFlow): a sub-report as its rendered rows, anything that follows one as a single row.
void LayoutEngine::renderFlowBlocks(ComplexBand& band, double xOrigin, RenderedBand& out) {
    std::unordered_map<size_t, int> blockOf;
    for (size_t i : band.byTop) {
        const Element& element = *band.elements[i];
        if (!band.flows[i] || !element.isVisible())
            continue;
        FlowBlock block;
        block.top = element.top() + band.shiftOf(element);
        block.designBottom = element.top() + element.height();
        if (const Element* ref = element.shiftRelativeTo()) {
            const auto it = band.indexOf.find(ref);
            if (it != band.indexOf.end() && blockOf.count(it->second)) {
                block.after = blockOf[it->second];
                block.gap = element.top() - (ref->top() + ref->height());
            }
        }
        if (auto* sub = dynamic_cast<SubReport*>(band.elements[i].get())) {
            block.keepTogether = sub->keepsTogether();
            if (sub->hasOutline()) {
                OutlineEntry entry;
                entry.level = sub->outlineLevel();
                entry.text = sub->outlineText();
                block.outline = std::move(entry);
            }
            const QRectF box = boxFor(*sub, xOrigin, 0, 0);
            block.rows = renderSubReport(*sub, box.left());
        } else {
            RenderedBand row;
            row.height =
                element.render(*this, boxFor(element, xOrigin, 0, element.height()), row.items);
            row.designHeight = element.height();
            block.rows.push_back(std::move(row));
        }
        blockOf[i] = int(out.blocks.size());
        out.blocks.push_back(std::move(block));
    }
}

std::vector<LayoutEngine::RenderedBand> LayoutEngine::renderSubReport(SubReport& sub,
                                                                      double xOrigin) {
    Run run;
    run.records = Records::snapshot(sub.pipeline());
    prepareRun(run, {&sub.title(), &sub.detail(), &sub.summary()});
    runs_.push_back(&run);
    std::vector<RenderedBand> rows;
    try {
        run.records.current = 0;
        if (auto band = renderBand(sub.title(), xOrigin))
            rows.push_back(std::move(*band));
        const int count = sub.pipeline() ? int(run.records.rows.size()) : 0;
        for (int i = 0; i < count; ++i) {
            run.records.current = i;
            accumulate(run);
            if (auto band = renderBand(sub.detail(), xOrigin))
                rows.push_back(std::move(*band));
        }
        run.records.current = std::max(0, count - 1);
        if (auto band = renderBand(sub.summary(), xOrigin))
            rows.push_back(std::move(*band));
    } catch (...) {
        runs_.pop_back();
        throw;
    }
    runs_.pop_back();
    return rows;
}

void LayoutEngine::placeBand(Band& band, double roomBelow, Keep keep) {
    if (auto rendered = renderBand(band, report_.pageSetup().margins.left))
        place(*rendered, roomBelow, keep);
}

void LayoutEngine::emitItems(std::vector<PageItem>& items, double top) {
    auto& target = page_.items;
    for (PageItem& item : items) {
        item.rect.translate(0, top);
        target.push_back(std::move(item));
    }
    items.clear();
}

void LayoutEngine::ensureRoom(double height) {
    // A band taller than a whole page prints from the top of a fresh page and is cut there.
    if (y_ + height > limit_ + kEpsilon && y_ > bodyTop_ + kEpsilon)
        newPage();
}

void LayoutEngine::place(RenderedBand& band, double roomBelow, Keep keep) {
    if (!band.blocks.empty()) {
        run_.clear();
        placeFlow(band);
        return;
    }
    const bool breaks =
        y_ + band.height + roomBelow > limit_ + kEpsilon && y_ > bodyTop_ + kEpsilon;
    if (breaks && keep == Keep::WithRecord)
        moveRunToNewPage();
    ensureRoom(band.height + roomBelow);
    if (keep == Keep::None || runPage_ != pageCount_)
        run_.clear();
    if (keep != Keep::None) {
        run_.push_back({page_.items.size(), y_});
        runPage_ = pageCount_;
    }
    emitItems(band.items, y_);
    y_ += band.height;
}

void LayoutEngine::moveRunToNewPage() {
    if (run_.empty() || runPage_ != pageCount_ || run_.front().top <= bodyTop_ + kEpsilon)
        return;
    const RunBand start = run_.front();
    std::vector<PageItem> moved(
        std::make_move_iterator(page_.items.begin() + long(start.firstItem)),
        std::make_move_iterator(page_.items.end()));
    page_.items.erase(page_.items.begin() + long(start.firstItem), page_.items.end());
    const double height = y_ - start.top;
    const int fromPage = pageCount_ - 1;
    y_ = start.top;
    newPage();
    const double shift = y_ - start.top;
    // The sections the run's headers opened now start on the new page.
    auto& outline = pages_->outline_;
    for (auto entry = outline.rbegin(); entry != outline.rend() && entry->page == fromPage;
         ++entry) {
        if (entry->top >= start.top - kEpsilon) {
            entry->page = pageCount_ - 1;
            entry->top += shift;
        }
    }
    for (RunBand& band : run_) {
        band.firstItem = band.firstItem - start.firstItem + page_.items.size();
        band.top += shift;
    }
    runPage_ = pageCount_;
    for (PageItem& item : moved)
        item.rect.translate(0, shift);
    page_.items.insert(page_.items.end(), std::make_move_iterator(moved.begin()),
                       std::make_move_iterator(moved.end()));
    y_ += height;
}

// Places a band with flowing blocks (sub-reports and what follows them), which may run over
// several pages:
// - The band's own items go first, all on one page: that page must hold them and the room
//   down to the first block's top, or the band starts on a new page.
// - The blocks are then placed in the order they were rendered (top to bottom as designed),
//   each strictly below whatever was placed before it: y only ever moves down, so blocks
//   designed side by side come out one below the other. A block that follows another starts
//   its designed gap below the point where that block ended (a position on whichever page
//   that was, compared with the current one as it stands); any other block starts at its
//   designed offset from the band's top while still on the band's page, and right after
//   the previous block once the band has run onto a later page.
// - Before a block starts, its first printing row (all its rows when it is kept together)
//   must fit, or it moves to a new page, keeping its gap (or its offset) below the top of the
//   body there. Its rows are then placed one by one, each breaking to a new page as it needs.
// - Below the last block comes the band's design space under its lowest block; on the band's
//   own page the band also ends no higher than its own rendered height.
void LayoutEngine::placeFlow(RenderedBand& band) {
    double firstTop = band.height;
    double blocksBottom = 0;
    for (const FlowBlock& block : band.blocks) {
        if (block.after < 0)
            firstTop = std::min(firstTop, block.top);
        blocksBottom = std::max(blocksBottom, block.designBottom);
    }
    double staticBottom = 0;
    for (const PageItem& item : band.items)
        staticBottom = std::max(staticBottom, item.rect.bottom());
    ensureRoom(std::max(firstTop, staticBottom));

    const double bandTop = y_;
    const int bandPage = pageCount_;
    emitItems(band.items, bandTop);

    std::vector<double> ends(band.blocks.size(), 0.0);
    for (size_t b = 0; b < band.blocks.size(); ++b) {
        FlowBlock& block = band.blocks[b];
        if (block.after >= 0)
            y_ = std::max(y_, ends[size_t(block.after)] + block.gap);
        else if (pageCount_ == bandPage)
            y_ = std::max(y_, bandTop + block.top);
        // What has to fit before the block starts here: all of it when it is kept together,
        // otherwise its first printing row. A block sent to a new page keeps its distance from
        // where its band (or the block it follows) starts there.
        double needed = 0;
        for (const RenderedBand& row : block.rows) {
            needed += row.height;
            if (!block.keepTogether && row.height > kEpsilon)
                break;
        }
        const int pageBefore = pages_->pageCount();
        ensureRoom(needed);
        if (pages_->pageCount() != pageBefore)
            y_ += std::max(0.0, block.after >= 0 ? block.gap : block.top);
        if (block.outline && !block.rows.empty()) {
            block.outline->page = pageCount_ - 1;
            block.outline->top = y_;
            pages_->outline_.push_back(std::move(*block.outline));
        }
        for (RenderedBand& row : block.rows)
            place(row);
        ends[b] = y_;
    }
    const double trailing = std::max(0.0, band.designHeight - blocksBottom);
    if (pageCount_ == bandPage)
        y_ = std::max(y_ + trailing, bandTop + band.height);
    else
        y_ += trailing;
}

void LayoutEngine::placeWithoutBreaks(RenderedBand& band) {
    emitItems(band.items, y_);
    const double top = y_;
    y_ += band.height;
    double flowY = top;
    for (FlowBlock& block : band.blocks) {
        flowY = std::max(flowY, top + block.top);
        for (RenderedBand& row : block.rows) {
            emitItems(row.items, flowY);
            flowY += row.height;
        }
    }
    y_ = std::max(y_, flowY);
}

void LayoutEngine::noteSection(const Group& group, int pagesBefore, double topBefore) {
    if (!group.hasOutline())
        return;
    OutlineEntry entry;
    entry.level = group.outlineLevel();
    entry.text = group.outlineText();
    // The page being laid out joins the page set only when it is finished.
    entry.page = pageCount_ - 1;
    // A header that did not fit went to the top of the body of a new page.
    entry.top = pageCount_ == pagesBefore ? topBefore : bodyTop_;
    pages_->outline_.push_back(std::move(entry));
}

void LayoutEngine::startPage() {
    const PageSetup& setup = report_.pageSetup();
    page_ = Page();
    // Pages of a report hold much the same number of items: room for them at once rather
    // than moving every item each time the page's list grows.
    page_.items.reserve(lastItemCount_);
    page_.number = ++pageCount_;
    page_.size = setup.pageSize();
    report_.notifyPage(pageCount_);

    const Band& footer = report_.pageFooter();
    limit_ = setup.pageSize().height() - setup.margins.bottom -
             (footer.isVisible() ? footer.height() : 0.0);
    y_ = setup.margins.top;
    if (auto header = renderBand(report_.pageHeader(), setup.margins.left))
        placeWithoutBreaks(*header);
    // Headers of the groups that continue on this page, outermost first, seeing the record
    // being printed. (Placement runs only in the main run: sub-reports are rendered before.)
    for (int g = 0; g < openGroups_; ++g) {
        Group& group = *groups_[size_t(g)];
        if (!group.reprintsHeader())
            continue;
        if (auto header = renderBand(group.header(), setup.margins.left))
            placeWithoutBreaks(*header);
    }
    bodyTop_ = y_;
}

void LayoutEngine::finishPage() {
    const PageSetup& setup = report_.pageSetup();
    if (auto footer = renderBand(report_.pageFooter(), setup.margins.left)) {
        y_ = setup.pageSize().height() - setup.margins.bottom - footer->height;
        placeWithoutBreaks(*footer);
    }
    lastItemCount_ = page_.items.size();
    pages_->addPage(std::move(page_));
    page_ = Page();
}

void LayoutEngine::newPage() {
    finishPage();
    startPage();
}

void LayoutEngine::resolvePageNumbers() {
    // A compact set writes them in as each page is rebuilt.
    for (Page& page : pages_->pages_)
        pages_->writePageNumbers(page);
}

} // namespace report
