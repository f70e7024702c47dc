/*
 * Turns lines, shapes and pictures into page items. Each render appends at most one item, labelled
 * with the element's name, and returns the height of the box it was given, so the layout sees no
 * growth from these elements. A stroke is centred on its path, which is why paths are inset by
 * half the pen width.
 */
#include "GraphicElements.h"

#include "PageSetup.h"

namespace report {

double Line::render(RenderContext&, const QRectF& box, std::vector<PageItem>& out) const {
    const double pen = pointsToMm(weight_);
    // The stroke lies inside the box, against the chosen edge.
    QRectF line;
    switch (position_) {
    case Position::Top:
        // With a 0.2 mm pen and a box top at 10, the path runs at 10.1 and the ink covers 10 to
        // 10.2.
        line = QRectF(QPointF(box.left(), box.top() + pen / 2),
                      QPointF(box.right(), box.top() + pen / 2));
        break;
    case Position::Bottom:
        line = QRectF(QPointF(box.left(), box.bottom() - pen / 2),
                      QPointF(box.right(), box.bottom() - pen / 2));
        break;
    case Position::Left:
        line = QRectF(QPointF(box.left() + pen / 2, box.top()),
                      QPointF(box.left() + pen / 2, box.bottom()));
        break;
    case Position::Right:
        line = QRectF(QPointF(box.right() - pen / 2, box.top()),
                      QPointF(box.right() - pen / 2, box.bottom()));
        break;
    }
    PageItem item;
    item.kind = ItemKind::Line;
    item.rect = line;
    item.color = color_;
    item.penWidth = pen;
    item.element = name();
    out.push_back(std::move(item));
    return box.height();
}

double Shape::render(RenderContext&, const QRectF& box, std::vector<PageItem>& out) const {
    // Nothing to draw, yet the height is still returned: the layout subtracts the designed height
    // from it to find the growth.
    if (!fill_ && !outline_)
        return box.height();
    PageItem item;
    item.kind = kind_ == Kind::Ellipse ? ItemKind::Ellipse : ItemKind::Rectangle;
    item.fill = fill_;
    if (outline_) {
        item.color = *outline_;
        item.penWidth = pointsToMm(outlineWeight_);
        // Keep the outline inside the designed box.
        const double half = item.penWidth / 2;
        item.rect = box.adjusted(half, half, -half, -half);
    } else {
        item.rect = box;
    }
    item.element = name();
    out.push_back(std::move(item));
    return box.height();
}

double Image::render(RenderContext&, const QRectF& box, std::vector<PageItem>& out) const {
    if (picture_.isNull())
        return box.height();
    QRectF target = box;
    // The size comes out in millimetres: 300 pixels at 11811 dots per metre give about 25.4. The
    // lower bound of 1 avoids dividing by a zero resolution.
    if (!stretch_) {
        // Unstretched pictures print at their own physical size (their resolution), at most
        // the box, or scaled into it when the aspect is kept.
        QSizeF natural(picture_.width() * 1000.0 / std::max(1, picture_.dotsPerMeterX()),
                       picture_.height() * 1000.0 / std::max(1, picture_.dotsPerMeterY()));
        // Keeping the aspect also enlarges: 20 x 10 in a 60 x 60 box becomes 60 x 30.
        if (keepAspect_)
            natural.scale(box.size(), Qt::KeepAspectRatio);
        else
            natural = natural.boundedTo(box.size());
        // The top-left corner stays put here, so a picture that is not centred sits in that
        // corner.
        target.setSize(natural);
        if (centre_)
            target.moveCenter(box.center());
    }
    PageItem item;
    item.kind = ItemKind::Image;
    item.rect = target;
    item.image = picture_;
    item.element = name();
    out.push_back(std::move(item));
    return box.height();
}

} // namespace report
