/*
 * Checks that a report laid out step by step gives the same pages as one laid out in a single run,
 * and that it can be watched, stopped or broken off on the way. The tests call beginGeneration(),
 * which hands back a page set that fills while generateStep() is repeated until it returns false,
 * and some compare it with what generate() returns. The data comes from SalesReport, in places
 * through a ChunkedPipeline that shows how many records are held so far. While a run is in
 * progress a second one is refused.
 */
#include "ChunkedPipeline.h"
#include "PageItems.h"
#include "SampleReport.h"
#include "report/Band.h"
#include "report/Element.h"
#include "report/Report.h"
#include "report/ReportError.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace report {
namespace {

using test::allPageTexts;
using test::ChunkedPipeline;

// The print time would differ between two runs; everything else must not.
void hidePrintTime(sample::SalesReport& sample) {
    sample.report().findElement(QStringLiteral("svEmissao"))->setVisible(false);
}

// Holds on to the set returned at the start: the steps add pages to that same object, so it is the
// finished result once the loop ends.
std::shared_ptr<const PageSet> stepToTheEnd(Report& report) {
    auto pages = report.beginGeneration();
    while (report.generateStep()) {
    }
    return pages;
}

TEST(IncrementalLayout, StepsGiveTheSamePagesAsAWholeRunWhateverTheChunks) {
    sample::SalesReport reference;
    hidePrintTime(reference);
    const std::vector<QStringList> expected = allPageTexts(*reference.report().generate());
    // More than four pages, so that the comparison crosses several page breaks.
    ASSERT_GT(expected.size(), 4u);

    for (const int chunk : {0, 1, 7, 1000}) { // 0: all records held from the start
        SCOPED_TRACE(chunk);
        sample::SalesReport sample;
        hidePrintTime(sample);
        std::unique_ptr<ChunkedPipeline> chunked;
        if (chunk > 0) {
            chunked = std::make_unique<ChunkedPipeline>(sample.sales(), chunk);
            sample.report().setPipeline(chunked.get());
        }
        const auto pages = stepToTheEnd(sample.report());
        EXPECT_TRUE(pages->isComplete());
        EXPECT_EQ(sample.report().pages(), pages);
        EXPECT_EQ(allPageTexts(*pages), expected);
        // The whole run over the same chunks agrees too.
        if (chunked)
            chunked = std::make_unique<ChunkedPipeline>(sample.sales(), chunk);
        // The report was given a raw pointer, and replacing chunked has destroyed the pipeline
        // behind it, so the new one must be set before generate() runs. The cast gives both
        // branches the type Pipeline*.
        sample.report().setPipeline(chunked ? static_cast<Pipeline*>(chunked.get())
                                            : &sample.sales());
        EXPECT_EQ(allPageTexts(*sample.report().generate()), expected);
    }
}

TEST(IncrementalLayout, PagesJoinWhenFinishedAndTheirCountIsWrittenInAtTheEnd) {
    sample::SalesReport sample;
    Report& report = sample.report();
    const auto pages = report.beginGeneration();
    EXPECT_EQ(pages->pageCount(), 0); // page 1 is begun, not finished
    EXPECT_TRUE(report.isGenerating());
    // The assertion also ends the loop if the generation stops before a page is finished.
    while (pages->pageCount() == 0)
        ASSERT_TRUE(report.generateStep());

    EXPECT_FALSE(pages->isComplete());
    EXPECT_TRUE(pages->pageTexts(0).contains("Página 1 de ?"));
    // Still null, although the handle from beginGeneration() can already be read.
    EXPECT_EQ(report.pages(), nullptr); // no generation finished yet

    while (report.generateStep()) {
    }
    ASSERT_TRUE(pages->isComplete());
    EXPECT_FALSE(report.isGenerating());
    const int count = pages->pageCount();
    ASSERT_GT(count, 1);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(pages->pageTexts(i).contains(QString("Página %1 de %2").arg(i + 1).arg(count)))
            << "page " << i + 1;
    EXPECT_FALSE(report.generateStep());
}

TEST(IncrementalLayout, PageOneReadsOnlyTheRecordsItPrints) {
    sample::SalesReport reference;
    const auto whole = reference.report().generate();
    int onPageOne = 0;
    for (const auto& [page, item] : whole->findItems(QStringLiteral("txtItem")))
        onPageOne += page == 0 ? 1 : 0;
    ASSERT_GT(onPageOne, 0);
    const int total = reference.sales().recordCount();
    // With so many more records than page 1 prints, reading them all up front would break the
    // limits below.
    ASSERT_GT(total, 3 * onPageOne);

    const int chunk = 5;
    sample::SalesReport sample;
    ChunkedPipeline chunked(sample.sales(), chunk);
    sample.report().setPipeline(&chunked);
    const auto pages = sample.report().beginGeneration();
    while (pages->pageCount() == 0)
        ASSERT_TRUE(sample.report().generateStep());
    // The records of page 1, the one that did not fit and the one looked at after it.
    const int needed = onPageOne + 2;
    // Rounded up to whole chunks, since records arrive five at a time: with 12 items on page 1,
    // needed is 14 and the limit is (14 + 4) / 5 * 5 = 15.
    EXPECT_LE(chunked.held(), (needed + chunk - 1) / chunk * chunk);
    EXPECT_LT(chunked.held(), total);

    while (sample.report().generateStep()) {
    }
    EXPECT_EQ(chunked.held(), total);
    EXPECT_EQ(pages->pageCount(), whole->pageCount());
}

TEST(IncrementalLayout, StoppingCallsTheCancelHandlerAndKeepsTheFinishedPages) {
    sample::SalesReport sample;
    Report& report = sample.report();
    int cancels = 0;
    report.setCancelHandler([&] { ++cancels; });
    const auto pages = report.beginGeneration();
    while (pages->pageCount() < 2)
        ASSERT_TRUE(report.generateStep());

    report.stopGeneration();
    // The handler has run by the time stopGeneration() returns.
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(report.isGenerating());
    EXPECT_FALSE(report.generateStep());
    // The page that was being filled is not added: the count stays where it was at the stop.
    EXPECT_EQ(pages->pageCount(), 2);
    EXPECT_FALSE(pages->isComplete());
    report.stopGeneration(); // nothing left to stop
    EXPECT_EQ(cancels, 1);

    // The next run starts afresh and goes to the end.
    const auto whole = report.generate();
    EXPECT_TRUE(whole->isComplete());
    EXPECT_GT(whole->pageCount(), 2);
    EXPECT_EQ(cancels, 1);
}

TEST(IncrementalLayout, StopAskedForByAnEventEndsTheGenerationAfterItsStep) {
    sample::SalesReport sample;
    Report& report = sample.report();
    int cancels = 0;
    int details = 0;
    report.setCancelHandler([&] { ++cancels; });
    report.detail().setBeforePrint([&](Band&) {
        // Stops from inside a step. An eleventh detail event would raise the count, so details
        // staying at 10 shows that no further band is begun.
        if (++details == 10)
            report.stopGeneration();
    });
    const auto pages = report.beginGeneration();
    while (report.generateStep()) {
    }
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(details, 10);
    EXPECT_FALSE(report.isGenerating());
    EXPECT_FALSE(pages->isComplete());
}

TEST(IncrementalLayout, AnErrorInAStepEndsTheGenerationAndTheNextRunWorks) {
    sample::SalesReport sample;
    Report& report = sample.report();
    bool fail = true;
    int details = 0;
    report.detail().setBeforePrint([&](Band&) {
        // Once fail is false the short circuit skips the count, so the second run meets no
        // exception.
        if (fail && ++details == 40)
            throw std::runtime_error("falha no item");
    });
    report.beginGeneration();
    EXPECT_THROW(
        {
            while (report.generateStep()) {
            }
        },
        std::runtime_error);
    EXPECT_FALSE(report.isGenerating());
    EXPECT_FALSE(report.generateStep());

    fail = false;
    EXPECT_TRUE(report.generate()->isComplete());
}

TEST(IncrementalLayout, ARunCannotBeginWhileAnotherIsInProgress) {
    sample::SalesReport sample;
    Report& report = sample.report();
    report.beginGeneration();
    // Both ways of starting throw, and neither disturbs the run in progress.
    EXPECT_THROW(report.beginGeneration(), ReportError);
    EXPECT_THROW(report.generate(), ReportError);
    EXPECT_TRUE(report.isGenerating()); // the first goes on
    while (report.generateStep()) {
    }
    EXPECT_TRUE(report.pages()->isComplete());
}

} // namespace
} // namespace report
