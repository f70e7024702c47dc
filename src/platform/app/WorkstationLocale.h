#pragma once

#include <QLocale>

namespace app {

// The locale numbers are written and read with: the workstation's own, or Brazilian Portuguese
// where the workstation names none (the C and POSIX locales of a bare shell or service), as
// the finance users' systems have it. Dates keep the library's fixed format either way.
QLocale numberLocaleFor(const QLocale& workstation);

// Whether a locale is one of those that name no language (C, POSIX).
bool namesNoLocale(const QLocale& locale);

// Makes numberLocaleFor() the process's default locale when the default still names none, so
// that the module, the demo host and the headless runner print the same separators on one
// machine. A default chosen by the host program is kept. Returns true when it changed.
bool useWorkstationNumberLocale();

} // namespace app
