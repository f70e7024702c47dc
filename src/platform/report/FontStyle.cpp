/*
 * Turns a designed font into the QFont that draws it, swapping the family for an installed one on
 * the way. The FontStyle itself keeps the design family, so the layout's font table, keyed by
 * equality and hash, holds Arial and Helvetica as two entries although both draw as Liberation
 * Sans.
 */
#include "FontStyle.h"

#include <array>
#include <utility>

namespace report {

FontStyle FontStyle::arial(double points, bool bold, bool italic) {
    FontStyle font;
    font.pointSize = points;
    font.bold = bold;
    font.italic = italic;
    return font;
}

QString installedFamily(const QString& designFamily) {
    static const std::array<std::pair<QLatin1StringView, QLatin1StringView>, 5> map{{
        {QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans")},
        {QLatin1StringView("Helvetica"), QLatin1StringView("Liberation Sans")},
        {QLatin1StringView("MS Sans Serif"), QLatin1StringView("Liberation Sans")},
        {QLatin1StringView("Times New Roman"), QLatin1StringView("Liberation Serif")},
        {QLatin1StringView("Courier New"), QLatin1StringView("Liberation Mono")},
    }};
    for (const auto& [design, installed] : map) {
        // The whole name must match, in any case: "ARIAL" is mapped, "Arial Narrow" passes
        // through.
        if (designFamily.compare(design, Qt::CaseInsensitive) == 0)
            return installed;
    }
    return designFamily;
}

QFont FontStyle::toQFont() const {
    QFont font(installedFamily(family));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Unhinted outlines scale linearly, so what layout measured at its reference resolution
    // is what every device draws at its own.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// Equal fonts must hash alike for the table lookup; equal colours have equal rgba values, so they
// do.
size_t qHash(const FontStyle& font, size_t seed) noexcept {
    return qHashMulti(seed, font.family, font.pointSize, font.bold, font.italic, font.underline,
                      font.color.rgba());
}

} // namespace report
