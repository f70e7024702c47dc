#pragma once

#include <QString>
#include <vector>

namespace workbook {

// Reads a written workbook back and checks that it is whole. libxlsxwriter builds every part
// in temporary files of its own and does not check writing them, so a full disk or a file size
// limit can leave a package whose parts are cut short although the library reports success.
// Checked: the zip's directory, every part's size and CRC, every XML part ending in a tag, and
// every worksheet ending in "</worksheet>" with `rowsPerSheet[i]` rows. Streams the file; holds
// no part in memory. Throws WorkbookError saying what is broken.
void checkPackage(const QString& file, const std::vector<long long>& rowsPerSheet);

} // namespace workbook
