#pragma once

#include <QString>

namespace library {

// What runs when the host loads the module: the units' registrations (web services, field map),
// then the start-up block. It runs at the host's first call rather than inside the loader,
// because the module's C++ static objects are not guaranteed to be constructed before an ELF
// constructor runs. A failure is kept and raised by every export call.
void ensureLoaded();

// The start-up block: control pack first, then the hidden shared windows, then the data module,
// and the fixed date format. Touches no database and shows nothing.
void startUp(const QString& hostProgramFolder = {});

// Releases the global objects in their order and shuts the control pack down last.
void libExit();

// Creates a new cash-flow report window and shows it (the body of the report export).
void openCashFlowReport(bool modal);

// What is left at unload: windows the application object still owns.
void unload();

} // namespace library
