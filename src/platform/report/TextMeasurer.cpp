#include "TextMeasurer.h"

#include "PageSetup.h"

#include <QTextLayout>

namespace report {

namespace {
// Beyond this many texts of one font the remembered widths are dropped and gathered afresh,
// so that memory stays bounded on reports of any length.
constexpr qsizetype kMaxRememberedWidths = 50000;
} // namespace

struct TextMeasurer::FontMetrics {
    FontMetrics(const QFont& deviceFont, const QImage& reference)
        : font(deviceFont)
        , metrics(deviceFont, &reference) {}
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, double> widths; // in device dots
};

TextMeasurer::TextMeasurer()
    : reference_(1, 1, QImage::Format_ARGB32_Premultiplied)
    , dotsPerMm_(kReferenceDpi / kMmPerInch) {
    const int dotsPerMeter = qRound(kReferenceDpi / 0.0254);
    reference_.setDotsPerMeterX(dotsPerMeter);
    reference_.setDotsPerMeterY(dotsPerMeter);
}

TextMeasurer::~TextMeasurer() = default;

TextMeasurer::FontMetrics& TextMeasurer::metrics(const FontStyle& fontStyle) const {
    // Consecutive texts mostly share their font.
    if (last_ && *lastStyle_ == fontStyle)
        return *last_;
    auto it = fonts_.find(fontStyle);
    if (it == fonts_.end()) {
        auto entry =
            std::make_unique<FontMetrics>(QFont(fontStyle.toQFont(), &reference_), reference_);
        it = fonts_.emplace(fontStyle, std::move(entry)).first;
    }
    lastStyle_ = &it->first;
    last_ = it->second.get();
    return *last_;
}

double TextMeasurer::lineHeight(const FontStyle& fontStyle) const {
    return metrics(fontStyle).metrics.lineSpacing() / dotsPerMm_;
}

double TextMeasurer::textWidth(const FontStyle& fontStyle, const QString& text) const {
    FontMetrics& font = metrics(fontStyle);
    auto it = font.widths.constFind(text);
    if (it == font.widths.constEnd()) {
        if (font.widths.size() >= kMaxRememberedWidths)
            font.widths.clear();
        it = font.widths.insert(text, font.metrics.horizontalAdvance(text));
    }
    return *it / dotsPerMm_;
}

QStringList TextMeasurer::wrap(const FontStyle& fontStyle, const QString& text,
                               double widthMm) const {
    QStringList lines;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    const double widthDots = widthMm * dotsPerMm_;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    const QFont& font = metrics(fontStyle).font;
    for (const QString& paragraph : normalized.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, &reference_);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthDots);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            while (piece.endsWith(u' '))
                piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace report
