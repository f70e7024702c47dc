/*
 * Turns a laid-out page set into a little-endian binary archive and back, refusing input that does
 * not fit the format. The order of the writes is the format: header, job name and date, fonts,
 * pages with their items, trailer. The read functions must take the fields in exactly that order,
 * so a change to one side needs the same change to the other. Writer lets stream failures gather
 * for one check at the end, while Reader throws at the first bad value. write() and read() work on
 * an open device; save() and load() add the handling of files around them.
 */
#include "ReportArchive.h"

#include "ReportError.h"
#include "io/FileWriteError.h"
#include "io/SafeFileWriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRgba64>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace report {

namespace {

// An array of characters without a closing zero, so sizeof is the exact length in the file.
constexpr char kMagic[8] = {'K', 'A', 'V', 'R', 'O', 'R', 'A', 'F'};
constexpr char kTrailer[4] = {'E', 'N', 'D', '.'};
// Counts the kinds by taking Image as the last one; readItem() would refuse a kind added after it
// until this line is changed.
constexpr int kItemKinds = int(ItemKind::Image) + 1;
// The smallest encodings, to refuse counts that the rest of the file cannot hold.
constexpr qint64 kMinFontBytes = 4 + 8 + 1 + 8;
// Page number 4, width 8, height 8 and item count 4 make 24 bytes for a page without items.
constexpr qint64 kMinPageBytes = 4 + 8 + 8 + 4;
// Kind, rectangle, text length, font, alignment, colour, pen width, fill flag, element length and
// image length: 70 bytes with empty texts and no picture. The optional fill colour is left out,
// because a minimum set too high would refuse valid archives.
constexpr qint64 kMinItemBytes = 1 + 4 * 8 + 4 + 4 + 4 + 8 + 8 + 1 + 4 + 4;
// Beyond any paper: a size or position past this is damage, not a page.
constexpr double kLargestMm = 100000.0;
// What decoded pictures may take, counted at 4 bytes a pixel from the picture's header before
// anything is decoded: a few kilobytes of PNG can claim gigabytes. A picture repeated on every
// page (a logo) is decoded and counted once.
constexpr qint64 kMiB = 1024 * 1024;
// At 4 bytes a pixel this is 16,777,216 pixels, so a picture of 4096 × 4096 just fits.
constexpr qint64 kPictureBudget = 64 * kMiB;
// Enough for four different pictures of the largest size allowed.
constexpr qint64 kPicturesBudget = 256 * kMiB;

class Writer {
public:
    explicit Writer(QIODevice& device)
        : out_(&device) {
        // Reader sets the same order and precision; if the two differed, numbers would come back
        // with other values or lengths.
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
        // A short write is kept in the stream's status, where ok() finds it after the last field.
        if (out_.writeRawData(data, size) != size)
            out_.setStatus(QDataStream::WriteFailed);
    }
    // The length in bytes comes first, then the data. For text it counts UTF-8 bytes, not
    // characters: "São" is stored as length 4 and four bytes, 8 in all.
    void bytes(const QByteArray& data) {
        u32(quint32(data.size()));
        raw(data.constData(), int(data.size()));
    }
    void text(const QString& s) { bytes(s.toUtf8()); }
    // Four channels of 16 bits, 8 bytes in all. A colour held in another model, such as HSV, comes
    // back as RGB.
    void colour(const QColor& c) {
        const QRgba64 rgba = c.rgba64();
        u16(rgba.red());
        u16(rgba.green());
        u16(rgba.blue());
        u16(rgba.alpha());
    }
    // A null picture is written as length 0, which Reader::image() turns back into a null picture.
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

