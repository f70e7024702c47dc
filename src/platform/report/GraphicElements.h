#pragma once

#include "Element.h"

#include <QImage>
#include <optional>

namespace report {

// A straight line along one edge of its box; its weight is in points.
class Line : public Element {
public:
    enum class Position { Top, Bottom, Left, Right };
    using Element::Element;

    Position position() const { return position_; }
    void setPosition(Position position) { position_ = position; }
    double weight() const { return weight_; }
    void setWeight(double points) { weight_ = points; }
    const QColor& color() const { return color_; }
    void setColor(const QColor& colour) { color_ = colour; }

    double render(RenderContext& context, const QRectF& box,
                  std::vector<PageItem>& out) const override;

private:
    Position position_ = Position::Top;
    double weight_ = 0.75;
    QColor color_ = Qt::black;
};

// A rectangle or ellipse with an optional fill and an optional outline (weight in points).
class Shape : public Element {
public:
    enum class Kind { Rectangle, Ellipse };
    using Element::Element;

    Kind kind() const { return kind_; }
    void setKind(Kind kind) { kind_ = kind; }
    const std::optional<QColor>& fill() const { return fill_; }
    void setFill(std::optional<QColor> colour) { fill_ = std::move(colour); }
    const std::optional<QColor>& outline() const { return outline_; }
    void setOutline(std::optional<QColor> colour) { outline_ = std::move(colour); }
    double outlineWeight() const { return outlineWeight_; }
    void setOutlineWeight(double points) { outlineWeight_ = points; }

    double render(RenderContext& context, const QRectF& box,
                  std::vector<PageItem>& out) const override;

private:
    Kind kind_ = Kind::Rectangle;
    std::optional<QColor> fill_ = QColor(Qt::white);
    std::optional<QColor> outline_ = QColor(Qt::black);
    double outlineWeight_ = 0.75;
};

// A picture. Stretched, it fills the box whatever its aspect; otherwise it keeps its size in
// the box (or scales down keeping its aspect), at the top-left corner or centred.
class Image : public Element {
public:
    using Element::Element;

    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture) { picture_ = picture; }
    bool stretches() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }
    bool keepsAspect() const { return keepAspect_; }
    void setKeepAspect(bool on) { keepAspect_ = on; }
    bool centred() const { return centre_; }
    void setCentre(bool on) { centre_ = on; }

    double render(RenderContext& context, const QRectF& box,
                  std::vector<PageItem>& out) const override;

private:
    QImage picture_;
    bool stretch_ = false;
    bool keepAspect_ = false;
    bool centre_ = false;
};

} // namespace report
