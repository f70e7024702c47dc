#include "PackageCheck.h"

#include "LibraryMessages.h"
#include "WorkbookError.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zlib.h>

namespace workbook {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

class Fd {
public:
    explicit Fd(const QString& file)
        : fd_(::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

class Inflater {
public:
    Inflater() { ok_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ok_)
            inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool ok() const { return ok_; }
    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
    bool ok_ = false;
};

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

bool readAt(int fd, void* buffer, std::size_t size, off_t offset) {
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        size -= std::size_t(got);
        offset += got;
    }
    return true;
}

[[noreturn]] void broken(const QString& why) {
    throw WorkbookError(QStringLiteral("%1: o arquivo gravado está incompleto (%2)")
                            .arg(libraryMessage(LXW_ERROR_ZIP_FILE_OPERATION), why));
}

// What the check learns of one part while inflating it.
struct PartScan {
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    long long rows = 0;
    int rowMatch = 0;
    QByteArray tail;

    void feed(const unsigned char* data, std::size_t length) {
        static constexpr char kRow[] = "<row ";
        crc = crc32(crc, data, uInt(length));
        size += length;
        const unsigned char* p = data;
        const unsigned char* const end = data + length;
        while (p < end) {
            if (rowMatch == 0) {
                // Tags are sparse in the text: jump from one '<' to the next.
                p = static_cast<const unsigned char*>(std::memchr(p, '<', std::size_t(end - p)));
                if (!p)
                    break;
                rowMatch = 1;
                ++p;
                continue;
            }
            const char c = char(*p++);
            if (c == kRow[rowMatch]) {
                if (++rowMatch == 5) {
                    ++rows;
                    rowMatch = 0;
                }
            } else {
                rowMatch = c == '<' ? 1 : 0;
            }
        }
        tail.append(reinterpret_cast<const char*>(data) + (length > 32 ? length - 32 : 0),
                    qsizetype(std::min<std::size_t>(length, 32)));
        tail = tail.right(32);
    }
};

struct Entry {
    QByteArray name;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressed = 0;
    std::uint32_t size = 0;
    std::uint32_t localOffset = 0;
};

void scanPart(int fd, const Entry& entry, PartScan& scan) {
    unsigned char local[30];
    if (!readAt(fd, local, sizeof local, entry.localOffset) || le32(local) != 0x04034b50)
        broken(QStringLiteral("cabeçalho de %1").arg(QString::fromUtf8(entry.name)));
    off_t offset = off_t(entry.localOffset) + 30 + le16(local + 26) + le16(local + 28);
    std::size_t left = entry.compressed;
    std::vector<unsigned char> in(kChunk);
    std::vector<unsigned char> out(kChunk);
    Inflater inflater;
    if (entry.method == 8 && !inflater.ok())
        throw WorkbookError::fromLibrary(LXW_ERROR_MEMORY_MALLOC_FAILED);
    bool ended = entry.method != 8;
    while (left > 0) {
        const std::size_t size = std::min(left, kChunk);
        if (!readAt(fd, in.data(), size, offset))
            broken(QStringLiteral("dados de %1").arg(QString::fromUtf8(entry.name)));
        offset += off_t(size);
        left -= size;
        if (entry.method != 8) {
            scan.feed(in.data(), size);
            continue;
        }
        z_stream& z = inflater.stream();
        z.next_in = in.data();
        z.avail_in = uInt(size);
        while (z.avail_in > 0 && !ended) {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            const int result = inflate(&z, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END)
                broken(QStringLiteral("compressão de %1").arg(QString::fromUtf8(entry.name)));
            scan.feed(out.data(), out.size() - z.avail_out);
            ended = result == Z_STREAM_END;
        }
    }
    if (!ended || scan.size != entry.size || scan.crc != entry.crc)
        broken(QStringLiteral("conteúdo de %1").arg(QString::fromUtf8(entry.name)));
}

} // namespace

void checkPackage(const QString& file, const std::vector<long long>& rowsPerSheet) {
    const Fd fd(file);
    if (fd.get() < 0)
        broken(QString::fromLocal8Bit(std::strerror(errno)));
    const off_t fileSize = ::lseek(fd.get(), 0, SEEK_END);
    // The end-of-directory record is the last 22 bytes when there is no comment, as here.
    unsigned char end[22];
    if (fileSize < off_t(sizeof end) || !readAt(fd.get(), end, sizeof end, fileSize - 22) ||
        le32(end) != 0x06054b50)
        broken(QStringLiteral("fim do pacote ausente"));
    const std::uint16_t count = le16(end + 10);
    const std::uint32_t directorySize = le32(end + 12);
    const std::uint32_t directoryOffset = le32(end + 16);
    if (off_t(directoryOffset) + off_t(directorySize) > fileSize)
        broken(QStringLiteral("diretório do pacote"));
    QByteArray directory(qsizetype(directorySize), '\0');
    if (!readAt(fd.get(), directory.data(), directorySize, directoryOffset))
        broken(QStringLiteral("diretório do pacote"));

    std::vector<bool> sheetSeen(rowsPerSheet.size(), false);
    const auto* p = reinterpret_cast<const unsigned char*>(directory.constData());
    const unsigned char* const limit = p + directory.size();
    for (int i = 0; i < count; ++i) {
        if (limit - p < 46 || le32(p) != 0x02014b50)
            broken(QStringLiteral("diretório do pacote"));
        Entry entry;
        entry.method = le16(p + 10);
        entry.crc = le32(p + 16);
        entry.compressed = le32(p + 20);
        entry.size = le32(p + 24);
        const std::uint16_t nameLength = le16(p + 28);
        entry.localOffset = le32(p + 42);
        const std::size_t recordLength = 46u + nameLength + le16(p + 30) + le16(p + 32);
        if (std::size_t(limit - p) < recordLength)
            broken(QStringLiteral("diretório do pacote"));
        entry.name = QByteArray(reinterpret_cast<const char*>(p + 46), nameLength);
        p += recordLength;

        PartScan scan;
        scanPart(fd.get(), entry, scan);
        const QByteArray tail = scan.tail.trimmed();
        if ((entry.name.endsWith(".xml") || entry.name.endsWith(".rels")) && !tail.endsWith('>'))
            broken(QString::fromUtf8(entry.name));
        static const QByteArray sheetPrefix = "xl/worksheets/sheet";
        if (entry.name.startsWith(sheetPrefix) && entry.name.endsWith(".xml")) {
            bool numbered = false;
            const std::size_t index =
                entry.name.mid(sheetPrefix.size(), entry.name.size() - sheetPrefix.size() - 4)
                    .toULong(&numbered) -
                1;
            if (!numbered || index >= rowsPerSheet.size())
                continue;
            if (!tail.endsWith("</worksheet>") || scan.rows != rowsPerSheet[index])
                broken(QString::fromUtf8(entry.name));
            sheetSeen[index] = true;
        }
    }
    for (bool seen : sheetSeen)
        if (!seen)
            broken(QStringLiteral("planilha ausente"));
}

} // namespace workbook
