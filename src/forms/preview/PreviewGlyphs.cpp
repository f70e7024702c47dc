/*
 * Paints the preview's button icons at run time. Each icon function hands a lambda to drawn(),
 * which sets up a transparent square pixmap and an antialiased painter, runs the lambda and wraps
 * the result in a QIcon. The lambdas work in pixel coordinates of that square, 24 or 16 on a side,
 * and later shapes cover earlier ones, so their order matters. Nothing is cached: a call paints a
 * new icon, and it needs the running GUI application that QPixmap depends on.
 */
#include "PreviewGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// Fixed RGB values rather than palette roles, so a desktop's colours do not reach the pictures.
const QColor navy(0x00, 0x00, 0x80);
const QColor paper(0xFF, 0xFF, 0xFF);
const QColor casing(0x80, 0x80, 0x80);
const QColor casingLight(0xC0, 0xC0, 0xC0);
const QColor leave(0xB0, 0x20, 0x20);

QIcon drawn(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size, size);
    // A new pixmap starts with undefined contents; without the fill, stray pixels could show
    // around the shapes.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(pixmap);
}

// A filled triangle pointing left or right inside the box, optionally with a bar at its tip.
void arrow(QPainter& p, const QRectF& box, bool right, bool bar) {
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    // The bar takes a fifth of the width and one more pixel stays free beside it. A box from 3 to
    // 13 pointing left gives a bar from 3 to 5 and a triangle from 6 to 13, 7 wide.
    const double barWidth = bar ? box.width() * 0.2 : 0;
    QRectF body = box;
    if (bar) {
        const QRectF stop = right
                                ? QRectF(box.right() - barWidth, box.top(), barWidth, box.height())
                                : QRectF(box.left(), box.top(), barWidth, box.height());
        p.drawRect(stop);
        body = right ? box.adjusted(0, 0, -barWidth - 1, 0) : box.adjusted(barWidth + 1, 0, 0, 0);
    }
    QPainterPath triangle;
    if (right) {
        // The flat side stands opposite the direction and the tip sits at half height; the other
        // branch swaps the two edges.
        triangle.moveTo(body.left(), body.top());
        triangle.lineTo(body.right(), body.center().y());
        triangle.lineTo(body.left(), body.bottom());
    } else {
        triangle.moveTo(body.right(), body.top());
        triangle.lineTo(body.left(), body.center().y());
        triangle.lineTo(body.right(), body.bottom());
    }
    triangle.closeSubpath();
    p.drawPath(triangle);
}

} // namespace

