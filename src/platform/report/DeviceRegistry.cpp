#include "DeviceRegistry.h"

#include <utility>
#include <vector>

namespace report {

namespace {

struct RegisteredDevice {
    QString name;
    DeviceRun run;
};

// Built on first use, so a registration made during static initialisation finds it ready.
std::vector<RegisteredDevice>& registry() {
    static std::vector<RegisteredDevice> devices;
    return devices;
}

} // namespace

void registerDevice(const QString& name, DeviceRun run) {
    for (RegisteredDevice& device : registry()) {
        if (device.name.compare(name, Qt::CaseInsensitive) == 0) {
            device.run = std::move(run);
            return;
        }
    }
    registry().push_back({name, std::move(run)});
}

const DeviceRun* registeredDevice(const QString& name) {
    for (const RegisteredDevice& device : registry()) {
        if (device.name.compare(name, Qt::CaseInsensitive) == 0)
            return &device.run;
    }
    return nullptr;
}

} // namespace report
