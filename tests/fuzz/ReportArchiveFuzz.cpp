// The report-archive reader: any file content is read within its picture budget or refused
// with a clear error, never a crash, a hang or an allocation the file cannot justify.

#include "report/ReportArchive.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    try {
        const std::shared_ptr<report::PageSet> pages = report::ReportArchive::read(buffer);
        // What was read is whole: every text item has one of the fonts read.
        for (const report::Page& page : pages->pages()) {
            for (const report::PageItem& item : page.items) {
                if (item.kind == report::ItemKind::Text &&
                    (item.font < 0 || size_t(item.font) >= pages->fonts().size()))
                    std::abort();
            }
        }
    } catch (const report::ReportError& e) {
        if (e.message().isEmpty())
            std::abort();
    }
    return 0;
}
