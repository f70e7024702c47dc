// Peak memory of opening report archives whose pictures claim far more pixels than their bytes:
// one PNG of about 2 MB that would decode to about 2 GB, and 40 small PNGs each within the
// per-picture budget that together would decode to over 600 MB. Not timed: the figures are the
// peak resident size after each refusal beside the peak before it (the archive's own bytes in
// memory) and the size the pictures claim.
//
//   build/bin/archive_picture_bomb [side-in-pixels]

#include "ArchiveWithPictures.h"
#include "report/ReportArchive.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Reads `archive` and prints what it cost: the peak resident size before and after, and how the
// read ended. Returns whether the archive was refused.
bool readAndReport(const char* what, const QByteArray& archive, double claimedMiB) {
    const double before = peakMiB();
    QBuffer buffer;
    buffer.setData(archive);
    buffer.open(QIODevice::ReadOnly);
    QString outcome = QStringLiteral("read");
    bool refused = false;
    try {
        report::ReportArchive::read(buffer);
    } catch (const report::ReportError& error) {
        outcome = error.message();
        refused = true;
    }
    const double after = peakMiB();
    std::printf("%s\n  archive: %.2f MiB, pictures claim %.0f MiB decoded\n", what,
                double(archive.size()) / (1024.0 * 1024.0), claimedMiB);
    std::printf("  peak RSS before reading: %.1f MiB, after: %.1f MiB (grew %.1f MiB)\n", before,
                after, after - before);
    std::printf("  outcome: %s\n", qPrintable(outcome));
    return refused;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv); // no display needed: PNG is built into Qt
    const int side = argc > 1 ? std::atoi(argv[1]) : 46000;
    // One picture far past the per-picture budget.
    const bool oneRefused = readAndReport(
        "one picture", report::test::archiveWithPictures({report::test::blackPng(side, side)}),
        double(side) * side / (1024.0 * 1024.0));
    // Many pictures, each within it: the total budget stops them.
    QList<QByteArray> many;
    for (int i = 0; i < 40; ++i)
        many.append(report::test::blackPng(4096, 4000 - i));
    const bool manyRefused = readAndReport("40 distinct pictures of 4096 x ~4000 grey",
                                           report::test::archiveWithPictures(many),
                                           40 * 4096.0 * 4000 / (1024.0 * 1024.0));
    return oneRefused && manyRefused ? 0 : 1;
}
