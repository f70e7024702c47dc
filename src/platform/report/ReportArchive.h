#pragma once

#include "PageModel.h"

#include <QString>
#include <memory>

class QIODevice;

namespace report {

// The device name of report archive output, beside "Screen", "Printer" and "PDFFile".
inline const QString kDeviceArchiveFile = QStringLiteral("ArchiveFile");

// A report archive: the generated pages of one run saved to a file, to be shown, printed or
// turned into PDF later exactly as they were. The format is this engine's own, versioned
// binary (docs/report-archive.md). Reading checks everything it reads: a file that is not an
// archive, comes from a newer version or is damaged is refused with a clear message.
class ReportArchive {
public:
    static constexpr quint16 kVersion = 1;

    // Writes the pages to a temporary file beside `fileName` and renames it over `fileName`
    // only when every write succeeded; otherwise throws ReportError and leaves any earlier file
    // as it was.
    static void save(const PageSet& pages, const QString& fileName);
    static std::shared_ptr<PageSet> load(const QString& fileName);

    // The same on an open device; write throws ReportError when a write fails.
    static void write(const PageSet& pages, QIODevice& device);
    static std::shared_ptr<PageSet> read(QIODevice& device);
};

} // namespace report
