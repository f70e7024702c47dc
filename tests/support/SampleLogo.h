#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

namespace kavro::test {

// A company logo for sample reports: "KAVRO" in white on blue, its letters a little over a
// third of the image's height.
inline QImage sampleLogo(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.setFont(
        QFont(QStringLiteral("Liberation Sans"), size.height() * 35 / 100, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("KAVRO"));
    return image;
}

} // namespace kavro::test