QIcon previewCloseGlyph() {
    return drawn(24, [](QPainter& p) {
        // Door frame and open door.
        p.setPen(QPen(casing, 1));
        p.setBrush(casingLight);
        // With a pen 1 wide, a line centred on 3.5 fills exactly the pixel from 3 to 4. Whole
        // coordinates would spread it over two pixels and blur it under antialiasing.
        p.drawRect(QRectF(3.5, 2.5, 12, 19));
        p.setBrush(navy);
        // The hinge is the frame's left edge at 3.5. The free edge at 10.5 starts 3 lower and ends
        // 2 lower, and this slant makes the door look open.
        QPainterPath door;
        door.moveTo(3.5, 2.5);
        door.lineTo(10.5, 5.5);
        door.lineTo(10.5, 23.5);
        door.lineTo(3.5, 21.5);
        door.closeSubpath();
        p.drawPath(door);
        // The way out.
        p.setPen(QPen(leave, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(13, 12), QPointF(21.5, 12));
        p.drawLine(QPointF(18.5, 9), QPointF(21.5, 12));
        p.drawLine(QPointF(18.5, 15), QPointF(21.5, 12));
    });
}

QIcon previewPrintGlyph() {
    return drawn(24, [](QPainter& p) {
        p.setPen(QPen(casing, 1));
        // Sheet going in at the back.
        p.setBrush(paper);
        p.drawRect(QRectF(6.5, 1.5, 11, 8));
        // Body.
        p.setBrush(casingLight);
        // Covers the foot of the back sheet, which reaches down to 9.5. The front sheet, from 14.5
        // on, must in turn be painted after this.
        p.drawRoundedRect(QRectF(1.5, 8.5, 21, 9), 1.5, 1.5);
        p.setBrush(QColor(0x20, 0xA0, 0x20));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(18, 10.5, 2.5, 2.5));
        // Printed sheet coming out in front.
        p.setPen(QPen(casing, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(5.5, 14.5, 13, 8));
        p.setPen(QPen(navy, 1));
        p.drawLine(QPointF(7.5, 17.5), QPointF(16.5, 17.5));
        p.drawLine(QPointF(7.5, 19.5), QPointF(14.5, 19.5));
    });
}

QIcon previewPageGlyph(PageGlyph glyph) {
    return drawn(16, [glyph](QPainter& p) {
        const QRectF box(3, 3, 10, 10);
        switch (glyph) {
        case PageGlyph::First:
            arrow(p, box, false, true);
            break;
        case PageGlyph::Prior:
            // Without a bar the box loses 1.5 on each side, so this triangle is 7 wide like the
            // ones that have a bar.
            arrow(p, box.adjusted(1.5, 0, -1.5, 0), false, false);
            break;
        case PageGlyph::Next:
            arrow(p, box.adjusted(1.5, 0, -1.5, 0), true, false);
            break;
        case PageGlyph::Last:
            arrow(p, box, true, true);
            break;
        }
    });
}

QIcon previewExportGlyph() {
    return drawn(24, [](QPainter& p) {
        p.setPen(QPen(casing, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(3.5, 1.5, 13, 19));
        p.setPen(QPen(navy, 1));
        // Gives lines at 5.5, 8.5, 11.5 and 14.5; the next, 17.5, is past the limit.
        for (double y = 5.5; y < 17; y += 3)
            p.drawLine(QPointF(5.5, y), QPointF(13.5, y));
        // Out to a file.
        p.setPen(QPen(QColor(0x20, 0x80, 0x20), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(12, 17), QPointF(21.5, 17));
        p.drawLine(QPointF(18.5, 14), QPointF(21.5, 17));
        p.drawLine(QPointF(18.5, 20), QPointF(21.5, 17));
    });
}

QIcon previewFindGlyph() {
    return drawn(24, [](QPainter& p) {
        p.setPen(QPen(casing, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(1.5, 3.5, 14, 17));
        p.setPen(QPen(navy, 1));
        for (double y = 7.5; y < 19; y += 3)
            p.drawLine(QPointF(3.5, y), QPointF(11.5, y));
        p.setPen(QPen(navy, 2));
        // The alpha of 200 lets the text lines, which run on to 11.5 under the lens, show through
        // faintly.
        p.setBrush(QColor(0xD0, 0xE8, 0xFF, 200));
        p.drawEllipse(QRectF(9, 6, 9, 9));
        p.setPen(QPen(navy, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17, 14), QPointF(21.5, 19.5));
    });
}

QIcon previewPanelGlyph() {
    return drawn(24, [](QPainter& p) {
        p.setPen(QPen(casing, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(1.5, 3.5, 21, 17));
        p.setBrush(casingLight);
        p.drawRect(QRectF(1.5, 3.5, 7, 17));
        p.setPen(QPen(navy, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(3.5, 5.5, 3, 4));
        p.drawRect(QRectF(3.5, 11.5, 3, 4));
        for (double y = 7.5; y < 19; y += 3)
            p.drawLine(QPointF(11.5, y), QPointF(19.5, y));
    });
}

QIcon previewViewGlyph(ViewGlyph glyph) {
    return drawn(16, [glyph](QPainter& p) {
        // Two sheets and done; the other values share the magnifier drawn below.
        if (glyph == ViewGlyph::TwoPages) {
            p.setPen(QPen(navy, 1));
            p.setBrush(paper);
            p.drawRect(QRectF(1.5, 2.5, 5.5, 11));
            p.drawRect(QRectF(9, 2.5, 5.5, 11));
            return;
        }
        p.setPen(QPen(navy, 1.5));
        p.setBrush(paper);
        p.drawEllipse(QRectF(1.5, 1.5, 9.5, 9.5));
        p.drawLine(QPointF(4, 6.25), QPointF(8.5, 6.25));
        // The horizontal stroke alone is a minus. This one crosses it at 6.25, the centre of the
        // lens, and makes it a plus.
        if (glyph == ViewGlyph::ZoomIn)
            p.drawLine(QPointF(6.25, 4), QPointF(6.25, 8.5));
        p.setPen(QPen(navy, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(14, 14));
    });
}
