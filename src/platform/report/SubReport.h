#pragma once

#include "Band.h"

#include <functional>

namespace report {

class Pipeline;

// A report inside a band: its own pipeline, run through all its records as a block of a title,
// one detail per record and a summary. It lays out at the element's left edge, as wide as the
// element, and takes as much height as its content. Kept together, it moves to the next page
// when it does not fit in what is left of the page; a block longer than a page continues on
// the next one with its next record.
class SubReport : public Element {
public:
    explicit SubReport(QString name);
    ~SubReport() override;

    Pipeline* pipeline() const { return pipeline_; }
    void setPipeline(Pipeline* pipeline) { pipeline_ = pipeline; }

    bool keepsTogether() const { return keepTogether_; }
    void setKeepTogether(bool on) { keepTogether_ = on; }

    // Makes each printing of the block an entry of the report's outline, at `level`, where
    // the block starts.
    using OutlineText = std::function<QString()>;
    void setOutline(int level, OutlineText text) {
        outlineLevel_ = level;
        outlineText_ = std::move(text);
    }
    bool hasOutline() const { return bool(outlineText_); }
    int outlineLevel() const { return outlineLevel_; }
    QString outlineText() const { return outlineText_ ? outlineText_() : QString(); }

    Band& title() { return title_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    const Band& title() const { return title_; }
    const Band& detail() const { return detail_; }
    const Band& summary() const { return summary_; }

    bool canGrow() const override { return true; }
    std::vector<Band*> nestedBands() override;
    // Sub-reports are laid out by the layout engine itself, across pages.
    double render(RenderContext& context, const QRectF& box,
                  std::vector<PageItem>& out) const override;

private:
    Pipeline* pipeline_ = nullptr;
    bool keepTogether_ = false;
    int outlineLevel_ = 0;
    OutlineText outlineText_;
    Band title_;
    Band detail_;
    Band summary_;
};

} // namespace report