    // Reading past the end sets the stream's status, so a file cut short ends in an error here
    // instead of yielding zeros.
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
    // Takes positions as well as sizes, so zero and negative values pass; a caller that needs
    // more, like readPage(), checks for itself. NaN compares false with the limit, so isfinite()
    // is what stops it.
    double length() {
        const double v = f64();
        if (!std::isfinite(v) || std::abs(v) > kLargestMm)
            damaged();
        return v;
    }
    QByteArray raw(qint64 size) {
        // Checked before the array is allocated: a damaged length of 3 billion in a small file is
        // refused without asking for that memory.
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
        // Callers reserve room for this many entries, so the count is checked first: 1000 items
        // need at least 70,000 bytes, and with 50,000 left they are refused. The product is taken
        // in 64 bits, since a 32-bit count times the entry size can pass 32.
        const quint32 n = u32();
        if (qint64(n) * minBytes > device_.bytesAvailable())
            damaged();
        return n;
    }
    QColor colour() {
        // Read into variables one at a time because C++ does not fix the order in which arguments
        // are evaluated; four calls inside fromRgba64() could swap the channels.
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
        // Copies of a QImage share their pixels, so a logo on 200 pages takes the memory of one.
        if (const auto known = decoded_.constFind(png); known != decoded_.constEnd())
            return *known;
        QBuffer buffer;
        buffer.setData(png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "PNG");
        // The pixels are taken as stored, whatever orientation the picture's metadata asks for.
        reader.setAutoTransform(false);
        // Qt's own guard as well, in case a header understates what the decoder allocates.
        reader.setAllocationLimit(int(kPictureBudget / kMiB));
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty())
            damaged();
        // A header of 5000 × 5000 gives 100,000,000 bytes, over the 67,108,864 allowed, while 4000
        // × 4000 gives 64,000,000 and passes. The product needs 64 bits: 30,000 × 30,000 comes to
        // 3.6 billion, more than an int holds.
        const qint64 cost = qint64(size.width()) * size.height() * 4;
        if (cost > kPictureBudget)
            throw ReportError(QStringLiteral("O arquivo de relatório tem uma imagem grande demais "
                                             "(%1 × %2 pixels); o limite é de %3 MB por imagem.")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(kPictureBudget / kMiB));
        // Tested before decoding and added to the sum only after it succeeds, so decodedCost_
        // matches the pictures held in decoded_.
        if (decodedCost_ + cost > kPicturesBudget)
            throw ReportError(QStringLiteral("As imagens do arquivo de relatório passam do limite "
                                             "de %1 MB no total.")
                                  .arg(kPicturesBudget / kMiB));
        QImage picture = reader.read();
        if (picture.isNull())
            damaged();
        decodedCost_ += cost;
        decoded_.insert(png, picture);
        return picture;
    }

private:
    QIODevice& device_;
    QDataStream in_;
    QHash<QByteArray, QImage> decoded_; // by the PNG's bytes
    qint64 decodedCost_ = 0;
};

