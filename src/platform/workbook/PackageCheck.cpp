/*
 * Proves a saved workbook readable by inflating it from end to end. checkPackage() walks the zip
 * directory in order and has scanPart() stream each part through a PartScan, which gathers size,
 * CRC, row count and last bytes in a single pass. Those are compared with the directory and with
 * the caller's row counts. Any mismatch ends in broken(), which throws, and the two handle classes
 * close the part and the package on the way out.
 */
#include "PackageCheck.h"

#include "LibraryMessages.h"
#include "WorkbookError.h"

#include <QFile>
#include <cstring>
#include <minizip/unzip.h>
#include <xlsxwriter.h>
#include <zlib.h>

namespace workbook {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

[[noreturn]] void broken(const QString& why) {
    throw WorkbookError(QStringLiteral("%1: o arquivo gravado está incompleto (%2)")
                            .arg(libraryMessage(LXW_ERROR_ZIP_FILE_OPERATION), why));
}

// The package opened for reading; minizip finds the end record (with or without a comment, and
// its ZIP64 form) and walks the directory with 64-bit sizes and offsets.
class Package {
public:
    // unzOpen64() returns null when the file cannot be opened as a zip; the caller must test get()
    // before using it, and the destructor skips the close.
    explicit Package(const QString& file)
        : zip_(unzOpen64(QFile::encodeName(file).constData())) {}
    ~Package() {
        if (zip_)
            unzClose(zip_);
    }
    // A copy would close the same handle twice.
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;
    unzFile get() const { return zip_; }

private:
    unzFile zip_;
};

// The directory's current part, open for inflating until the scope ends.
class OpenPart {
public:
    explicit OpenPart(unzFile zip)
        : zip_(zip)
        , open_(unzOpenCurrentFile(zip) == UNZ_OK) {}
    ~OpenPart() {
        if (open_)
            unzCloseCurrentFile(zip_);
    }
    OpenPart(const OpenPart&) = delete;
    OpenPart& operator=(const OpenPart&) = delete;
    bool isOpen() const { return open_; }
    // The part's next bytes; 0 at its end, negative when the data is broken.
    int read(unsigned char* buffer, unsigned size) {
        return unzReadCurrentFile(zip_, buffer, size);
    }

private:
    unzFile zip_;
    bool open_;
};

// What the check learns of one part while inflating it.
struct PartScan {
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    long long rows = 0;
    // How many characters of "<row " have matched so far. It outlives a call to feed(), so a tag
    // split between chunks still counts: "<ro" leaves 3, and "w " at the start of the next chunk
    // completes the 5.
    int rowMatch = 0;
    QByteArray tail;

    void feed(const unsigned char* data, std::size_t length) {
        // The trailing space keeps longer tag names that begin with "row" from being counted.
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
                // The pattern has '<' only at its start, so after a mismatch the sole possible
                // restart is the current character being a '<' itself.
                rowMatch = c == '<' ? 1 : 0;
            }
        }
        // Keeps the last 32 bytes of the part, however it was cut: a final chunk of 3 bytes is
        // joined to the 32 kept before and the 35 trimmed to 32. That holds "</worksheet>", 12
        // bytes, with room for white space after it.
        tail.append(reinterpret_cast<const char*>(data) + (length > 32 ? length - 32 : 0),
                    qsizetype(std::min<std::size_t>(length, 32)));
        tail = tail.right(32);
    }
};

// The current part inflated and scanned; its size and CRC must be the directory's.
PartScan scanPart(unzFile zip, const QString& name, const unz_file_info64& info) {
    // Closed when this function returns or throws, so the part is no longer open when the caller
    // moves to the next entry.
    OpenPart part(zip);
    if (!part.isOpen())
        broken(QStringLiteral("cabeçalho de %1").arg(name));
    PartScan scan;
    std::vector<unsigned char> buffer(kChunk);
    for (;;) {
        const int got = part.read(buffer.data(), unsigned(buffer.size()));
        if (got < 0)
            broken(QStringLiteral("dados de %1").arg(name));
        if (got == 0)
            break;
        scan.feed(buffer.data(), std::size_t(got));
    }
    // Compared only after the end of the data, as both figures cover the whole uncompressed part.
    if (scan.size != info.uncompressed_size || scan.crc != info.crc)
        broken(QStringLiteral("conteúdo de %1").arg(name));
    return scan;
}

} // namespace

void checkPackage(const QString& file, const std::vector<long long>& rowsPerSheet) {
    const Package package(file);
    unz_global_info64 global{};
    if (!package.get() || unzGetGlobalInfo64(package.get(), &global) != UNZ_OK)
        broken(QStringLiteral("fim do pacote ausente"));

    std::vector<bool> sheetSeen(rowsPerSheet.size(), false);
    int result = unzGoToFirstFile(package.get());
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        unz_file_info64 info{};
        char rawName[512];
        if (result != UNZ_OK ||
            unzGetCurrentFileInfo64(package.get(), &info, rawName, sizeof rawName, nullptr, 0,
                                    nullptr, 0) != UNZ_OK)
            broken(QStringLiteral("diretório do pacote"));
        const QByteArray entryName(rawName);
        const QString name = QString::fromUtf8(entryName);

        const PartScan scan = scanPart(package.get(), name, info);
        const QByteArray tail = scan.tail.trimmed();
        if ((entryName.endsWith(".xml") || entryName.endsWith(".rels")) && !tail.endsWith('>'))
            broken(name);
        static const QByteArray sheetPrefix = "xl/worksheets/sheet";
        if (entryName.startsWith(sheetPrefix) && entryName.endsWith(".xml")) {
            bool numbered = false;
            // "xl/worksheets/sheet12.xml" leaves "12" once the prefix and the 4 characters of
            // ".xml" are cut, hence index 11. A 0 would wrap round to a huge number, which the
            // bound below rejects.
            const std::size_t index =
                entryName.mid(sheetPrefix.size(), entryName.size() - sheetPrefix.size() - 4)
                    .toULong(&numbered) -
                1;
            if (numbered && index < rowsPerSheet.size()) {
                if (!tail.endsWith("</worksheet>") || scan.rows != rowsPerSheet[index])
                    broken(name);
                sheetSeen[index] = true;
            }
        }
        result = unzGoToNextFile(package.get());
    }
    // After the counted entries the directory must be at its end; another result means that its
    // length and the count in the end record disagree.
    if (result != UNZ_END_OF_LIST_OF_FILE)
        broken(QStringLiteral("diretório do pacote"));
    // A sheet the caller expects but the directory does not list would otherwise pass unnoticed,
    // since the loop checks only the parts it meets.
    for (bool seen : sheetSeen)
        if (!seen)
            broken(QStringLiteral("planilha ausente"));
}

} // namespace workbook
