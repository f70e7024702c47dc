#pragma once

#include "Element.h"
#include "FontStyle.h"
#include "NumberFormat.h"

#include <QColor>
#include <QStringList>
#include <optional>
#include <vector>

namespace report {

// A line chart of one series read from fields of a pipeline's current record (one point per
// field, in order, a Null field leaving a gap), drawn with a title, a value axis with grid
// lines and one label per point below. It fills its box; a series without any value draws the
// frame and the title only.
class LineChart : public Element {
public:
    using Element::Element;

    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    const Pipeline* pipeline() const { return pipeline_; }
    void setPipeline(const Pipeline* pipeline) { pipeline_ = pipeline; }
    const QStringList& fields() const { return fields_; }
    void setFields(const QStringList& fields) { fields_ = fields; }
    // The labels under the points, one per field.
    const QStringList& categories() const { return categories_; }
    void setCategories(const QStringList& categories) { categories_ = categories; }
    const QColor& lineColor() const { return lineColor_; }
    void setLineColor(const QColor& colour) { lineColor_ = colour; }
    // Format of the value axis labels.
    void setDisplayFormat(const QString& pattern) { format_ = NumberFormat(pattern); }

    double render(RenderContext& context, const QRectF& box,
                  std::vector<PageItem>& out) const override;

private:
    using Series = std::vector<std::optional<double>>; // one value per field, Null as none
    struct ValueAxis;

    Series readSeries(RenderContext& context) const;
    // The axis around the series' values; none when the series has no value.
    static std::optional<ValueAxis> valueAxis(const Series& values, const QRectF& plot);
    void drawGrid(const ValueAxis& axis, double labelLeft, int labelFont,
                  std::vector<PageItem>& out) const;
    void drawSeries(const Series& values, const ValueAxis& axis, int labelFont,
                    std::vector<PageItem>& out) const;

    QString title_;
    const Pipeline* pipeline_ = nullptr;
    QStringList fields_;
    QStringList categories_;
    QColor lineColor_ = QColor(0x1F, 0x4E, 0x79);
    NumberFormat format_{QStringLiteral("#,0.00;(#,0.00)")};
};

} // namespace report
