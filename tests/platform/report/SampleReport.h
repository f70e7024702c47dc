#pragma once

#include "report/Pipeline.h"
#include "report/Report.h"

#include <memory>

namespace sample {

// A small sales report that uses every part of the engine: a page header with a logo, a
// right-anchored title and a rule; two nested groups (region on a new page, city) with sums;
// striped detail rows with a stretching memo; a sub-report of city targets in the region
// footer, kept together and reloaded by the region header's event; a closing line that
// follows it; a page footer with the print date and "page n of N".
struct SampleSize {
    int regions = 3;
    int citiesPerRegion = 4;
    int itemsPerCity = 25;
};

class SalesReport {
public:
    explicit SalesReport(SampleSize size = {});

    report::Report& report() { return report_; }
    report::MemoryPipeline& sales() { return sales_; }
    report::MemoryPipeline& targets() { return targets_; }
    int targetLoads() const { return targetLoads_; }

    static double amountOf(int region, int city, int item);

private:
    void fillSales();
    void loadTargets(int region);
    void build();

    SampleSize size_;
    report::MemoryPipeline sales_;
    report::MemoryPipeline targets_;
    report::MemoryPipeline closing_;
    report::Report report_;
    int targetLoads_ = 0;
};

} // namespace sample
