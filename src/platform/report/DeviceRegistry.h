#pragma once

#include <QString>
#include <functional>

namespace report {

class Report;

// Shows or sends a report on a device that a library above the engine provides, such as the
// "Screen" of the report's widgets library; false when the user cancelled.
using DeviceRun = std::function<bool(Report&)>;

// Devices register themselves by name (any case) when the library holding them is loaded; a
// second registration of a name replaces the first.
void registerDevice(const QString& name, DeviceRun run);
// The run registered under the name, or null.
const DeviceRun* registeredDevice(const QString& name);

} // namespace report
