#include "PageRenderer.h"

#include "PageSetup.h"
#include "TextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace report {

namespace {
// How far a text may run past its box, in device dots, before it is clipped.
constexpr double kOverhangDots = 0.5;
} // namespace

PageRenderer::PageRenderer(const PageSet& pages, QPainter& painter, double dotsPerMm)
    : pages_(pages)
    , painter_(painter)
    , dotsPerMm_(dotsPerMm)
    , fontReady_(pages.fonts().size(), 0)
    , ascent64_(pages.fonts().size(), 0) {
    fonts_.resize(pages.fonts().size());
    // Point sizes refer to the device's logical resolution; scale them to the one drawn at.
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    fontScale_ = dotsPerMm * kMmPerInch / std::max(1, deviceDpi);
    measuresLikeLayout_ =
        deviceDpi == TextMeasurer::kReferenceDpi &&
        qFuzzyCompare(dotsPerMm * kMmPerInch, double(TextMeasurer::kReferenceDpi));
}

double PageRenderer::textWidth(const PageItem& item, const QString& text) const {
    if (measuresLikeLayout_ && item.textWidth >= 0)
        return item.textWidth * dotsPerMm_;
    return QFontMetricsF(painter_.font(), painter_.device()).horizontalAdvance(text);
}

const QFont& PageRenderer::font(int index) {
    const size_t i = size_t(index);
    if (!fontReady_[i]) {
        const FontStyle& fontStyle = pages_.fonts()[i];
        QFont font = fontStyle.toQFont();
        font.setPointSizeF(fontStyle.pointSize * fontScale_);
        fonts_[i] = QFont(font, painter_.device());
        ascent64_[i] = qRound(QFontMetricsF(fonts_[i], painter_.device()).ascent() * 64.0);
        fontReady_[i] = 1;
    }
    return fonts_[i];
}

namespace {

// Whether the text is one plain left-to-right line that draws alike from a point: no control
// characters, line or paragraph separators, tabs or right-to-left letters, and no trailing
// spaces (which a right-aligned line leaves out of its width).
bool isPlainLine(const QString& text) {
    if (text.isEmpty() || text.back() == u' ')
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u >= 0x0250)
            return false;
    }
    return true;
}

} // namespace

void PageRenderer::drawPlainLine(const PageItem& item, int fontIndex, const QRectF& box,
                                 const QString& text) {
    // Where drawing into the box would put the line: its width known to the 64th of a dot
    // (as text engines count), moved over by the alignment, its baseline the ascent below the
    // box's top taken to the 64th below.
    const double width = std::round(item.textWidth * dotsPerMm_ * 64.0) / 64.0;
    double offset = 0.0;
    if (item.alignment & Qt::AlignRight)
        offset = box.width() - width;
    else if (item.alignment & Qt::AlignHCenter)
        offset = (box.width() - width) / 2;
    const int baseline64 = int(box.y() * 64.0) + ascent64_[size_t(fontIndex)];
    painter_.drawText(QPointF(box.x() + offset, baseline64 / 64.0), text);
}

void PageRenderer::usePen(const QPen& pen) {
    if (pen == pen_)
        return;
    pen_ = pen;
    painter_.setPen(pen);
}

void PageRenderer::useBrush(const QBrush& brush) {
    if (brush == brush_)
        return;
    brush_ = brush;
    painter_.setBrush(brush);
}

const QImage& PageRenderer::sharedImage(const QImage& image) {
    const auto known = imagesByKey_.constFind(image.cacheKey());
    if (known != imagesByKey_.constEnd())
        return *known;
    const QByteArrayView bytes(image.constBits(), image.sizeInBytes());
    QList<QImage>& alike =
        imagesByContent_[qHashMulti(0, bytes, image.width(), image.height(), int(image.format()))];
    for (const QImage& other : alike) {
        if (other == image)
            return *imagesByKey_.insert(image.cacheKey(), other);
    }
    alike.append(image);
    return *imagesByKey_.insert(image.cacheKey(), image);
}

void PageRenderer::draw(int pageIndex, const QPointF& origin) {
    const Page& page = pages_.page(pageIndex);
    const double s = dotsPerMm_;
    auto toDevice = [&](const QRectF& mm) {
        return QRectF(origin.x() + mm.left() * s, origin.y() + mm.top() * s, mm.width() * s,
                      mm.height() * s);
    };
    int currentFont = -1;
    // The painter starts every page afresh; what it has been given is known from here on.
    pen_ = painter_.pen();
    brush_ = painter_.brush();
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case ItemKind::Text: {
            if (item.font != currentFont) {
                painter_.setFont(font(item.font));
                currentFont = item.font;
            }
            usePen(QPen(item.color));
            const QRectF box = toDevice(item.rect);
            const QString text = pages_.printedText(page, item);
            const int flags =
                int(item.alignment | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine;
            // Layout fitted the text with its own metrics; a device whose glyphs come out a
            // little wider still keeps it inside its box, off the neighbouring column.
            if (textWidth(item, text) > box.width() + kOverhangDots) {
                painter_.save();
                painter_.setClipRect(
                    QRectF(box.left(), box.top() - box.height(), box.width(), 3 * box.height()),
                    Qt::IntersectClip);
                painter_.drawText(box, flags, text);
                painter_.restore();
                pen_ = painter_.pen();
                brush_ = painter_.brush();
            } else if (measuresLikeLayout_ && item.textWidth >= 0 && isPlainLine(text)) {
                // Laying the line out in its box again would only shape it a second time.
                drawPlainLine(item, item.font, box, text);
            } else {
                painter_.drawText(box, flags, text);
            }
            break;
        }
        case ItemKind::Line: {
            QPen pen(item.color, item.penWidth * s);
            pen.setCapStyle(Qt::FlatCap);
            usePen(pen);
            const QRectF r = toDevice(item.rect);
            painter_.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ItemKind::Rectangle:
        case ItemKind::Ellipse: {
            if (item.penWidth > 0) {
                QPen pen(item.color, item.penWidth * s);
                pen.setJoinStyle(Qt::MiterJoin);
                usePen(pen);
            } else {
                usePen(QPen(Qt::NoPen));
            }
            // An explicit brush: no fill must stay no fill, never a default-coloured one.
            useBrush(item.fill ? QBrush(*item.fill, Qt::SolidPattern) : QBrush(Qt::NoBrush));
            if (item.kind == ItemKind::Rectangle)
                painter_.drawRect(toDevice(item.rect));
            else
                painter_.drawEllipse(toDevice(item.rect));
            break;
        }
        case ItemKind::Image:
            painter_.drawImage(toDevice(item.rect), sharedImage(item.image));
            break;
        }
    }
    // The caller's painter goes on without a fill, as it came.
    useBrush(QBrush(Qt::NoBrush));
}

QImage renderPageImage(const PageSet& pages, int pageIndex, double dotsPerMm) {
    const QSizeF size = pages.page(pageIndex).size;
    QImage image(qMax(1, qRound(size.width() * dotsPerMm)),
                 qMax(1, qRound(size.height() * dotsPerMm)), QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(dotsPerMm * 1000.0);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    PageRenderer(pages, painter, dotsPerMm).draw(pageIndex);
    return image;
}

} // namespace report
