/*
 * Paints two pictures at run time with QPainter, so no image file has to be loaded. Each call
 * returns a new pixmap and nothing is kept between calls; like every QPixmap they need the
 * application object to exist first.
 */
#include "ErrorPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor frameBlue(0x1F, 0x4E, 0x9A);
const QColor bandBlue(0x2A, 0x5D, 0xB0);
const QColor signBlue(0x0A, 0x24, 0x6A);
} // namespace

QPixmap errorWindowBackground() {
    QPixmap pixmap(479, 209);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(frameBlue, 2));
    p.setBrush(Qt::NoBrush);
    // The 2-pixel pen reaches one pixel to each side of the rectangle, so the frame spans 0 to 479
    // and 0 to 209, exactly the pixmap.
    p.drawRect(QRectF(1, 1, 477, 207));

    const QRectF band(2, 2, 130, 205);
    QLinearGradient gradient(band.topLeft(), band.bottomLeft());
    gradient.setColorAt(0, bandBlue.lighter(120));
    gradient.setColorAt(1, bandBlue.darker(130));
    p.fillRect(band, gradient);

    p.setPen(Qt::white);
    QFont brand(QStringLiteral("Liberation Sans"), 22, QFont::Bold);
    p.setFont(brand);
    p.save();
    // Moving the origin to the band's centre (67, 104.5) before turning lets the text rectangles
    // be given around zero; after the turn their 200-pixel width runs up the band.
    p.translate(band.center());
    p.rotate(-90);
    p.drawText(QRectF(-100, -40, 200, 50), Qt::AlignCenter, QStringLiteral("KAVRO"));
    QFont tagline(QStringLiteral("Liberation Sans"), 8);
    p.setFont(tagline);
    p.drawText(QRectF(-100, 8, 200, 20), Qt::AlignCenter, QStringLiteral("Sistemas Corporativos"));
    p.restore();
    return pixmap;
}

QPixmap errorWindowSign() {
    QPixmap pixmap(48, 49);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(signBlue);
    p.drawEllipse(QRectF(1, 1.5, 46, 46));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(21, 9, 6, 21), 3, 3);
    p.drawEllipse(QRectF(20.5, 33, 7, 7));
    return pixmap;
}
