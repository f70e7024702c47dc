#pragma once

#include <functional>

namespace hostapi {

// Runs one call of the C interface: returns KAVRO_HOST_OK, or the status of whatever the call
// threw with its message copied for the host into `*message` (when `message` is not NULL).
// Nothing escapes: a C host cannot catch a C++ exception.
int guardedCall(char** message, const std::function<void()>& body) noexcept;

} // namespace hostapi
