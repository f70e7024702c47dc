#pragma once

#include <exception>

namespace app {

// Ends an action without any further message: a window has already told the user what was
// wrong. The application object swallows it.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void abortSilently() {
    throw SilentAbort();
}

} // namespace app
