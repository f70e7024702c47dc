#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <utility>

class QPaintDevice;

namespace report {

// Glyph runs of single lines of text, shaped once per distinct text and font: a report prints
// the same labels, dates and amounts on page after page, and shaping is the dearest part of
// drawing a text. Runs are positioned from the line's baseline origin.
class TextRunCache {
public:
    // The runs of `text` in the font numbered `fontIndex` (which must always be `font`, sized
    // for `device`).
    const QList<QGlyphRun>& runs(int fontIndex, const QFont& font, QPaintDevice* device,
                                 const QString& text);

private:
    // Texts seen once in a while (the amounts) would otherwise grow the cache without end.
    static constexpr qsizetype kMaxEntries = 4096;
    QHash<std::pair<int, QString>, QList<QGlyphRun>> runs_;
};

} // namespace report
