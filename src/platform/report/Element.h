#pragma once

#include "FontStyle.h"
#include "PageModel.h"

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace report {

class Band;
class Pipeline;
class Sum;
class TextMeasurer;

// What an element needs from the running layout to lay itself out.
class RenderContext {
public:
    virtual ~RenderContext() = default;
    // The field of the record being printed; a null pipeline means the data of the band's own
    // report or sub-report.
    virtual QVariant fieldValue(const Pipeline* pipeline, const QString& field) = 0;
    virtual double sumValue(const Sum& sum) = 0;
    virtual int fontIndex(const FontStyle& font) = 0;
    virtual const TextMeasurer& measurer() const = 0;
    virtual QDateTime printDateTime() const = 0;
};

// Where an element stays when the printable width changes (the page turns): at its distance
// from the left margin, at its distance from the right margin, or stretched between both.
enum class HorizontalAnchor { Left, Right, Stretch };

// Something printed in a band, placed in millimetres relative to the band's top-left corner
// (the left margin) as designed for the report's design orientation.
class Element {
public:
    explicit Element(QString name);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const QString& name() const { return name_; }

    void setGeometry(double left, double top, double width, double height);
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double mm) { left_ = mm; }
    void setTop(double mm) { top_ = mm; }
    void setWidth(double mm) { width_ = mm; }
    void setHeight(double mm) { height_ = mm; }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    HorizontalAnchor anchor() const { return anchor_; }
    void setAnchor(HorizontalAnchor anchor) { anchor_ = anchor; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Grows by as much as the band grows (stripes and frames that span a growing band).
    bool stretchesWithBand() const { return stretchWithBand_; }
    void setStretchWithBand(bool on) { stretchWithBand_ = on; }
    // Moves down by as much as the band grows (a line at the band's bottom).
    bool shiftsWithBand() const { return shiftWithBand_; }
    void setShiftWithBand(bool on) { shiftWithBand_ = on; }
    // Moves down by as much as another element of the same band grows.
    const Element* shiftRelativeTo() const { return shiftRelativeTo_; }
    void setShiftRelativeTo(const Element* other) { shiftRelativeTo_ = other; }

    // Copied onto the text items the element prints; a report's band events set it to say which
    // record and column a value comes from.
    const ItemSource& source() const { return source_; }
    void setSource(ItemSource source) { source_ = std::move(source); }

    // Whether the printed height can differ from the designed one.
    virtual bool canGrow() const { return false; }

    // The bands inside this element (a sub-report's), searched and walked with its band's.
    virtual std::vector<Band*> nestedBands() { return {}; }

    // Appends the items of this element for the current record, placed in the box (page
    // coordinates, top relative to the band), and returns the height it took.
    virtual double render(RenderContext& context, const QRectF& box,
                          std::vector<PageItem>& out) const = 0;

private:
    QString name_;
    double left_ = 0;
    double top_ = 0;
    double width_ = 0;
    double height_ = 0;
    bool visible_ = true;
    HorizontalAnchor anchor_ = HorizontalAnchor::Left;
    int tag_ = 0;
    bool stretchWithBand_ = false;
    bool shiftWithBand_ = false;
    const Element* shiftRelativeTo_ = nullptr;
    ItemSource source_;
};

} // namespace report
