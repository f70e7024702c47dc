#pragma once

#include "DbeExport.h"

#include <QString>

namespace dbe {

// The language of the engine's own messages, numbered as the module's language dispatcher numbers
// its languages: 1 Portuguese (the default), 2 Spanish, 3 English. Shared by every connection of
// the process, as the engine session is; safe to read from any thread.
DBE_EXPORT void setMessageLanguage(int number); // numbers outside 1..3 are ignored
DBE_EXPORT int messageLanguage();

// The one of three texts (UTF-8) that belongs to the active message language.
DBE_EXPORT QString localized(const char* portuguese, const char* spanish, const char* english);

} // namespace dbe
