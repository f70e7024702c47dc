#include "ReportArchive.h"

#include "ReportError.h"
#include "io/FileWriteError.h"
#include "io/SafeFileWriter.h"
#include "io/WriteTarget.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QRgba64>
#include <cmath>

namespace report {

namespace {

constexpr char kMagic[8] = {'K', 'A', 'V', 'R', 'O', 'R', 'A', 'F'};
constexpr char kTrailer[4] = {'E', 'N', 'D', '.'};
constexpr int kItemKinds = int(ItemKind::Image) + 1;
// The smallest encodings, to refuse counts that the rest of the file cannot hold.
constexpr qint64 kMinFontBytes = 4 + 8 + 1 + 8;
constexpr qint64 kMinPageBytes = 4 + 8 + 8 + 4;
constexpr qint64 kMinItemBytes = 1 + 4 * 8 + 4 + 4 + 4 + 8 + 8 + 1 + 4 + 4;
// Beyond any paper: a size or position past this is damage, not a page.
constexpr double kLargestMm = 100000.0;

class Writer {
public:
    explicit Writer(QIODevice& device)
        : out_(&device) {
        out_.setByteOrder(QDataStream::LittleEndian);
        out_.setFloatingPointPrecision(QDataStream::DoublePrecision);
    }

    void u8(quint8 v) { out_ << v; }
    void u16(quint16 v) { out_ << v; }
    void u32(quint32 v) { out_ << v; }
    void i32(qint32 v) { out_ << v; }
    void i64(qint64 v) { out_ << v; }
    void f64(double v) { out_ << v; }
    void raw(const char* data, int size) {
        if (out_.writeRawData(data, size) != size)
            out_.setStatus(QDataStream::WriteFailed);
    }
    void bytes(const QByteArray& data) {
        u32(quint32(data.size()));
        raw(data.constData(), int(data.size()));
    }
    void text(const QString& s) { bytes(s.toUtf8()); }
    void colour(const QColor& c) {
        const QRgba64 rgba = c.rgba64();
        u16(rgba.red());
        u16(rgba.green());
        u16(rgba.blue());
        u16(rgba.alpha());
    }
    void image(const QImage& picture) {
        QByteArray png;
        if (!picture.isNull()) {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!picture.save(&buffer, "PNG"))
                throw ReportError(QStringLiteral("Uma imagem do relatório não pôde ser gravada."));
        }
        bytes(png);
    }
    bool ok() const { return out_.status() == QDataStream::Ok; }

private:
    QDataStream out_;
};

[[noreturn]] void damaged() {
    throw ReportError(QStringLiteral("O arquivo de relatório está danificado ou incompleto."));
}

class Reader {
public:
    explicit Reader(QIODevice& device)
        : device_(device)
        , in_(&device) {
        in_.setByteOrder(QDataStream::LittleEndian);
        in_.setFloatingPointPrecision(QDataStream::DoublePrecision);
    }

