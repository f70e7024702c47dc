/*
 * Turns labels, field values, sums, memos, dates and page numbers into page items holding a box, a
 * font and a text. Single-line elements work out their string and pass it to renderLine(), which
 * adds the background and then one text item; a memo splits its content and adds an item per line
 * itself. Both rely on fitLine(), which may change the font and the text handed to it, so callers
 * pass copies. The height returned by render() exceeds the box only for a stretching memo.
 */
#include "TextElements.h"

#include "LayoutLog.h"
#include "TextMeasurer.h"

#include <cmath>

namespace report {

namespace {

// Widths are measured, not exact: a hair over the box still counts as fitting.
constexpr double kFitToleranceMm = 0.001;
// A shrinking text gets no smaller than this share of its size, nor than this many points.
constexpr double kSmallestShare = 0.5;
constexpr double kSmallestPoints = 2.0;

bool fits(const TextMeasurer& measurer, const FontStyle& font, const QString& text, double width) {
    return measurer.textWidth(font, text) <= width + kFitToleranceMm;
}

// The longest part of the text, from its start or from its end, that fits the width.
QString cutToWidth(const TextMeasurer& measurer, const FontStyle& font, const QString& text,
                   double width, bool keepEnd) {
    auto piece = [&](qsizetype length) { return keepEnd ? text.right(length) : text.left(length); };
    qsizetype low = 0;            // fits
    qsizetype high = text.size(); // does not fit
    // Halves the range between a length that fits and one that does not, taking zero as fitting.
    // With 8 characters of 2 mm in 7 mm it tries 4 (too wide), 2 (fits) and 3 (fits), and keeps 3.
    // The full length is never tried, so a non-empty text loses at least one character, and the
    // result can be empty.
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (fits(measurer, font, piece(middle), width))
            low = middle;
        else
            high = middle;
    }
    // Never half of a surrogate pair.
    if (low > 0 && !keepEnd && text.at(low - 1).isHighSurrogate())
        --low;
    // A kept end begins at size - low; a low surrogate there has already lost its first half, so
    // it goes too.
    if (low > 0 && keepEnd && text.at(text.size() - low).isLowSurrogate())
        --low;
    return piece(low);
}

} // namespace

double TextElement::fitLine(const TextMeasurer& measurer, double width, FontStyle& font,
                            QString& text) const {
    if (text.isEmpty())
        return 0.0;
    const double needed = measurer.textWidth(font, text);
    if (needed <= width + kFitToleranceMm)
        return needed;
    if (fit_ == TextFit::Shrink) {
        // The larger of the two limits wins: 10 pt text may go down to 5 pt, but 3 pt text stops
        // at 2 pt, not at 1.5 pt.
        const double smallest = std::max(kSmallestPoints, font.pointSize * kSmallestShare);
        FontStyle smaller = font;
        // Widths grow almost in proportion to the size: start there and step down.
        smaller.pointSize = std::floor(font.pointSize * width / needed * 10.0) / 10.0;
        // A 10 pt text needing 60 mm of 40 mm starts at 6.6 pt (6.67 rounded down to a tenth),
        // then tries 6.5, 6.4 and so on until it fits or passes the floor.
        while (smaller.pointSize >= smallest && !fits(measurer, smaller, text, width))
            smaller.pointSize -= 0.1;
        if (smaller.pointSize >= smallest) {
            qCDebug(lcReportLayout).noquote()
                << QStringLiteral(
                       "%1: \"%2\" needs %3 mm of %4 mm; printed at %5 pt instead of %6 pt")
                       .arg(name(), text)
                       .arg(needed, 0, 'f', 3)
                       .arg(width, 0, 'f', 3)
                       .arg(smaller.pointSize, 0, 'f', 1)
                       .arg(font.pointSize, 0, 'f', 1);
            // Replaced only after the log entry, which reports both the old and the new size.
            font = smaller;
            return measurer.textWidth(font, text);
        }
        // No size tried was enough, so the cut below is measured, and the line printed, at the
        // floor size.
        font.pointSize = smallest;
    }
    const QString cut =
        cutToWidth(measurer, font, text, width, alignment_.testFlag(Qt::AlignRight));
    qCDebug(lcReportLayout).noquote()
        << QStringLiteral("%1: \"%2\" needs %3 mm of %4 mm; cut to \"%5\"")
               .arg(name(), text)
               .arg(needed, 0, 'f', 3)
               .arg(width, 0, 'f', 3)
               .arg(cut);
    // The log entry above needs the uncut text, so the caller's string changes only now.
    text = cut;
    return measurer.textWidth(font, text);
}

void TextElement::renderBackground(const QRectF& box, std::vector<PageItem>& out) const {
    if (!background_)
        return;
    PageItem item;
    item.kind = ItemKind::Rectangle;
    item.rect = box;
    item.fill = *background_;
    item.element = name();
    out.push_back(std::move(item));
}

