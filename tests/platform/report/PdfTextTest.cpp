/*
 * Draws the same page into two PDFs, once through the page renderer and once with plain box
 * drawing, and compares their contents. The page holds labels in many combinations of text,
 * alignment, font and position. Whole files are not compared; streamsOf takes out and decompresses
 * the streams, and these must match one by one.
 */
#include "report/PageRenderer.h"
#include "report/PageSetup.h"
#include "report/Report.h"
#include "report/TextElements.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

namespace report {
namespace {

constexpr int kPdfDpi = 1200;

// The streams of a PDF written by Qt (fonts and pages alike), decompressed where they are.
QList<QByteArray> streamsOf(const QByteArray& pdf) {
    QList<QByteArray> streams;
    static const QRegularExpression start(QStringLiteral("stream\r?\n"));
    qsizetype at = 0;
    const QString text = QString::fromLatin1(pdf);
    for (auto match = start.match(text, at); match.hasMatch(); match = start.match(text, at)) {
        const qsizetype begin = match.capturedEnd();
        const qsizetype end = pdf.indexOf("endstream", begin);
        // Continues behind the closing keyword, because "endstream" followed by a line break would
        // itself match the start pattern. The sizeof counts the terminating zero, hence the minus
        // one.
        at = end + qsizetype(sizeof("endstream")) - 1;
        QByteArray raw = pdf.mid(begin, end - begin);
        // The line break before "endstream" belongs to the file syntax, not to the data.
        if (raw.endsWith('\n'))
            raw.chop(1);
        if (!raw.startsWith('\x78')) { // not a zlib stream
            streams << raw;
            continue;
        }
        // qUncompress expects four big-endian bytes with the expected size in front of the zlib
        // data, which a PDF stream lacks. The 16 MB given here is only an estimate for the output
        // buffer.
        QByteArray zipped(4, '\0');
        qToBigEndian<quint32>(quint32(16 * 1024 * 1024), zipped.data());
        streams << qUncompress(zipped + raw);
    }
    return streams;
}

template <class Draw> QByteArray writePdf(const QSizeF& pageMm, Draw draw) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // Painter and writer live in this inner block so that their destructors finish the
        // document before the buffer is read. The painter is declared last and so ends first.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDpi);
        writer.setPageLayout(QPageLayout(QPageSize(pageMm, QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        draw(painter);
    }
    return buffer.data();
}

// The PDF device draws most lines of text from a point computed from layout's width rather
// than laying them out in their box again; the page must come out byte for byte as the box
// would have drawn it, whatever the alignment, font and position.
TEST(PdfTextTest, LinesDrawnFromTheirPointComeOutAsDrawnInTheirBox) {
    Report report;
    report.setPaperSize(QSizeF(210, 297));
    report.setMargins({10.3, 10.7, 10, 10});
    // The loops make 6 × 3 × 3 = 54 labels, each 3.71 mm below the one before. The last starts at
    // 0.13 + 53 × 3.71 = 196.76 mm, still within this height.
    report.title().setHeight(200);
    const QString texts[] = {QStringLiteral("1.234.567,89"),  QStringLiteral("(0,50)"),
                             QStringLiteral("AVATAR To Wa"),  QStringLiteral("Página Ação"),
                             QStringLiteral("RECEBIMENTOS "), QStringLiteral("14/12/2026")};
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    const FontStyle fonts[] = {FontStyle::arial(6), FontStyle::arial(8, true),
                               FontStyle::arial(13.7, false, true)};
    double top = 0.13;
    int n = 0;
    for (const QString& text : texts) {
        for (const Qt::Alignment alignment : alignments) {
            for (const FontStyle& font : fonts) {
                auto& label = report.title().add<Label>(QStringLiteral("l%1").arg(n++));
                // The left edge moves through seven positions, so labels fall on different
                // fractions of a dot. n has already been raised above: the first label sits at
                // 4.37 mm, the seventh at 3.37 mm.
                label.setGeometry(3.37 + n % 7, top, 61.9, 6);
                label.setText(text);
                label.setAlignment(alignment);
                label.setFont(font);
                top += 3.71;
            }
        }
    }
    const auto pages = report.generate();
    ASSERT_EQ(pages->pageCount(), 1);
    const Page& page = pages->page(0);
    // About 47.24 dots per millimetre; both drawings must use the same factor to be comparable.
    constexpr double dotsPerMm = kPdfDpi / kMmPerInch;

    const QByteArray drawn = writePdf(
        page.size, [&](QPainter& painter) { PageRenderer(*pages, painter, dotsPerMm).draw(0); });
    const QByteArray inBoxes = writePdf(page.size, [&](QPainter& painter) {
        int current = -1;
        for (const PageItem& item : page.items) {
            ASSERT_EQ(item.kind, ItemKind::Text);
            // Sets the font only when its index changes. The starting value of -1 matches no
            // index, so the first item always sets one.
            if (item.font != current) {
                const QFont font = pages->fonts().at(size_t(item.font)).toQFont();
                // Binding the font to the painter's device makes its point size resolve at the PDF
                // resolution instead of the screen's.
                painter.setFont(QFont(font, painter.device()));
                current = item.font;
            }
            painter.setPen(item.color);
            const QRectF& mm = item.rect;
            // The box is scaled to dots, and clipping is off so that text larger than its box is
            // still drawn in full.
            painter.drawText(QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm,
                                    mm.width() * dotsPerMm, mm.height() * dotsPerMm),
                             int(item.alignment | Qt::AlignTop) | Qt::TextDontClip |
                                 Qt::TextSingleLine,
                             item.text);
        }
    });
    const QList<QByteArray> expected = streamsOf(inBoxes);
    const QList<QByteArray> actual = streamsOf(drawn);
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // A stream that fails to decompress comes back empty, and two empty ones would compare as
        // equal, so this has to be ruled out first.
        ASSERT_FALSE(expected[i].isEmpty());
        EXPECT_EQ(actual[i], expected[i]) << "stream " << i;
    }
}

} // namespace
} // namespace report
