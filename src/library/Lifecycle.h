#pragma once

#include <QString>

namespace library {

// What runs when the host loads the module: the units' registrations (web services, field map),
// then the start-up block. It runs at the host's first call rather than inside the loader,
// because the module's C++ static objects are not guaranteed to be constructed before an ELF
// constructor runs. A failure is kept and raised by every export call. After LibExit it runs
// the start-up block again, so the next call finds the module as on its first load.
void ensureLoaded();
// Between the start-up block and LibExit.
bool isRunning();

// The start-up block: control pack first, then the hidden shared windows, then the data module,
// and the fixed date format. Touches no database and shows nothing.
void startUp(const QString& hostProgramFolder = {});

// Hides the module's windows still on screen, then releases the global objects in their order
// and shuts the control pack down last. Does nothing when the module is not running.
void libExit();

// Creates a new cash-flow report window and shows it (the body of the report export).
void openCashFlowReport(bool modal);

// What is left at unload. When the host unloads the module (dlclose) its objects are alive:
// a missing LibExit is made up for, then the windows the application object still owns and the
// load-time registrations are freed. When the process ends without dlclose, C++ has already
// destroyed them (`objectsAlive` false) and nothing may be touched.
void unload(bool objectsAlive);

} // namespace library
