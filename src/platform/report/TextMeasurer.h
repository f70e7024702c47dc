#pragma once

#include "FontStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <memory>
#include <unordered_map>

namespace report {

// Text metrics in millimetres, taken at a fixed high resolution with unhinted fonts so that
// line breaks decided by layout hold on every device.
class TextMeasurer {
public:
    // The resolution the metrics are taken at; a device drawing at it with the same fonts
    // measures every text exactly as layout did.
    static constexpr int kReferenceDpi = 1200;

    TextMeasurer();
    ~TextMeasurer();

    double lineHeight(const FontStyle& font) const;
    double textWidth(const FontStyle& font, const QString& text) const;
    // Lines of a text broken at word boundaries to fit the width; explicit line breaks and
    // empty lines are kept. A single word wider than the width stays whole on its line.
    QStringList wrap(const FontStyle& font, const QString& text, double widthMm) const;

private:
    struct FontMetrics;
    struct FontStyleHash {
        size_t operator()(const FontStyle& font) const noexcept { return qHash(font); }
    };
    FontMetrics& metrics(const FontStyle& fontStyle) const;

    QImage reference_;
    double dotsPerMm_;
    // Shaping a text is by far the dearest part of layout, and a report prints the same texts
    // (names, dates, amounts) over and over: widths are kept per font.
    mutable std::unordered_map<FontStyle, std::unique_ptr<FontMetrics>, FontStyleHash> fonts_;
    mutable const FontStyle* lastStyle_ = nullptr;
    mutable FontMetrics* last_ = nullptr;
};

} // namespace report
