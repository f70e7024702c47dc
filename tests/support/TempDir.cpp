#include "TempDir.h"

#include <stdexcept>

namespace kavro::test {

TempDir::TempDir() {
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder: " +
                                 dir_.errorString().toStdString());
}

} // namespace kavro::test
