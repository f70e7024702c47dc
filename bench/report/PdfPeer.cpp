// The plain QPdfWriter program the engine's PDF writing is measured against: it reads the items
// of laid-out pages from a dump (archive_pdf --dump) and draws them the way a program of its
// own would, straight with QPainter, with none of the report engine's code.
//
//   pdf_peer ITEMS OUT.pdf [--rounds N]
//
// Draws the PDF N times (default 3), printing the CPU time of each drawing.
//
// Dump lines, tab-separated, lengths in millimetres from the page's top-left corner:
//   font   FAMILY POINTS BOLD ITALIC UNDERLINE       (fonts numbered in order from 0)
//   page   WIDTH HEIGHT
//   text   X Y W H FONT ALIGNMENT COLOR TEXT         (TEXT with \\ \t \n \r escaped)
//   line   X1 Y1 DX DY COLOR PEN                     (from X1,Y1 to X1+DX,Y1+DY)
//   rect   X Y W H COLOR PEN FILL                    (FILL "-" for none; ellipse alike)
//   image  X Y W H N                                 (the picture in ITEMS.N.png)

#include "../CpuClock.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Rebuilds laid-out pages from a text dump and draws them to a PDF with bare QPainter calls,
// timing only the drawing. read turns the dump into a Document whose lengths are already in device
// dots and whose pictures are already loaded, and draw replays that Document without changing it,
// so rounds can be repeated on the same data. Both the conversion and the writer use the
// resolution below; if they differed, the items would be out of scale with the page.
constexpr double kResolution = 1200;
// 1200 / 25.4 is about 47.24 dots per millimetre, so an A4 width of 210 mm is about 9921 dots.
constexpr double kDotsPerMm = kResolution / 25.4;

// Undoes the dump's escaping in one pass from left to right. A backslash takes the next character
// with it: t, n and r become control characters and anything else stands for itself, so a doubled
// backslash followed by t yields one backslash and a plain t, not a tab. A lone backslash at the
// end is kept.
QString unescaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar c = text[++i];
            out += c == u't'   ? QChar(u'\t')
                   : c == u'n' ? QChar(u'\n')
                   : c == u'r' ? QChar(u'\r')
                               : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One drawing step of any kind; kind tells which fields count. font and image are indexes into the
// Document's lists and stay -1 where they do not apply. For a line, rect holds the start point and
// the signed distance to the end, so width and height may be zero or negative.
struct Item {
    enum Kind { Text, Line, Rect, Ellipse, Image } kind;
    QRectF rect; // device dots
    int font = -1;
    int flags = 0;
    QColor color;
    double pen = 0;
    bool filled = false;
    QColor fill;
    QString text;
    int image = -1;
};

struct Page {
    // In millimetres, unlike the item rectangles, because the page layout is set in millimetres.
    QSizeF size;
    std::vector<Item> items;
};

struct Document {
    std::vector<QFont> fonts;
    std::vector<Page> pages;
    std::vector<QImage> images;
};

// Parses the dump line by line and throws std::runtime_error when the file cannot be opened or a
// tag is unknown. Order matters: fonts are numbered by their position, and a page line must come
// before the items that belong to it.
Document read(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the items");
    Document doc;
    std::map<int, QImage> images;
    const auto dots = [](const QStringList& f, int at) {
        return QRectF(f[at].toDouble() * kDotsPerMm, f[at + 1].toDouble() * kDotsPerMm,
                      f[at + 2].toDouble() * kDotsPerMm, f[at + 3].toDouble() * kDotsPerMm);
    };
    while (!file.atEnd()) {
        // Cuts the newline, so the last line of the dump has to end with one too. Tabs inside
        // texts are escaped and cannot split a field.
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        const QStringList f = line.split(QLatin1Char('\t'));
        const QString& tag = f[0];
        if (tag == QLatin1String("font")) {
            QFont font(f[1]);
            font.setPointSizeF(f[2].toDouble());
            font.setBold(f[3] == QLatin1String("1"));
            font.setItalic(f[4] == QLatin1String("1"));
            font.setUnderline(f[5] == QLatin1String("1"));
            doc.fonts.push_back(font);
        } else if (tag == QLatin1String("page")) {
            doc.pages.push_back({QSizeF(f[1].toDouble(), f[2].toDouble()), {}});
        } else {
            Item item;
            // The four numbers after the tag have the same place in all item kinds, so they are
            // converted before the kind is known.
            item.rect = dots(f, 1);
            if (tag == QLatin1String("text")) {
                item.kind = Item::Text;
                item.font = f[5].toInt();
                // The dump gives the alignment; the added flags keep the text on one line and let
                // it run past its box instead of being cut.
                item.flags = f[6].toInt() | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
                item.color = QColor(f[7]);
                item.text = f.size() > 8 ? unescaped(f[8]) : QString();
            } else if (tag == QLatin1String("line")) {
                item.kind = Item::Line;
                item.color = QColor(f[5]);
                item.pen = f[6].toDouble() * kDotsPerMm;
            } else if (tag == QLatin1String("rect") || tag == QLatin1String("ellipse")) {
                item.kind = tag == QLatin1String("rect") ? Item::Rect : Item::Ellipse;
                item.color = QColor(f[5]);
                item.pen = f[6].toDouble() * kDotsPerMm;
                item.filled = f[7] != QLatin1String("-");
                if (item.filled)
                    item.fill = QColor(f[7]);
            } else if (tag == QLatin1String("image")) {
                item.kind = Item::Image;
                item.image = f[5].toInt();
                // Pictures used by several items are loaded once, and here rather than in draw, so
                // decoding the PNG stays out of the measured time. Picture 3 of items.txt is
                // items.txt.3.png.
                if (!images.count(item.image))
                    images[item.image] =
                        QImage(fileName + QStringLiteral(".%1.png").arg(item.image));
            } else {
                throw std::runtime_error("unknown line in the items");
            }
            doc.pages.back().items.push_back(std::move(item));
        }
    }
    // The map runs in ascending order, so each resize only grows the list. Numbers 0 and 2 give a
    // list of three with a null image at 1, and the indexes in the items stay valid.
    for (auto& [number, image] : images) {
        doc.images.resize(size_t(number) + 1);
        doc.images[size_t(number)] = image;
    }
    return doc;
}

