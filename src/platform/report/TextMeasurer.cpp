#include "TextMeasurer.h"

#include "PageSetup.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace report {

namespace {
constexpr int kReferenceDpi = 1200;
}

TextMeasurer::TextMeasurer()
    : reference_(1, 1, QImage::Format_ARGB32_Premultiplied)
    , dotsPerMm_(kReferenceDpi / kMmPerInch) {
    const int dotsPerMeter = qRound(kReferenceDpi / 0.0254);
    reference_.setDotsPerMeterX(dotsPerMeter);
    reference_.setDotsPerMeterY(dotsPerMeter);
}

const QFont& TextMeasurer::font(const FontStyle& fontStyle) const {
    auto it = fonts_.find(fontStyle);
    if (it == fonts_.end())
        it = fonts_.insert(fontStyle, QFont(fontStyle.toQFont(), &reference_));
    return *it;
}

double TextMeasurer::lineHeight(const FontStyle& fontStyle) const {
    return QFontMetricsF(font(fontStyle), &reference_).lineSpacing() / dotsPerMm_;
}

double TextMeasurer::textWidth(const FontStyle& fontStyle, const QString& text) const {
    return QFontMetricsF(font(fontStyle), &reference_).horizontalAdvance(text) / dotsPerMm_;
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
    for (const QString& paragraph : normalized.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font(fontStyle), &reference_);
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
