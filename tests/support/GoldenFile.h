#pragma once

#include <QString>

namespace kavro::test {

// The environment variable that turns golden-file comparisons into rewriting the files.
inline constexpr const char* kUpdateGoldenVariable = "KAVRO_UPDATE_GOLDEN";

enum class GoldenUpdate {
    Allowed,    // KAVRO_UPDATE_GOLDEN=1 rewrites the file with `actual`
    CompareOnly // always compares (another case of the same file writes it)
};

// Fails the running test, with a readable line diff, unless `actual` is what the golden file
// at `path` holds. With KAVRO_UPDATE_GOLDEN=1 and `update` allowed, writes `actual` to the file
// instead. On a mismatch `actual` is also saved beside the build (the failure says where); the
// diff's hunks name their section as lineDiff() does.
void expectMatchesGolden(const QString& actual, const QString& path,
                         GoldenUpdate update = GoldenUpdate::Allowed,
                         const QString& sectionPrefix = {});

// A unified-style diff of two texts by lines (- expected, + actual), with a few lines of
// context around each change and at most `maxLines` lines; empty when the texts are equal. Each
// hunk's header names the nearest line above it that starts with `sectionPrefix` (as diff -p
// names the function), when one is given.
QString lineDiff(const QString& expected, const QString& actual, const QString& sectionPrefix = {},
                 int maxLines = 120);

} // namespace kavro::test