// Qt describes a landscape page as a portrait size plus an orientation: 297 x 210 mm is passed as
// 210 x 297 mm, landscape. Zero margins put the painter's origin at the page corner, where the
// dump's coordinates start.
QPageLayout layoutFor(const QSizeF& mm) {
    const bool landscape = mm.width() > mm.height();
    return QPageLayout(QPageSize(landscape ? mm.transposed() : mm, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Writes the whole PDF. The painter and then the writer are destroyed on return, which finishes
// the file, so the caller's timing includes that.
void draw(const Document& doc, const QString& out) {
    QPdfWriter writer(out);
    writer.setResolution(int(kResolution));
    if (!doc.pages.empty())
        writer.setPageLayout(layoutFor(doc.pages.front().size));
    QPainter painter(&writer);
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const Page& page = doc.pages[p];
        // Starting the painter already opened the first page. A changed layout is set before
        // newPage because it takes effect with the page that follows.
        if (p > 0) {
            if (page.size != doc.pages[p - 1].size)
                writer.setPageLayout(layoutFor(page.size));
            writer.newPage();
        }
        for (const Item& item : page.items) {
            switch (item.kind) {
            case Item::Text:
                painter.setFont(doc.fonts[size_t(item.font)]);
                painter.setPen(item.color);
                painter.drawText(item.rect, item.flags, item.text);
                break;
            case Item::Line:
                // The flat cap ends the line exactly at its end points; Qt's default square cap
                // would add half the pen width at both ends.
                painter.setPen(QPen(item.color, item.pen, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
                break;
            case Item::Rect:
            case Item::Ellipse:
                // A pen of width 0 would still draw a hairline in Qt, so no outline needs NoPen.
                // The empty brush likewise clears the fill left by the item before.
                painter.setPen(item.pen > 0 ? QPen(item.color, item.pen) : QPen(Qt::NoPen));
                painter.setBrush(item.filled ? QBrush(item.fill) : QBrush());
                if (item.kind == Item::Rect)
                    painter.drawRect(item.rect);
                else
                    painter.drawEllipse(item.rect);
                break;
            case Item::Image:
                painter.drawImage(item.rect, doc.images[size_t(item.image)]);
                break;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before the application object is created; a platform chosen by the user is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: pdf_peer ITEMS OUT.pdf [--rounds N]\n");
        return 2;
    }
    try {
        const Document doc = read(args[1]);
        // The option is recognised only right after the two file names; otherwise three rounds are
        // drawn.
        const int rounds =
            args.size() > 4 && args[3] == QLatin1String("--rounds") ? args[4].toInt() : 3;
        for (int i = 0; i < rounds; ++i) {
            // Each round writes the same output file anew, and the size printed at the end is that
            // of the last one.
            const double start = bench::processCpuMs();
            draw(doc, args[2]);
            std::printf("draw_cpu_ms=%.1f\n", bench::processCpuMs() - start);
        }
        std::printf("pages=%zu bytes=%lld\n", doc.pages.size(),
                    static_cast<long long>(QFileInfo(args[2]).size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
