/*
 * Draws one image in memory from a company code by testing each pixel against a few shapes, then
 * encodes the result as BMP into the returned byte array.
 */
#include "DemoLogo.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <cmath>

namespace kavro::demo {

QByteArray companyLogoBmp(int companyCode) {
    constexpr int width = 160;
    constexpr int height = 64;
    // 47 and 360 share no factor, so hues repeat only after 360 consecutive codes; code 8 gives
    // 376 % 360 = 16.
    const QColor base = QColor::fromHsv((companyCode * 47) % 360, 170, 150);
    const QColor light = base.lighter(170);
    const int petals = 3 + companyCode % 5;

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const double cx = 32;
    const double cy = height / 2.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double r = std::hypot(dx, dy);
            const double angle = std::atan2(dy, dx);
            // The edge swings between radius 16 and 28, and a whole petal count makes it meet
            // itself where atan2 jumps from pi to -pi.
            const double petal = 22 + 6 * std::cos(petals * angle);
            if (r < 10)
                image.setPixelColor(x, y, Qt::white);
            else if (r < petal)
                image.setPixelColor(x, y, base);
            else if (x > 64 && y > 20 && y < 44 && (x - 64) % 12 < 9)
                image.setPixelColor(x, y, (x / 12) % 2 ? base : light); // a wordmark of bars
            else if (y >= height - 6)
                image.setPixelColor(x, y, light);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace kavro::demo