    template <class T> T number() {
        T value{};
        in_ >> value;
        if (in_.status() != QDataStream::Ok)
            damaged();
        return value;
    }
    quint8 u8() { return number<quint8>(); }
    quint16 u16() { return number<quint16>(); }
    quint32 u32() { return number<quint32>(); }
    qint32 i32() { return number<qint32>(); }
    qint64 i64() { return number<qint64>(); }
    double f64() { return number<double>(); }
    double length() {
        const double v = f64();
        if (!std::isfinite(v) || std::abs(v) > kLargestMm)
            damaged();
        return v;
    }
    QByteArray raw(qint64 size) {
        if (size < 0 || size > device_.bytesAvailable())
            damaged();
        QByteArray data(size, Qt::Uninitialized);
        if (in_.readRawData(data.data(), int(size)) != size)
            damaged();
        return data;
    }
    QByteArray bytes() { return raw(u32()); }
    QString text() { return QString::fromUtf8(bytes()); }
    // A count of entries, each at least `minBytes` long, that the rest of the file can hold.
    quint32 count(qint64 minBytes) {
        const quint32 n = u32();
        if (qint64(n) * minBytes > device_.bytesAvailable())
            damaged();
        return n;
    }
    QColor colour() {
        const quint16 r = u16();
        const quint16 g = u16();
        const quint16 b = u16();
        const quint16 a = u16();
        return QColor(QRgba64::fromRgba64(r, g, b, a));
    }
    QImage image() {
        const QByteArray png = bytes();
        if (png.isEmpty())
            return {};
        QImage picture;
        if (!picture.loadFromData(png, "PNG"))
            damaged();
        return picture;
    }

private:
    QIODevice& device_;
    QDataStream in_;
};

QString nativeName(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

void writeFont(Writer& out, const FontStyle& font) {
    out.text(font.family);
    out.f64(font.pointSize);
    out.u8(quint8((font.bold ? 1 : 0) | (font.italic ? 2 : 0) | (font.underline ? 4 : 0)));
    out.colour(font.color);
}

void writeItem(Writer& out, const PageItem& item) {
    out.u8(quint8(item.kind));
    out.f64(item.rect.x());
    out.f64(item.rect.y());
    out.f64(item.rect.width());
    out.f64(item.rect.height());
    out.text(item.text);
    out.i32(item.font);
    out.u32(quint32(item.alignment.toInt()));
    out.colour(item.color);
    out.f64(item.penWidth);
    out.u8(item.fill ? 1 : 0);
    if (item.fill)
        out.colour(*item.fill);
    out.text(item.element);
    out.image(item.image);
}

void writePage(Writer& out, const Page& page) {
    out.i32(page.number);
    out.f64(page.size.width());
    out.f64(page.size.height());
    out.u32(quint32(page.items.size()));
    for (const PageItem& item : page.items)
        writeItem(out, item);
}

// The magic and the version: a file that is not an archive, or comes from a newer program, is
// refused with its own message rather than as damage.
void readHeader(Reader& in, const QIODevice& device) {
    if (device.bytesAvailable() < qint64(sizeof kMagic) ||
        in.raw(sizeof kMagic) != QByteArray(kMagic, sizeof kMagic))
        throw ReportError(QStringLiteral("O arquivo não é um arquivo de relatório."));
    const quint16 version = in.u16();
    if (version > ReportArchive::kVersion) {
        throw ReportError(QStringLiteral("O arquivo de relatório é da versão %1; esta versão do "
                                         "programa lê até a versão %2.")
                              .arg(version)
                              .arg(ReportArchive::kVersion));
    }
    if (version == 0)
        damaged();
    (void)in.u16(); // flags
}

FontStyle readFont(Reader& in) {
    FontStyle font;
    font.family = in.text();
    font.pointSize = in.f64();
    if (!std::isfinite(font.pointSize) || font.pointSize <= 0 || font.pointSize > 1000)
        damaged();
    const quint8 style = in.u8();
    font.bold = style & 1;
    font.italic = style & 2;
    font.underline = style & 4;
    font.color = in.colour();
    return font;
}

// An item of a page; its font, when it has one, must be one of the `fontCount` fonts read.
PageItem readItem(Reader& in, quint32 fontCount) {
    PageItem item;
    const quint8 kind = in.u8();
    if (kind >= kItemKinds)
        damaged();
    item.kind = ItemKind(kind);
    const double x = in.length();
    const double y = in.length();
    const double w = in.length();
    const double h = in.length();
    item.rect = QRectF(x, y, w, h);
    item.text = in.text();
    item.font = in.i32();
    if (item.font < -1 || item.font >= qint64(fontCount) ||
        (item.kind == ItemKind::Text && item.font < 0))
        damaged();
    item.alignment = Qt::Alignment::fromInt(int(in.u32()));
    item.color = in.colour();
    item.penWidth = in.length();
    if (in.u8() != 0)
        item.fill = in.colour();
    item.element = in.text();
    item.image = in.image();
    return item;
}

Page readPage(Reader& in, quint32 fontCount) {
    Page page;
    page.number = in.i32();
    const double width = in.length();
    const double height = in.length();
    if (width <= 0 || height <= 0)
        damaged();
    page.size = QSizeF(width, height);
    const quint32 itemCount = in.count(kMinItemBytes);
    page.items.reserve(itemCount);
    for (quint32 i = 0; i < itemCount; ++i)
        page.items.push_back(readItem(in, fontCount));
    return page;
}

} // namespace

void ReportArchive::write(const PageSet& pages, QIODevice& device) {
    Writer out(device);
    out.raw(kMagic, sizeof kMagic);
    out.u16(kVersion);
    out.u16(0); // flags, none yet
    out.text(pages.jobName_);
    out.u8(pages.printDateTime_.isValid() ? 1 : 0);
    out.i64(pages.printDateTime_.isValid() ? pages.printDateTime_.toMSecsSinceEpoch() : 0);

    out.u32(quint32(pages.fonts_.size()));
    for (const FontStyle& font : pages.fonts_)
        writeFont(out, font);
    out.u32(quint32(pages.pages_.size()));
    for (const Page& page : pages.pages_)
        writePage(out, page);
    out.raw(kTrailer, sizeof kTrailer);
    if (!out.ok())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo de relatório."));
}

std::shared_ptr<PageSet> ReportArchive::read(QIODevice& device) {
    Reader in(device);
    readHeader(in, device);

    auto pages = std::make_shared<PageSet>();
    pages->jobName_ = in.text();
    const bool hasDate = in.u8() != 0;
    const qint64 when = in.i64();
    if (hasDate)
        pages->printDateTime_ = QDateTime::fromMSecsSinceEpoch(when);

    const quint32 fontCount = in.count(kMinFontBytes);
    pages->fonts_.reserve(fontCount);
    for (quint32 i = 0; i < fontCount; ++i)
        pages->fonts_.push_back(readFont(in));
    const quint32 pageCount = in.count(kMinPageBytes);
    pages->pages_.reserve(pageCount);
    for (quint32 p = 0; p < pageCount; ++p)
        pages->pages_.push_back(readPage(in, fontCount));
    if (in.raw(sizeof kTrailer) != QByteArray(kTrailer, sizeof kTrailer))
        damaged();
    return pages;
}

void ReportArchive::save(const PageSet& pages, const QString& fileName) {
    if (fileName.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o arquivo de relatório."));
    try {
        // A temporary file beside the target, every write checked, renamed over the target
        // only when complete: a failed save leaves an earlier archive as it was.
        io::SafeFileWriter file(fileName);
        write(pages, file.device());
        file.commit();
    } catch (const io::FileWriteError& error) {
        throw ReportError(error.message());
    } catch (const ReportError& error) {
        // The writer is dropped uncommitted: the target keeps its earlier contents.
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo de relatório %1: %2")
                              .arg(nativeName(fileName), error.message()));
    }
}

std::shared_ptr<PageSet> ReportArchive::load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ReportError(QStringLiteral("Não foi possível abrir o arquivo de relatório %1: %2")
                              .arg(nativeName(fileName), file.errorString()));
    }
    try {
        return read(file);
    } catch (const ReportError& error) {
        throw ReportError(QStringLiteral("%1 (%2)").arg(error.message(), nativeName(fileName)));
    }
}

ArchiveFileDevice::ArchiveFileDevice(QString fileName, bool showDialog, QWidget* dialogParent)
    : fileName_(std::move(fileName))
    , showDialog_(showDialog)
    , parent_(dialogParent) {}

bool ArchiveFileDevice::setUp() {
    if (showDialog_) {
        const QString chosen =
            QFileDialog::getSaveFileName(parent_, QStringLiteral("Salvar arquivo de relatório"),
                                         fileName_, QStringLiteral("Arquivo de relatório (*.raf)"));
        if (chosen.isEmpty())
            return false;
        fileName_ = chosen;
    }
    if (fileName_.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o arquivo de relatório."));
    // A target that cannot be replaced (a folder, a device) is refused before the report runs.
    try {
        io::resolveWriteTarget(fileName_);
    } catch (const io::FileWriteError& error) {
        throw ReportError(error.message());
    }
    return true;
}

bool ArchiveFileDevice::output(const PageSet& pages) {
    ReportArchive::save(pages, fileName_);
    return true;
}

} // namespace report
