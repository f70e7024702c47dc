#pragma once

#include <QString>

namespace workbook {

// The user's text, in the module's language, for a failure libxlsxwriter reports (an lxw_error).
QString libraryMessage(int lxwError);

} // namespace workbook
