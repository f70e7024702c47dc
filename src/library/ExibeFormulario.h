#pragma once

#include <QDialog>
#include <functional>

namespace library {

// Both clocks as OLE automation dates (days since 30/12/1899).
struct Clocks {
    std::function<double()> server;
    std::function<double()> local;
};

// The database server's clock and the workstation's.
Clocks systemClocks();

// Largest difference between the two clocks with which a modal window is still shown: 3 hours.
inline constexpr double maxClockDifferenceDays = 0.125;

} // namespace library

// Shows a window. Modal: only when the server and local clocks agree within three hours
// (otherwise a warning), and the window is freed afterwards in both cases. Modeless: shown at
// once and left to the application object. Both clocks are read in either mode.
void ExibeFormulario(QDialog* Form, bool Modal,
                     const library::Clocks& clocks = library::systemClocks());