double TextElement::renderLine(RenderContext& context, const QRectF& box, const QString& text,
                               std::vector<PageItem>& out, bool pageNumbers) const {
    renderBackground(box, out);
    // An empty value adds no text item, but its background is already in place and it still takes
    // up its box.
    if (text.isEmpty() && !pageNumbers)
        return box.height();
    FontStyle font = font_;
    QString shown = text;
    PageItem item;
    // Page numbers are known only once every page exists; the renderer keeps them in the box.
    if (!pageNumbers)
        item.textWidth = fitLine(context.measurer(), box.width(), font, shown);
    item.kind = ItemKind::Text;
    item.rect = box;
    item.text = shown;
    // Looked up after fitting, so that a shrunk line refers to its smaller font.
    item.font = context.fontIndex(font);
    item.alignment = alignment_;
    item.color = font_.color;
    item.element = name();
    item.source = source();
    out.push_back(std::move(item));
    return box.height();
}

double Label::render(RenderContext& context, const QRectF& box, std::vector<PageItem>& out) const {
    return renderLine(context, box, text_, out);
}

double DataText::render(RenderContext& context, const QRectF& box,
                        std::vector<PageItem>& out) const {
    const QVariant value = context.fieldValue(pipeline(), field());
    return renderLine(context, box, valueText(value, displayFormat(), blankWhenZero()), out);
}

double Sum::render(RenderContext& context, const QRectF& box, std::vector<PageItem>& out) const {
    // The element holds no running total; it passes itself so that the context can find the sum
    // belonging to it.
    const QVariant value(context.sumValue(*this));
    return renderLine(context, box, valueText(value, displayFormat(), blankWhenZero()), out);
}

double Memo::render(RenderContext& context, const QRectF& box, std::vector<PageItem>& out) const {
    // A field name takes precedence: once one is set, the fixed text is ignored even if the value
    // comes out blank.
    const QString content = field().isEmpty() ? text_
                                              : valueText(context.fieldValue(pipeline(), field()),
                                                          displayFormat(), blankWhenZero());
    const TextMeasurer& measurer = context.measurer();
    const double lineHeight = measurer.lineHeight(font());
    QStringList lines;
    if (wordWrap_) {
        lines = measurer.wrap(font(), content, box.width());
    } else {
        QString normalized = content;
        // Without this, splitting at \n would leave a \r at the end of each line of text with
        // Windows line breaks.
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines = normalized.split(u'\n');
    }
    const double needed = lines.size() * lineHeight;
    // Three lines of 4.5 mm need 13.5 mm: in a 10 mm box a stretching memo returns 13.5, another
    // returns 10 and prints two lines. A stretching memo never gets shorter than its box.
    const double height = stretch_ ? std::max(box.height(), needed) : box.height();
    // Waits for the final height, so that the background covers the grown memo, and precedes the
    // lines in the item list.
    renderBackground(QRectF(box.left(), box.top(), box.width(), height), out);
    const int fontIndex = context.fontIndex(font());
    for (int i = 0; i < lines.size(); ++i) {
        const double top = box.top() + i * lineHeight;
        // A memo that does not stretch shows only the lines that fit in its box.
        if (!stretch_ && top + lineHeight > box.bottom() + 1e-6)
            break;
        // Blank lines need no item; they keep their space because each top is computed from the
        // line's index.
        if (lines[i].isEmpty())
            continue;
        // A single word wider than the memo is cut like any line.
        FontStyle lineFont = font();
        // Font and text are fresh copies for every line, so shrinking one line leaves the next at
        // full size. The line spacing stays that of the full-size font.
        QString line = lines[i];
        PageItem item;
        item.textWidth = fitLine(measurer, box.width(), lineFont, line);
        item.kind = ItemKind::Text;
        item.rect = QRectF(box.left(), top, box.width(), lineHeight);
        item.text = line;
        // Lines that were not shrunk share the index looked up once before the loop.
        item.font = lineFont == font() ? fontIndex : context.fontIndex(lineFont);
        item.alignment = alignment();
        item.color = font().color;
        item.element = name();
        out.push_back(std::move(item));
    }
    return height;
}

double SystemVariable::render(RenderContext& context, const QRectF& box,
                              std::vector<PageItem>& out) const {
    const QDateTime when = context.printDateTime();
    QString text;
    // Set for texts holding page marks, so that renderLine() does not shrink or cut them by the
    // width of the marks, which says nothing about the final numbers.
    bool pageNumbers = false;
    switch (value_) {
    case SystemValue::PrintDateTime:
        text = when.toString(format_.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : format_);
        break;
    case SystemValue::PrintDate:
        text = when.toString(format_.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format_);
        break;
    case SystemValue::PrintTime:
        text = when.toString(format_.isEmpty() ? QStringLiteral("HH:mm:ss") : format_);
        break;
    case SystemValue::PageNumber:
        text = kPageNumberMark;
        pageNumbers = true;
        break;
    case SystemValue::PageCount:
        text = kPageCountMark;
        pageNumbers = true;
        break;
    case SystemValue::PageNofN:
        text = QStringLiteral("Página %1 de %2").arg(kPageNumberMark, kPageCountMark);
        pageNumbers = true;
        break;
    }
    return renderLine(context, box, text, out, pageNumbers);
}

} // namespace report
