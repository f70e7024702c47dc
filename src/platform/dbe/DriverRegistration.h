#pragma once

#include "Engine.h"

#include <memory>

namespace dbe {

// Makes a driver known to the engine when the library holding it is loaded. A driver's own
// source file defines one at namespace scope:
//     const DriverRegistration<SqliteDriver> registration;
// The order of static initialisation does not matter: the engine is built on first use, by
// whichever registration (or caller) comes first. The drivers live in the engine's shared
// library, which the linker takes whole and the loader initialises before any library or program
// that links it can ask for a driver; a static archive would silently drop these objects.
template <class ConcreteDriver> class DriverRegistration {
public:
    DriverRegistration() { Engine::instance().registerDriver(std::make_unique<ConcreteDriver>()); }
};

} // namespace dbe
