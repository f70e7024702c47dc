/*
 * Packs pages into compressed byte records and rebuilds a page when asked for its index. append
 * writes the fields through RecordWriter and page reads them through RecordReader; a record has no
 * field tags, so both must keep the same fields, order and types. Pictures stay outside the
 * records, which hold only their index in images_.
 */
#include "CompactPages.h"

#include "Page.h"

#include <cstring>

namespace report {

namespace {

// Fields in the machine's own byte order: the records never leave the process.
class RecordWriter {
public:
    // The width written is that of the argument's type, hence the casts at the calls. memcpy is
    // needed because a field may start at an unaligned offset, such as a double after a one-byte
    // flag.
    template <typename T> void put(T value) {
        const qsizetype at = bytes_.size();
        bytes_.resize(at + qsizetype(sizeof value));
        std::memcpy(bytes_.data() + at, &value, sizeof value);
    }
    // The length counts UTF-16 units, not bytes: "abc" takes 4 + 3 * 2 = 10 bytes.
    void text(const QString& text) {
        put(qint32(text.size()));
        bytes_.append(reinterpret_cast<const char*>(text.constData()),
                      text.size() * qsizetype(sizeof(QChar)));
    }
    // The flag keeps an invalid colour apart from a real one, which the RGBA value alone cannot
    // do.
    void colour(const QColor& colour) {
        put(quint8(colour.isValid()));
        put(quint64(colour.rgba64()));
    }
    QByteArray& bytes() { return bytes_; }

private:
    QByteArray bytes_;
};

// Holds a bare pointer into the bytes, so the array must outlive the reader.
class RecordReader {
public:
    explicit RecordReader(const QByteArray& bytes)
        : at_(bytes.constData()) {}
    template <typename T> T get() {
        T value;
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    QString text() {
        const qint32 size = get<qint32>();
        QString text(reinterpret_cast<const QChar*>(at_), size);
        at_ += size * qsizetype(sizeof(QChar));
        return text;
    }
    QColor colour() {
        // Both fields are read before the flag is used, since the writer stores them for an
        // invalid colour too.
        const bool valid = get<quint8>() != 0;
        const QRgba64 rgba = QRgba64::fromRgba64(get<quint64>());
        return valid ? QColor::fromRgba64(rgba) : QColor();
    }

private:
    const char* at_;
};

// Fast compression: the records are short-lived, and drawing waits for them.
constexpr int kCompression = 1;

} // namespace

int CompactPages::imageNumber(const QImage& image) {
    if (image.isNull())
        return -1;
    // Copies of a QImage share a cache key and so one number; equal pixels loaded separately have
    // different keys and are stored twice.
    const auto known = imageNumbers_.constFind(image.cacheKey());
    if (known != imageNumbers_.constEnd())
        return *known;
    const int number = int(images_.size());
    images_.push_back(image);
    imageNumbers_.insert(image.cacheKey(), number);
    return number;
}

void CompactPages::append(const Page& page) {
    RecordWriter out;
    out.put(qint32(page.number));
    out.put(page.size.width());
    out.put(page.size.height());
    out.put(quint32(page.items.size()));
    for (const PageItem& item : page.items) {
        out.put(quint8(item.kind));
        out.put(item.rect.x());
        out.put(item.rect.y());
        out.put(item.rect.width());
        out.put(item.rect.height());
        out.text(item.text);
        out.put(qint32(item.font));
        out.put(item.textWidth);
        out.put(qint32(item.alignment.toInt()));
        out.colour(item.color);
        out.put(item.penWidth);
        // Without a fill only this flag is written, so the reader must test it before reading a
        // colour.
        out.put(quint8(item.fill.has_value()));
        if (item.fill)
            out.colour(*item.fill);
        out.put(qint32(imageNumber(item.image)));
        out.text(item.element);
    }
    pages_.push_back(qCompress(out.bytes(), kCompression));
}

Page CompactPages::page(int index) const {
    const QByteArray bytes = qUncompress(pages_.at(size_t(index)));
    RecordReader in(bytes);
    Page page;
    page.number = in.get<qint32>();
    // Read into locals one by one, because the evaluation order of constructor arguments is
    // unspecified and would mix up the fields.
    const double width = in.get<double>();
    const double height = in.get<double>();
    page.size = QSizeF(width, height);
    const quint32 count = in.get<quint32>();
    page.items.resize(count);
    for (PageItem& item : page.items) {
        item.kind = ItemKind(in.get<quint8>());
        const double x = in.get<double>();
        const double y = in.get<double>();
        const double w = in.get<double>();
        const double h = in.get<double>();
        item.rect = QRectF(x, y, w, h);
        item.text = in.text();
        item.font = in.get<qint32>();
        item.textWidth = in.get<double>();
        item.alignment = Qt::Alignment::fromInt(in.get<qint32>());
        item.color = in.colour();
        item.penWidth = in.get<double>();
        if (in.get<quint8>() != 0)
            item.fill = in.colour();
        const int image = in.get<qint32>();
        // -1 marks an item without a picture, which keeps its null image.
        if (image >= 0)
            item.image = images_[size_t(image)];
        item.element = in.text();
    }
    return page;
}

qsizetype CompactPages::recordBytes() const {
    qsizetype total = 0;
    for (const QByteArray& page : pages_)
        total += page.size();
    return total;
}

} // namespace report
