#include "LineChart.h"

#include <cmath>
#include <optional>

namespace report {

namespace {

constexpr double kTitleHeight = 9.0;      // mm above the plot
constexpr double kValueLabelWidth = 28.0; // mm left of the plot
constexpr double kCategoryHeight = 6.0;   // mm below the plot
constexpr int kGridSteps = 5;

// A step of 1, 2 or 5 times a power of ten that splits the range in about `steps` parts.
double niceStep(double range, int steps) {
    const double raw = range / steps;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= factor * power)
            return factor * power;
    }
    return 10.0 * power;
}

PageItem text(int font, const QRectF& rect, const QString& content, Qt::Alignment alignment,
              const QString& element) {
    PageItem item;
    item.kind = ItemKind::Text;
    item.rect = rect;
    item.text = content;
    item.font = font;
    item.alignment = alignment;
    item.element = element;
    return item;
}

PageItem line(const QPointF& from, const QPointF& to, const QColor& colour, double width,
              const QString& element) {
    PageItem item;
    item.kind = ItemKind::Line;
    // A line runs from the rectangle's first corner to its opposite one, upwards included.
    item.rect = QRectF(from, to);
    item.color = colour;
    item.penWidth = width;
    item.element = element;
    return item;
}

PageItem frame(const QRectF& plot, const QString& element) {
    PageItem item;
    item.kind = ItemKind::Rectangle;
    item.rect = plot;
    item.color = QColor(0x80, 0x80, 0x80);
    item.penWidth = 0.2;
    item.element = element;
    return item;
}

PageItem marker(const QPointF& point, const QColor& colour, const QString& element) {
    PageItem item;
    item.kind = ItemKind::Ellipse;
    item.rect = QRectF(point.x() - 0.8, point.y() - 0.8, 1.6, 1.6);
    item.color = colour;
    item.penWidth = 0.2;
    item.fill = colour;
    item.element = element;
    return item;
}

} // namespace

// The value axis: whole grid steps around the series' values, spread over the plot's height.
struct LineChart::ValueAxis {
    double low;
    double high;
    double step;
    QRectF plot;

    double yOf(double value) const {
        return plot.bottom() - (value - low) / (high - low) * plot.height();
    }
};

double LineChart::render(RenderContext& context, const QRectF& box,
                         std::vector<PageItem>& out) const {
    const Series values = readSeries(context);
    const int titleFont = context.fontIndex(FontStyle::arial(10, true));
    const int labelFont = context.fontIndex(FontStyle::arial(6));
    out.push_back(text(titleFont, QRectF(box.left(), box.top(), box.width(), kTitleHeight), title_,
                       Qt::AlignHCenter, name()));

    const QRectF plot(box.left() + kValueLabelWidth, box.top() + kTitleHeight,
                      box.width() - kValueLabelWidth - 2.0,
                      box.height() - kTitleHeight - kCategoryHeight);
    out.push_back(frame(plot, name()));

    if (const std::optional<ValueAxis> axis = valueAxis(values, plot)) {
        drawGrid(*axis, box.left(), labelFont, out);
        drawSeries(values, *axis, labelFont, out);
    }
    return box.height();
}

LineChart::Series LineChart::readSeries(RenderContext& context) const {
    Series values;
    for (const QString& field : fields_) {
        const QVariant value = context.fieldValue(pipeline_, field);
        values.push_back(value.isValid() && !value.isNull() ? std::optional(value.toDouble())
                                                            : std::nullopt);
    }
    return values;
}

std::optional<LineChart::ValueAxis> LineChart::valueAxis(const Series& values, const QRectF& plot) {
    double low = 0;
    double high = 0;
    bool any = false;
    for (const auto& value : values) {
        if (!value)
            continue;
        low = any ? std::min(low, *value) : *value;
        high = any ? std::max(high, *value) : *value;
        any = true;
    }
    if (!any)
        return std::nullopt;
    if (high - low < 0.01) { // a flat series still gets an axis around it
        low -= 1.0;
        high += 1.0;
    }
    const double step = niceStep(high - low, kGridSteps);
    return ValueAxis{std::floor(low / step) * step, std::ceil(high / step) * step, step, plot};
}

// A grid line and a value label at every step of the axis, the labels left of the plot.
void LineChart::drawGrid(const ValueAxis& axis, double labelLeft, int labelFont,
                         std::vector<PageItem>& out) const {
    const QColor grid(0xC8, 0xC8, 0xC8);
    for (double tick = axis.low; tick <= axis.high + axis.step / 2; tick += axis.step) {
        const double y = axis.yOf(tick);
        out.push_back(
            line(QPointF(axis.plot.left(), y), QPointF(axis.plot.right(), y), grid, 0.15, name()));
        // Summing steps leaves a zero tick slightly off zero; it is labelled as zero.
        out.push_back(text(labelFont, QRectF(labelLeft, y - 1.4, kValueLabelWidth - 1.5, 3.0),
                           format_.format(std::abs(tick) < axis.step / 1e6 ? 0.0 : tick),
                           Qt::AlignRight, name()));
    }
}

// One slot per point, the point in its middle and its label below the plot; a missing value
// breaks the line.
void LineChart::drawSeries(const Series& values, const ValueAxis& axis, int labelFont,
                           std::vector<PageItem>& out) const {
    const QRectF& plot = axis.plot;
    const double slot = plot.width() / double(values.size());
    QPointF before;
    bool joined = false; // a line goes from the point before
    for (int i = 0; i < int(values.size()); ++i) {
        const double x = plot.left() + slot * (i + 0.5);
        if (i < categories_.size()) {
            out.push_back(text(labelFont, QRectF(x - slot / 2, plot.bottom() + 1.0, slot, 3.0),
                               categories_.at(i), Qt::AlignHCenter, name()));
        }
        if (!values[size_t(i)]) {
            joined = false;
            continue;
        }
        const QPointF point(x, axis.yOf(*values[size_t(i)]));
        if (joined)
            out.push_back(line(before, point, lineColor_, 0.5, name()));
        out.push_back(marker(point, lineColor_, name()));
        before = point;
        joined = true;
    }
}

} // namespace report