QString nativeName(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

// The reason is a clause in lower case without a full stop: the message puts it after a colon and
// adds the stop.
[[noreturn]] void cannotOpen(const QString& fileName, const QString& reason) {
    throw ReportError(QStringLiteral("Não foi possível abrir o arquivo de relatório %1: %2.")
                          .arg(nativeName(fileName), reason));
}

QString openFailure(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("o arquivo não existe");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case ELOOP:
        return QStringLiteral("há links simbólicos demais no caminho");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    default:
        return QStringLiteral("erro do sistema %1 (%2)")
            .arg(errorNumber)
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

QString notRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("o caminho é uma pasta");
    if (S_ISFIFO(mode))
        return QStringLiteral("o caminho é um FIFO ou pipe, não um arquivo");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("o caminho é um dispositivo, não um arquivo");
    if (S_ISSOCK(mode))
        return QStringLiteral("o caminho é um socket, não um arquivo");
    return QStringLiteral("o caminho não é um arquivo comum");
}

// A file descriptor closed when it goes out of scope unless handed on.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Leaves -1 behind, which the destructor takes as nothing to close.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Opens only a regular file. The open itself never blocks (a FIFO would wait for a writer
// forever) and what it opened is checked, not a name that may have changed since.
void openRegularFile(QFile& file, const QString& fileName) {
    if (fileName.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Não foi informado o arquivo de relatório."));
    // O_CLOEXEC keeps the descriptor out of programs this process starts, and O_NOCTTY keeps a
    // terminal opened by mistake from becoming the controlling one.
    FileDescriptor fd(::open(QFile::encodeName(fileName).constData(),
                             O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        cannotOpen(fileName, openFailure(errno));
    struct stat status {};
    // Asks about the open descriptor, so the answer holds for the very file that will be read,
    // even if the name is pointed elsewhere meanwhile.
    if (::fstat(fd.get(), &status) != 0)
        cannotOpen(fileName, openFailure(errno));
    if (!S_ISREG(status.st_mode))
        cannotOpen(fileName, notRegular(status.st_mode));
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        cannotOpen(fileName,
                   QStringLiteral("o sistema não permitiu a leitura (%1)").arg(file.errorString()));
    // From here the QFile closes the descriptor. Without the release it would be closed twice, the
    // second time perhaps under a number already given to another file.
    fd.release();
}

void writeFont(Writer& out, const FontStyle& font) {
    out.text(font.family);
    out.f64(font.pointSize);
    // One bit for each style: bold 1, italic 2, underline 4, so bold and underlined is stored as
    // 5. readFont() tests the same bits.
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
    // The flag tells the reader whether 8 bytes of colour follow; without a fill the next field is
    // the element name.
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
    // The length is tested first, so a file of fewer than 8 bytes is reported as not being a
    // report; raw() alone would call it damaged.
    if (device.bytesAvailable() < qint64(sizeof kMagic) ||
        in.raw(sizeof kMagic) != QByteArray(kMagic, sizeof kMagic))
        throw ReportError(QStringLiteral("O arquivo não é um arquivo de relatório."));
    // The version must stay right behind the magic in later formats too, or this program could not
    // tell that a file is too new for it.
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
    // Refused as a number, before the cast could make an ItemKind that no enumerator stands for.
    if (kind >= kItemKinds)
        damaged();
    item.kind = ItemKind(kind);
    // Four separate statements fix the order of the reads, as in Reader::colour().
    const double x = in.length();
    const double y = in.length();
    const double w = in.length();
    const double h = in.length();
    item.rect = QRectF(x, y, w, h);
    item.text = in.text();
    item.font = in.i32();
    // With 3 fonts, -1 to 2 are accepted, -1 meaning no font, but a text item needs 0 to 2. The
    // count is widened to qint64 because comparing with an unsigned count would turn -1 into a
    // huge number.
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
    // length() lets zero and negative values through, but a page must have an area.
    if (width <= 0 || height <= 0)
        damaged();
    page.size = QSizeF(width, height);
    // The page's own minimum covers no items, so their number is checked again here, against what
    // is left of the file at this point.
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
    // Written even without a valid date, as 0, so the field keeps its 8 bytes and the flag before
    // it tells the two cases apart.
    out.i64(pages.printDateTime_.isValid() ? pages.printDateTime_.toMSecsSinceEpoch() : 0);

    out.u32(quint32(pages.fonts_.size()));
    for (const FontStyle& font : pages.fonts_)
        writeFont(out, font);
    out.u32(quint32(pages.pages_.size()));
    for (const Page& page : pages.pages_)
        writePage(out, page);
    out.raw(kTrailer, sizeof kTrailer);
    // The stream's status keeps the first failure, so one test after the trailer covers all the
    // fields before it.
    if (!out.ok())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo de relatório."));
}

std::shared_ptr<PageSet> ReportArchive::read(QIODevice& device) {
    Reader in(device);
    readHeader(in, device);

    auto pages = std::make_shared<PageSet>();
    pages->jobName_ = in.text();
    const bool hasDate = in.u8() != 0;
    // Read whether or not there is a date, as write() stores it in both cases; skipping it would
    // shift the fields that follow by 8 bytes. The instant is kept but not its time zone: the date
    // comes back in local time.
    const qint64 when = in.i64();
    if (hasDate)
        pages->printDateTime_ = QDateTime::fromMSecsSinceEpoch(when);

    // The fonts come before the pages because readItem() checks font indexes against this count.
    const quint32 fontCount = in.count(kMinFontBytes);
    pages->fonts_.reserve(fontCount);
    for (quint32 i = 0; i < fontCount; ++i)
        pages->fonts_.push_back(readFont(in));
    const quint32 pageCount = in.count(kMinPageBytes);
    pages->pages_.reserve(pageCount);
    for (quint32 p = 0; p < pageCount; ++p)
        pages->pages_.push_back(readPage(in, fontCount));
    // Finding the trailer here shows that the lengths and counts led to the place where the writer
    // ended. What may follow it in the device is not read.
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
        // Comes last, once write() has returned without an error; an exception on the way skips
        // it.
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
    QFile file;
    // Kept outside the try because cannotOpen() already names the file, which would otherwise
    // appear twice in the message.
    openRegularFile(file, fileName);
    try {
        return read(file);
    } catch (const ReportError& error) {
        // read() works on a device and knows no file name, so the name is added to its message
        // here.
        throw ReportError(QStringLiteral("%1 (%2)").arg(error.message(), nativeName(fileName)));
    }
}

} // namespace report
