#include "DeviceWidgets.h"
#include "ScreenDevice.h"
#include "report/DeviceRegistry.h"

#include <memory>

namespace report {

namespace {

// Like the database drivers, the widgets make themselves known to the engine when the library
// is loaded: the engine then shows reports on the screen and asks through dialogs, without
// knowing of either. The name is spelt out: the engine's device-name constants may not be
// initialised yet.
struct WidgetsRegistration {
    WidgetsRegistration() {
        registerDevice(QStringLiteral("Screen"), &showOnScreen);
        installDeviceDialogs(std::make_unique<DeviceWidgets>());
    }
};

const WidgetsRegistration registration;

} // namespace

} // namespace report

// Every program linking this library names this symbol as undefined (see its CMakeLists.txt), so
// the linker takes this object, and the registration above, out of the static archive even when
// the program uses nothing else of it.
extern "C" {
extern const char kavro_report_widgets_registration;
const char kavro_report_widgets_registration = 1;
}
