#include "TextMeasurer.h"

#include "PageSetup.h"

#include <QTextLayout>
#include <array>
#include <iterator>

namespace report {

namespace {
// Beyond this many texts of one font the remembered widths are dropped and gathered afresh,
// so that memory stays bounded on reports of any length.
constexpr qsizetype kMaxRememberedWidths = 50000;

// The characters amounts, dates and times are written with.
constexpr char16_t kFigureCharacters[] = u"0123456789.,()-/:";
constexpr size_t kFigureCount = std::size(kFigureCharacters) - 1;

int figureIndex(QChar c) {
    for (size_t i = 0; i < kFigureCount; ++i) {
        if (c.unicode() == kFigureCharacters[i])
            return int(i);
    }
    return -1;
}

} // namespace

// One font at the reference resolution. Most texts of a report are amounts, all different, so
// remembering them does not help; but a shaped text's width is the sum of its glyphs' advances
// (whole 64ths of a dot, so the sum is exact), and where the font neither kerns nor joins any
// two of the figure characters, the width of a text made only of them is the sum of theirs.
struct TextMeasurer::FontMetrics {
    FontMetrics(const QFont& deviceFont, const QImage& reference)
        : font(deviceFont)
        , metrics(deviceFont, &reference) {
        for (size_t i = 0; i < kFigureCount; ++i)
            figureAdvances[i] = metrics.horizontalAdvance(QString(QChar(kFigureCharacters[i])));
        figuresAdd = true;
        for (size_t a = 0; a < kFigureCount && figuresAdd; ++a) {
            for (size_t b = 0; b < kFigureCount && figuresAdd; ++b) {
                const QString pair =
                    QString(QChar(kFigureCharacters[a])) + QChar(kFigureCharacters[b]);
                figuresAdd =
                    metrics.horizontalAdvance(pair) == figureAdvances[a] + figureAdvances[b];
            }
        }
    }

    // The width of a text of figure characters only, without shaping it; negative otherwise.
    double figuresWidth(const QString& text) const {
        if (!figuresAdd)
            return -1.0;
        double width = 0.0;
        for (const QChar c : text) {
            const int index = figureIndex(c);
            if (index < 0)
                return -1.0;
            width += figureAdvances[size_t(index)];
        }
        return width;
    }

    QFont font;
    QFontMetricsF metrics;
    std::array<double, kFigureCount> figureAdvances{}; // in device dots
    bool figuresAdd = false;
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
    const double figures = font.figuresWidth(text);
    if (figures >= 0)
        return figures / dotsPerMm_;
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
