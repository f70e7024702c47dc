#pragma once

#include "kavro/host_c.h"

#include <QString>
#include <stdexcept>

namespace hostapi {

// A call this library refuses before it reaches the engine or the module, with the status the
// host gets for it.
class Refusal : public std::runtime_error {
public:
    Refusal(KavroHostStatus status, const QString& message)
        : std::runtime_error(message.toStdString())
        , status_(status) {}

    KavroHostStatus status() const { return status_; }

private:
    KavroHostStatus status_;
};

// A NULL where an argument is required.
[[noreturn]] void refuseMissing(const char* argumentName);
// The language number, 1 to 3; anything else is refused.
int requireLanguage(int language);

} // namespace hostapi
