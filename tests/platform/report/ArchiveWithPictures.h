#pragma once

#include <QByteArray>
#include <QList>

namespace report::test {

// A PNG of `width` × `height` pixels of 8-bit grey, all black, written row by row without ever
// holding the picture: it compresses about a thousandfold, so a picture that decodes to hundreds
// of megabytes takes a few hundred kilobytes.
QByteArray blackPng(int width, int height);

// A report archive of one page whose items are the given pictures, written by the documented
// layout (docs/report-archive.md), not by the engine's writer.
QByteArray archiveWithPictures(const QList<QByteArray>& pngs);

} // namespace report::test
