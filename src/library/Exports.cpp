// The module's three exports and what runs when the host loads and unloads it.

#include "kavro/report_module.h"
#include "library/ExibeFormulario.h"
#include "library/Lifecycle.h"
#include "library/SessionBinding.h"

#include <stdexcept>

#define KAVRO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

__attribute__((destructor)) void onUnload() {
    library::unload();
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
    library::ensureLoaded();
    library::libExit();
}
