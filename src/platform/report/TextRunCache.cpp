/*
 * Shapes a text into glyph runs once and keeps them by font index and text. The font and device
 * are not part of the key, so an index must keep meaning the same font on the same device.
 */
#include "TextRunCache.h"

#include <QTextLayout>

namespace report {

// The returned reference points into the cache and may not outlive the next call, which can clear
// or rearrange it.
const QList<QGlyphRun>& TextRunCache::runs(int fontIndex, const QFont& font, QPaintDevice* device,
                                           const QString& text) {
    const std::pair<int, QString> key(fontIndex, text);
    const auto found = runs_.constFind(key);
    if (found != runs_.constEnd())
        return *found;
    if (runs_.size() >= kMaxEntries)
        runs_.clear();

    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Allows as many columns as there are characters, so the text stays on one line.
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    // The layout puts the line's top at 0; drawing from a baseline point wants the baseline.
    const double ascent = line.ascent();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p.ry() -= ascent;
        run.setPositions(positions);
    }
    return *runs_.insert(key, std::move(runs));
}

} // namespace report
