#pragma once

#include <QString>

namespace report {

// Where output files go unless the user says otherwise: the user's documents folder, made when
// missing, or the home folder where it cannot be made.
QString documentsFolder();
QString defaultPdfFileName();     // Report.pdf there
QString defaultArchiveFileName(); // ReportArchive.raf there

} // namespace report
