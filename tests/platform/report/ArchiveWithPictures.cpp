/*
 * Builds test input byte by byte: a black PNG of a given size, and a one-page report archive that
 * carries such pictures. The PNG is a signature followed by three chunks, its pixel rows
 * compressed one at a time so that memory use stays small. The two formats differ in byte order:
 * PNG numbers are big-endian, archive numbers little-endian.
 */
#include "ArchiveWithPictures.h"

#include <QBuffer>
#include <QDataStream>
#include <stdexcept>
#include <zlib.h>

namespace report::test {
namespace {

// Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data, so IEND has length 0 but still a checksum over its four letters.
void chunk(QByteArray& png, const char* type, const QByteArray& data) {
    QDataStream out(&png, QIODevice::Append);
    out.setByteOrder(QDataStream::BigEndian);
    out << quint32(data.size());
    const QByteArray typed = QByteArray(type, 4) + data;
    out.writeRawData(typed.constData(), int(typed.size()));
    out << quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
}

// The image data: each row a filter byte (none) and `width` zero bytes, deflated as a stream.
QByteArray deflatedRows(int width, int height) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflateInit");
    const QByteArray row(width + 1, '\0');
    QByteArray out;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    // Runs one pass more than there are rows. For a height of 3, passes 0 to 2 feed a row each,
    // and pass 3 feeds nothing and finishes the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        // A full output buffer may mean that more is waiting, so deflate is called again until it
        // leaves room.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

} // namespace

QByteArray blackPng(int width, int height) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    {
        QDataStream out(&header, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::BigEndian);
        out << quint32(width) << quint32(height) << quint8(8) << quint8(0) << quint8(0) << quint8(0)
            << quint8(0); // depth 8, grey, deflate, adaptive filters, no interlace
    }
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", deflatedRows(width, height));
    chunk(png, "IEND", QByteArray());
    return png;
}

QByteArray archiveWithPictures(const QList<QByteArray>& pngs) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // Writes a byte count and then the bytes, for names and whole pictures alike.
    const auto text = [&](const QByteArray& utf8) {
        out << quint32(utf8.size());
        out.writeRawData(utf8.constData(), int(utf8.size()));
    };
    out.writeRawData("KAVRORAF", 8);
    out << quint16(1) << quint16(0);
    text("bomba");
    out << quint8(0) << qint64(0);
    out << quint32(0); // fonts
    out << quint32(1); // pages
    // The item count written here must match the number of items the loop below writes.
    out << qint32(1) << 210.0 << 297.0 << quint32(pngs.size());
    for (const QByteArray& png : pngs) {
        out << quint8(4) << 10.0 << 10.0 << 50.0 << 50.0; // an image and its rectangle
        text(QByteArray());
        out << qint32(-1) << quint32(0);
        out << quint16(0) << quint16(0) << quint16(0) << quint16(0xffff) << 0.0 << quint8(0);
        text("Logo");
        text(png);
    }
    out.writeRawData("END.", 4);
    return bytes;
}

} // namespace report::test
