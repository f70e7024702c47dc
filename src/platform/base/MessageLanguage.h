#pragma once

#include "BaseExport.h"

#include <QString>

namespace base {

// The language of the platform's own messages (the database engine's, the workbook's), numbered
// as the module's language dispatcher numbers its languages: 1 Portuguese (the default),
// 2 Spanish, 3 English. One for the whole process; safe to read from any thread.
BASE_EXPORT void setMessageLanguage(int number); // numbers outside 1..3 are ignored
BASE_EXPORT int messageLanguage();

// The one of three texts (UTF-8) that belongs to the active message language.
BASE_EXPORT QString localized(const char* portuguese, const char* spanish, const char* english);

} // namespace base
