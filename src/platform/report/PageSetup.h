#pragma once

#include <QSizeF>

namespace report {

// Every length of the report model is in millimetres; line weights and font sizes in points.
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
constexpr double pointsToMm(double points) {
    return points * kMmPerInch / kPointsPerInch;
}

enum class Orientation { Portrait, Landscape };

struct Margins {
    double top = 6.35;
    double bottom = 6.35;
    double left = 6.35;
    double right = 6.35;
};

// Paper is given upright (width < height); the orientation turns it.
struct PageSetup {
    QSizeF paper{210.0, 297.0};
    Orientation orientation = Orientation::Portrait;
    Margins margins;

    QSizeF pageSize() const {
        return orientation == Orientation::Portrait ? paper : QSizeF(paper.height(), paper.width());
    }
    double printableWidth() const { return pageSize().width() - margins.left - margins.right; }
    double printableWidth(Orientation o) const {
        PageSetup turned = *this;
        turned.orientation = o;
        return turned.printableWidth();
    }
};

} // namespace report
