#pragma once

#include "base/MessageLanguage.h"

namespace dbe {

// The engine's messages follow the process's one message language.
using base::localized;
using base::messageLanguage;
using base::setMessageLanguage;

} // namespace dbe
