/*
 * Sets up a block of three bands; render() adds no page items and just hands back the box height,
 * as the layout engine prints the bands.
 */
#include "SubReport.h"

namespace report {

SubReport::SubReport(QString name)
    : Element(std::move(name))
    , title_(BandKind::Title)
    , detail_(BandKind::Detail)
    , summary_(BandKind::Summary) {}

SubReport::~SubReport() = default;

std::vector<Band*> SubReport::nestedBands() {
    return {&title_, &detail_, &summary_};
}

double SubReport::render(RenderContext&, const QRectF& box, std::vector<PageItem>&) const {
    return box.height();
}

} // namespace report
