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

} // namespace

double LineChart::render(RenderContext& context, const QRectF& box,
                         std::vector<PageItem>& out) const {
    std::vector<std::optional<double>> values;
    for (const QString& field : fields_) {
        const QVariant value = context.fieldValue(pipeline_, field);
        values.push_back(value.isValid() && !value.isNull() ? std::optional(value.toDouble())
                                                            : std::nullopt);
    }

    const int titleFont = context.fontIndex(FontStyle::arial(10, true));
    const int labelFont = context.fontIndex(FontStyle::arial(6));
    out.push_back(text(titleFont, QRectF(box.left(), box.top(), box.width(), kTitleHeight), title_,
                       Qt::AlignHCenter, name()));

    const QRectF plot(box.left() + kValueLabelWidth, box.top() + kTitleHeight,
                      box.width() - kValueLabelWidth - 2.0,
                      box.height() - kTitleHeight - kCategoryHeight);
    PageItem frame;
    frame.kind = ItemKind::Rectangle;
    frame.rect = plot;
    frame.color = QColor(0x80, 0x80, 0x80);
    frame.penWidth = 0.2;
    frame.element = name();
    out.push_back(frame);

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
    const int count = int(values.size());
    if (!any || count == 0)
        return box.height();
    if (high - low < 0.01) { // a flat series still gets an axis around it
        low -= 1.0;
        high += 1.0;
    }
    const double step = niceStep(high - low, kGridSteps);
    const double axisLow = std::floor(low / step) * step;
    const double axisHigh = std::ceil(high / step) * step;
    const auto yOf = [&](double value) {
        return plot.bottom() - (value - axisLow) / (axisHigh - axisLow) * plot.height();
    };

    const QColor grid(0xC8, 0xC8, 0xC8);
    for (double tick = axisLow; tick <= axisHigh + step / 2; tick += step) {
        const double y = yOf(tick);
        out.push_back(line(QPointF(plot.left(), y), QPointF(plot.right(), y), grid, 0.15, name()));
        out.push_back(text(labelFont, QRectF(box.left(), y - 1.4, kValueLabelWidth - 1.5, 3.0),
                           format_.format(std::abs(tick) < step / 1e6 ? 0.0 : tick), Qt::AlignRight,
                           name()));
    }

    // One slot per point, the point in its middle.
    const double slot = plot.width() / count;
    QPointF before;
    bool joined = false; // a line goes from the point before
    for (int i = 0; i < count; ++i) {
        const double x = plot.left() + slot * (i + 0.5);
        if (i < categories_.size()) {
            out.push_back(text(labelFont, QRectF(x - slot / 2, plot.bottom() + 1.0, slot, 3.0),
                               categories_.at(i), Qt::AlignHCenter, name()));
        }
        if (!values[size_t(i)]) {
            joined = false;
            continue;
        }
        const QPointF point(x, yOf(*values[size_t(i)]));
        if (joined)
            out.push_back(line(before, point, lineColor_, 0.5, name()));
        PageItem marker;
        marker.kind = ItemKind::Ellipse;
        marker.rect = QRectF(point.x() - 0.8, point.y() - 0.8, 1.6, 1.6);
        marker.color = lineColor_;
        marker.penWidth = 0.2;
        marker.fill = lineColor_;
        marker.element = name();
        out.push_back(marker);
        before = point;
        joined = true;
    }
    return box.height();
}

} // namespace report
