/*
 * Compares a generated text with a stored file and, on a mismatch, fails the running test with a
 * line diff. expectMatchesGolden() either rewrites the stored file, when the environment asks and
 * the caller allows it, or reads it and compares. A difference goes to lineDiff(), which splits
 * both texts into lines, gets one ordered list of steps from editScript() and cuts it into hunks.
 * The rewrite and the copy of a failing text both go through writeWhole(), whose returned error
 * text decides what is reported.
 */
#include "GoldenFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace kavro::test {
namespace {

// Needs the exact value 1: unset, empty, 0 or true leave the run comparing.
bool updateWanted() {
    const char* value = std::getenv(kUpdateGoldenVariable);
    return value && QByteArray(value) == "1";
}

// Writes through a temporary file renamed over the target, so a failed write leaves the old
// file whole. Returns the error, empty on success.
QString writeWhole(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create the folder of %1").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = text.toUtf8();
    // The sizes compared are bytes, not characters. A short write skips commit(), and a QSaveFile
    // destroyed without it drops its temporary file and leaves the target alone.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

enum class Edit { Same, Removed, Added };
// One line of the diff. The side that lacks the line holds -1, which lineDiff() relies on to count
// each side's lines.
struct Step {
    Edit edit;
    int expectedLine; // 0-based, in the expected text (Same, Removed)
    int actualLine;   // 0-based, in the actual text (Same, Added)
};

// The edits that turn `a` into `b`: the common prefix and suffix kept, a longest common
// subsequence of what lies between.
std::vector<Step> editScript(const QStringList& a, const QStringList& b) {
    int prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    int suffix = 0;
    // Stopping at the prefix keeps a line from being matched twice: for the lines a, a against a
    // single a, the prefix takes one and the suffix none, which leaves one line to remove.
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const int n = int(a.size()) - prefix - suffix;
    const int m = int(b.size()) - prefix - suffix;

    std::vector<Step> steps;
    for (int i = 0; i < prefix; ++i)
        steps.push_back({Edit::Same, i, i});
    // lcs[i][j]: the longest common run of a[prefix+i..] and b[prefix+j..].
    std::vector<std::vector<int>> lcs(size_t(n) + 1, std::vector<int>(size_t(m) + 1, 0));
    // Filled from the end, since a cell needs those below and to the right; the extra row and
    // column of zeros stand for a side that has run out. Time and memory grow with n * m, so
    // cutting off the equal ends first matters for long texts.
    for (int i = n - 1; i >= 0; --i) {
        for (int j = m - 1; j >= 0; --j) {
            lcs[size_t(i)][size_t(j)] =
                a[prefix + i] == b[prefix + j]
                    ? lcs[size_t(i) + 1][size_t(j) + 1] + 1
                    : std::max(lcs[size_t(i) + 1][size_t(j)], lcs[size_t(i)][size_t(j) + 1]);
        }
    }
    int i = 0;
    int j = 0;
    // Walks forward, stepping to the side that keeps the longer common run. For x against y both
    // cells are 0 and the tie goes to Removed, so -x comes before +y.
    while (i < n || j < m) {
        if (i < n && j < m && a[prefix + i] == b[prefix + j]) {
            steps.push_back({Edit::Same, prefix + i++, prefix + j++});
        } else if (i < n &&
                   (j == m || lcs[size_t(i) + 1][size_t(j)] >= lcs[size_t(i)][size_t(j) + 1])) {
            steps.push_back({Edit::Removed, prefix + i++, -1}); // what went before what came
        } else {
            steps.push_back({Edit::Added, -1, prefix + j++});
        }
    }
    for (int k = 0; k < suffix; ++k)
        steps.push_back({Edit::Same, prefix + n + k, prefix + m + k});
    return steps;
}

} // namespace

QString lineDiff(const QString& expected, const QString& actual, const QString& sectionPrefix,
                 int maxLines) {
    if (expected == actual)
        return {};
    const QStringList a = expected.split(QLatin1Char('\n'));
    const QStringList b = actual.split(QLatin1Char('\n'));
    const std::vector<Step> steps = editScript(a, b);
    constexpr int context = 3;

    QStringList out;
    size_t k = 0;
    while (k < steps.size()) {
        if (steps[k].edit == Edit::Same) {
            ++k;
            continue;
        }
        // A hunk: the changes from here on, joined while fewer than 2 * context lines apart.
        const size_t first = k >= size_t(context) ? k - context : 0;
        size_t last = k;
        // With changes at steps 10 and 17, the unchanged steps between reach at most 16 - 10 = 6
        // and both share a hunk. With the second at 18, step 17 gives 7 and ends the hunk, so the
        // context of two hunks never overlaps.
        for (size_t s = k; s < steps.size(); ++s) {
            if (steps[s].edit != Edit::Same)
                last = s;
            else if (s - last > size_t(2 * context))
                break;
        }
        const size_t end = std::min(steps.size(), last + context + 1);
        int expectedStart = -1;
        int actualStart = -1;
        int expectedCount = 0;
        int actualCount = 0;
        QStringList body;
        for (size_t s = first; s < end; ++s) {
            const Step& step = steps[s];
            if (step.expectedLine >= 0) {
                if (expectedStart < 0)
                    expectedStart = step.expectedLine;
                ++expectedCount;
            }
            if (step.actualLine >= 0) {
                if (actualStart < 0)
                    actualStart = step.actualLine;
                ++actualCount;
            }
            switch (step.edit) {
            case Edit::Same:
                body << QLatin1Char(' ') + a[step.expectedLine];
                break;
            case Edit::Removed:
                body << QLatin1Char('-') + a[step.expectedLine];
                break;
            case Edit::Added:
                body << QLatin1Char('+') + b[step.actualLine];
                break;
            }
        }
        QString section;
        if (!sectionPrefix.isEmpty()) {
            // Searches the expected text upwards from the hunk's first line, context included, so
            // a section line shown at the top of the hunk names it. Without a match the header
            // ends at @@.
            for (int line = std::max(expectedStart, 0); line >= 0 && section.isEmpty(); --line) {
                if (line < a.size() && a[line].startsWith(sectionPrefix))
                    section = QLatin1Char(' ') + a[line];
            }
        }
        out << QStringLiteral("@@ -%1,%2 +%3,%4 @@%5")
                   .arg(expectedStart + 1)
                   .arg(expectedCount)
                   .arg(actualStart + 1)
                   .arg(actualCount)
                   .arg(section);
        out << body;
        k = end;
    }
    // Hunk headers count towards the limit as well: 130 lines under a limit of 120 keep the first
    // 120 and report 10 more.
    if (out.size() > maxLines) {
        const qsizetype left = out.size() - maxLines;
        out = out.mid(0, maxLines);
        out << QStringLiteral("... and %1 more diff lines").arg(left);
    }
    return out.join(QLatin1Char('\n'));
}

void expectMatchesGolden(const QString& actual, const QString& path, GoldenUpdate update,
                         const QString& sectionPrefix) {
    if (update == GoldenUpdate::Allowed && updateWanted()) {
        const QString error = writeWhole(path, actual);
        EXPECT_TRUE(error.isEmpty())
            << "writing " << path.toStdString() << ": " << error.toStdString();
        if (error.isEmpty())
            std::printf("golden file written: %s\n", qPrintable(path));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no golden file " << path.toStdString() << " ("
                      << file.errorString().toStdString() << "); write it with "
                      << kUpdateGoldenVariable << "=1";
        return;
    }
    const QString expected = QString::fromUtf8(file.readAll());
    if (expected == actual)
        return;
    // Lands under the current directory by file name alone, so golden files in different folders
    // need different names for both copies to survive.
    const QString saved =
        QDir::current().filePath(QStringLiteral("golden-actual/") + QFileInfo(path).fileName());
    const QString error = writeWhole(saved, actual);
    ADD_FAILURE() << "the pages differ from " << path.toStdString() << " (- golden, + now):\n"
                  << lineDiff(expected, actual, sectionPrefix).toStdString() << "\nnow: "
                  << (error.isEmpty() ? saved.toStdString() : "not saved: " + error.toStdString())
                  << "\nIf the change is intended, rewrite the golden files with "
                  << kUpdateGoldenVariable << "=1 (README, Tests).";
}

} // namespace kavro::test
