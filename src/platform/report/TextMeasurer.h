#pragma once

#include "FontStyle.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QStringList>

namespace report {

// Text metrics in millimetres, taken at a fixed high resolution with unhinted fonts so that
// line breaks decided by layout hold on every device.
class TextMeasurer {
public:
    TextMeasurer();

    double lineHeight(const FontStyle& font) const;
    double textWidth(const FontStyle& font, const QString& text) const;
    // Lines of a text broken at word boundaries to fit the width; explicit line breaks and
    // empty lines are kept. A single word wider than the width stays whole on its line.
    QStringList wrap(const FontStyle& font, const QString& text, double widthMm) const;

private:
    const QFont& font(const FontStyle& fontStyle) const;

    QImage reference_;
    double dotsPerMm_;
    mutable QHash<FontStyle, QFont> fonts_;
};

} // namespace report
