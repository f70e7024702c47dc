#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace report {
class PageSet;
}

// Opens a report archive in the preview window, modally: the pages exactly as they were saved,
// to page through, zoom and print again (or save once more). Throws report::ReportError when
// the file cannot be read or is not a report archive.
void openReportArchive(const QString& fileName, QWidget* parent = nullptr);

// Asks for a report archive (.raf) and opens it as openReportArchive does; nothing when the
// user cancels. Throws report::ReportError when the chosen file cannot be shown.
void chooseAndOpenReportArchive(QWidget* parent);

// Shows pages generated earlier (read from an archive) in a new preview window, modally; the
// window's print button prints these pages.
void previewPages(std::shared_ptr<const report::PageSet> pages, QWidget* parent = nullptr);
