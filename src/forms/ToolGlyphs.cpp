/*
 * Draws each tool picture with vector calls onto a small transparent pixmap. toolGlyph prepares
 * the pixmap and an antialiased painter, then hands the painter to one drawing function. Those
 * functions set their own pens and brushes before drawing and rely on order, since later shapes
 * cover earlier ones. The magnifier is shared by two of the pictures.
 */
#include "forms/ToolGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace forms {
namespace {

// The drawing functions use fixed coordinates meant for this size; changing it alone enlarges or
// crops the canvas without scaling the pictures.
constexpr int side = 12;

const QColor ink{0x20, 0x20, 0x40};
const QColor paper{0xFF, 0xFF, 0xFF};

void drawExit(QPainter& p) {
    // An open door with an arrow leaving through it.
    p.setPen(QPen(QColor(0x80, 0x50, 0x20), 1));
    p.setBrush(QColor(0xC8, 0x90, 0x50));
    // Half coordinates put a 1-pixel pen in the middle of a pixel, so antialiasing leaves the
    // straight edges sharp instead of spreading them over two pixels.
    p.drawRect(QRectF(1.5, 0.5, 6, 11));
    p.setPen(QPen(QColor(0xC0, 0x10, 0x10), 1.6));
    p.drawLine(QPointF(5, 6), QPointF(11, 6));
    p.drawLine(QPointF(8.5, 3.5), QPointF(11, 6));
    p.drawLine(QPointF(8.5, 8.5), QPointF(11, 6));
}

void drawMagnifier(QPainter& p, const QPointF& centre, qreal radius) {
    p.setPen(QPen(ink, 1.4));
    p.setBrush(QColor(0xD8, 0xE8, 0xFF));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(0x60, 0x40, 0x20), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The rim at 45 degrees lies about 0.71 radius from the centre on each axis, so 0.75 starts
    // the handle just outside it. With centre 4.5 and radius 3.6, d is 2.7 and the handle runs
    // from 7.2 to 10.2 on both axes.
    const qreal d = radius * 0.75;
    p.drawLine(centre + QPointF(d, d), centre + QPointF(d + 3, d + 3));
}

void drawPreview(QPainter& p) {
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(paper);
    p.drawRect(QRectF(0.5, 0.5, 8, 10));
    p.setPen(QPen(QColor(0x90, 0x90, 0xA0), 1));
    for (qreal y = 3; y < 9; y += 2)
        p.drawLine(QPointF(2, y), QPointF(7, y));
    // Drawn last so that the lens covers the page's lower right corner and the ends of its text
    // lines.
    drawMagnifier(p, QPointF(7.5, 7), 2.6);
}

void drawPrint(QPainter& p) {
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(paper);
    p.drawRect(QRectF(3.5, 0.5, 5, 4));
    p.setBrush(QColor(0xA0, 0xA0, 0xA8));
    p.setPen(QPen(QColor(0x40, 0x40, 0x48), 1));
    // The body hides the lower edge of the sheet behind it; the second sheet below is then drawn
    // over the body, as if coming out of it.
    p.drawRect(QRectF(0.5, 4.5, 11, 5));
    p.setBrush(paper);
    p.drawRect(QRectF(2.5, 7.5, 7, 4));
    p.setPen(QColor(0x10, 0xA0, 0x10));
    p.drawPoint(QPointF(9.5, 5.5));
}

void drawExport(QPainter& p) {
    p.setPen(QPen(QColor(0x10, 0x60, 0x20), 1));
    p.setBrush(QColor(0xD8, 0xF0, 0xD8));
    p.drawRect(QRectF(0.5, 0.5, 8, 11));
    p.setPen(QPen(QColor(0x10, 0x60, 0x20), 0.8));
    p.drawLine(QPointF(0.5, 4.5), QPointF(8.5, 4.5));
    p.drawLine(QPointF(4.5, 0.5), QPointF(4.5, 11.5));
    p.setPen(QPen(QColor(0x10, 0x30, 0xC0), 1.6));
    // The three strokes of the arrow meet at (11.5, 8), outside the sheet's right edge at 8.5.
    p.drawLine(QPointF(6, 8), QPointF(11.5, 8));
    p.drawLine(QPointF(9.5, 6), QPointF(11.5, 8));
    p.drawLine(QPointF(9.5, 10), QPointF(11.5, 8));
}

void drawSend(QPainter& p) {
    p.setPen(QPen(QColor(0x50, 0x50, 0x60), 1));
    p.setBrush(QColor(0xFF, 0xF4, 0xC8));
    p.drawRect(QRectF(0.5, 2.5, 11, 7));
    p.drawLine(QPointF(0.5, 2.5), QPointF(6, 7));
    p.drawLine(QPointF(11.5, 2.5), QPointF(6, 7));
}

void drawFind(QPainter& p) {
    drawMagnifier(p, QPointF(4.5, 4.5), 3.6);
}

void drawDetails(QPainter& p) {
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(paper);
    p.drawRect(QRectF(0.5, 0.5, 11, 11));
    for (int row = 0; row < 3; ++row) {
        // Rows at y = 3, 6 and 9, each a small square followed by a line.
        const qreal y = 3 + row * 3;
        p.fillRect(QRectF(2, y - 0.5, 1.5, 1.5), QColor(0x10, 0x30, 0xC0));
        p.setPen(QPen(QColor(0x40, 0x40, 0x50), 1));
        p.drawLine(QPointF(5, y), QPointF(10, y));
    }
}

void drawChart(QPainter& p) {
    p.setPen(QPen(ink, 1));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, 11.5));
    p.drawLine(QPointF(0.5, 11.5), QPointF(11.5, 11.5));
    // Top plus height is 11 for each bar (6 + 5, 3 + 8, 7 + 4), so they stand on the axis, whose
    // pen covers 11 to 12. Keep that sum when changing a bar.
    p.fillRect(QRectF(2, 6, 2, 5), QColor(0xD0, 0x30, 0x30));
    p.fillRect(QRectF(5, 3, 2, 8), QColor(0x30, 0x70, 0xD0));
    p.fillRect(QRectF(8, 7, 2, 4), QColor(0x30, 0xA0, 0x40));
}

} // namespace

QPixmap toolGlyph(ToolGlyph which) {
    QPixmap pixmap(side, side);
    // A new pixmap's content is undefined; without this fill the unpainted parts could show
    // anything.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // There is no default case, so compilers that check enum switches can point out a new glyph
    // without a drawing; such a value would yield an empty picture.
    switch (which) {
    case ToolGlyph::Exit:
        drawExit(p);
        break;
    case ToolGlyph::Preview:
        drawPreview(p);
        break;
    case ToolGlyph::Print:
        drawPrint(p);
        break;
    case ToolGlyph::Export:
        drawExport(p);
        break;
    case ToolGlyph::Send:
        drawSend(p);
        break;
    case ToolGlyph::Find:
        drawFind(p);
        break;
    case ToolGlyph::Details:
        drawDetails(p);
        break;
    case ToolGlyph::Chart:
        drawChart(p);
        break;
    }
    return pixmap;
}

} // namespace forms
