// The module's three exports and what runs when the host loads and unloads it.

#include "kavro/report_module.h"
#include "library/ExibeFormulario.h"
#include "library/Lifecycle.h"
#include "library/SessionBinding.h"

#include <stdexcept>

#define KAVRO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Tells the unload hook whether the module's C++ objects still exist. At dlclose the hook runs
// before they are destroyed; when the process ends without dlclose, exit() destroys them (this
// one with them) before the hook runs.
bool objectsAlive = false;
struct ObjectsAlive {
    ObjectsAlive() { objectsAlive = true; }
    ~ObjectsAlive() { objectsAlive = false; }
} sentinel;

__attribute__((destructor)) void onUnload() {
    library::unload(objectsAlive);
}

} // namespace

KAVRO_EXPORT void DBSync(uint32_t /*reserved1*/, KavroConnectionHandle handle,
                         uint32_t /*reserved2*/) {
    library::ensureLoaded();
    library::bindToHostSession(reinterpret_cast<dbe::ConnectionHandle>(handle));
}

KAVRO_EXPORT void Ex_RFluxoCaixaDiarioRealizado(uint32_t /*reserved*/, unsigned char modal) {
    library::ensureLoaded();
    library::openCashFlowReport(modal != 0);
}

KAVRO_EXPORT void LibExit(void) {
    // The very first call may be LibExit: the start-up block runs first, as it would at load.
    // After an earlier LibExit there is nothing left to release.
    static bool everStarted = false;
    if (!everStarted)
        library::ensureLoaded();
    everStarted = true;
    library::libExit();
}
