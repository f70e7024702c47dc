#pragma once

#include "FontSpec.h"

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

    double lineHeight(const FontSpec& font) const;
    double textWidth(const FontSpec& font, const QString& text) const;
    // Lines of a text broken at word boundaries to fit the width; explicit line breaks and
    // empty lines are kept. A single word wider than the width stays whole on its line.
    QStringList wrap(const FontSpec& font, const QString& text, double widthMm) const;

private:
    const QFont& font(const FontSpec& spec) const;

    QImage reference_;
    double dotsPerMm_;
    mutable QHash<FontSpec, QFont> fonts_;
};

} // namespace report
