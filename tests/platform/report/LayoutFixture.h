/*
 * Gives layout tests a small A4 report with a page header and footer, plus helpers to fill it with
 * elements and rows. A test calls makeData(), sets up bands, groups and fields on report, then
 * calls generate() and inspects the pages.
 */
#pragma once

#include "PageItems.h"
#include "report/GraphicElements.h"
#include "report/Pipeline.h"
#include "report/Report.h"
#include "report/SubReport.h"
#include "report/TextElements.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace report::test {

// A4 portrait, 10 mm margins, 10 mm page header and footer: the body runs from 20 to 277 mm.
constexpr double kBodyTop = 20.0;
// 297 mm of paper less the 10 mm margin and the 10 mm footer, which leaves a body of 257 mm.
constexpr double kBodyLimit = 277.0;

// Returns a reference to the element in its band, so that the caller can go on setting it up.
template <class T>
T& addElement(Band& band, const QString& name, double left, double top, double width,
              double height) {
    T& element = band.add<T>(name);
    element.setGeometry(left, top, width, height);
    return element;
}

inline DataText& addField(Band& band, const QString& name, const QString& field, double left,
                          double top, double width = 40, double height = 4) {
    DataText& text = addElement<DataText>(band, name, left, top, width, height);
    text.setField(field);
    text.setFont(FontStyle::arial(8));
    return text;
}

class LayoutFixture : public ::testing::Test {
protected:
    LayoutFixture() {
        report.setPaperSize(QSizeF(210, 297));
        report.setMargins({10, 10, 10, 10});
        report.pageHeader().setHeight(10);
        auto& title = addElement<Label>(report.pageHeader(), "lblHeader", 0, 1, 100, 5);
        title.setText("Cabeçalho");
        report.pageFooter().setHeight(10);
        auto& pageNo = addElement<SystemVariable>(report.pageFooter(), "svPage", 150, 1, 40, 5);
        pageNo.setValue(SystemValue::PageNofN);
    }

    // The values of a row follow the order of fields. The report gets a raw pointer, so the
    // fixture keeps the pipeline alive in data; a second call replaces it and sets it again.
    MemoryPipeline& makeData(const QStringList& fields,
                             const std::vector<std::vector<QVariant>>& rows) {
        data = std::make_unique<MemoryPipeline>("data", fields);
        for (const auto& row : rows)
            data->appendRecord(row);
        report.setPipeline(data.get());
        return *data;
    }

    std::shared_ptr<const PageSet> generate() { return report.generate(); }

    Report report;
    std::unique_ptr<MemoryPipeline> data;
};

} // namespace report::test
