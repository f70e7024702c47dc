#pragma once

#include "Element.h"
#include "NumberFormat.h"

#include <optional>

namespace report {

class Group;

// What a line of text does when it is wider than its box: it is cut at the box's edge (the
// end of left-aligned and centred text, the start of right-aligned text), or it prints in a
// smaller size that fits, and is cut only when even the smallest size does not fit. Either way
// it never reaches into its neighbour; each case is noted in the layout log.
enum class TextFit { Clip, Shrink };

// Common to everything that prints text: font, horizontal alignment, optional background.
class TextElement : public Element {
public:
    using Element::Element;

    const FontStyle& font() const { return font_; }
    FontStyle& font() { return font_; }
    void setFont(const FontStyle& font) { font_ = font; }

    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) {
        alignment_ = alignment & Qt::AlignHorizontal_Mask;
    }

    const std::optional<QColor>& background() const { return background_; }
    void setBackground(std::optional<QColor> colour) { background_ = std::move(colour); }

    TextFit textFit() const { return fit_; }
    void setTextFit(TextFit fit) { fit_ = fit; }

protected:
    // One line of text in the box; returns the box height.
    double renderLine(RenderContext& context, const QRectF& box, const QString& text,
                      std::vector<PageItem>& out, bool pageNumbers = false) const;
    void renderBackground(const QRectF& box, std::vector<PageItem>& out) const;
    // Fits one line into the width as textFit() says: the text may be cut, the font made smaller.
    // Returns the width of the line as it prints.
    double fitLine(const TextMeasurer& measurer, double width, FontStyle& font,
                   QString& text) const;

private:
    FontStyle font_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    std::optional<QColor> background_;
    // A text that does not fit shrinks (down to a floor) before it is cut.
    TextFit fit_ = TextFit::Shrink;
};

// Fixed text, changeable from events.
class Label : public TextElement {
public:
    using TextElement::TextElement;
    const QString& text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    double render(RenderContext& context, const QRectF& box,
                  std::vector<PageItem>& out) const override;

private:
    QString text_;
};

// Formatting shared by the elements that print a field's value.
class ValueElement : public TextElement {
public:
    using TextElement::TextElement;

    const QString& field() const { return field_; }
    void setField(const QString& field) { field_ = field; }
    // The pipeline to read; none means the data of the band's own report or sub-report.
    const Pipeline* pipeline() const { return pipeline_; }
    void setPipeline(const Pipeline* pipeline) { pipeline_ = pipeline; }

    const NumberFormat& displayFormat() const { return format_; }
    void setDisplayFormat(const QString& pattern) { format_ = NumberFormat(pattern); }
    bool blankWhenZero() const { return blankWhenZero_; }
    void setBlankWhenZero(bool on) { blankWhenZero_ = on; }

private:
    QString field_;
    const Pipeline* pipeline_ = nullptr;
    NumberFormat format_;
    bool blankWhenZero_ = false;
};

// The value of a field of the record being printed.
class DataText : public ValueElement {
public:
    using ValueElement::ValueElement;
    double render(RenderContext& context, const QRectF& box,
                  std::vector<PageItem>& out) const override;
};

// The sum of a field over the records printed since the reset group last started (over the
// whole report or sub-report run when there is no reset group).
class Sum : public ValueElement {
public:
    using ValueElement::ValueElement;
    const Group* resetGroup() const { return resetGroup_; }
    void setResetGroup(const Group* group) { resetGroup_ = group; }
    double render(RenderContext& context, const QRectF& box,
                  std::vector<PageItem>& out) const override;

private:
    const Group* resetGroup_ = nullptr;
};

// Several lines of text, fixed or from a field, broken at words; when it stretches, it grows
// to show all its lines and the band grows with it.
class Memo : public ValueElement {
public:
    using ValueElement::ValueElement;

    const QString& text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on) { wordWrap_ = on; }
    bool stretches() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }

    bool canGrow() const override { return stretch_; }
    double render(RenderContext& context, const QRectF& box,
                  std::vector<PageItem>& out) const override;

private:
    QString text_;
    bool wordWrap_ = true;
    bool stretch_ = false;
};

enum class SystemValue { PrintDateTime, PrintDate, PrintTime, PageNumber, PageCount, PageNofN };

// A value of the run: when it was printed and which page of how many.
class SystemVariable : public TextElement {
public:
    using TextElement::TextElement;
    SystemValue value() const { return value_; }
    void setValue(SystemValue value) { value_ = value; }
    // A QDateTime format for the date and time values ("dd/MM/yyyy HH:mm:ss" and the like).
    const QString& dateTimeFormat() const { return format_; }
    void setDateTimeFormat(const QString& format) { format_ = format; }

    double render(RenderContext& context, const QRectF& box,
                  std::vector<PageItem>& out) const override;

private:
    SystemValue value_ = SystemValue::PrintDateTime;
    QString format_;
};

} // namespace report
