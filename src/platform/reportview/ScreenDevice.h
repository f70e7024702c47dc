#pragma once

namespace report {

class Report;

// The "Screen" device: generates into the viewer showing the report or, when none does, into a
// maximized preview window over the report's dialog parent, which the user closes. Always true.
bool showOnScreen(Report& report);

} // namespace report
