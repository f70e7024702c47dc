#pragma once

#include "BaseExport.h"

#include <QDateTime>

namespace base {

// OLE automation dates: days since 30 December 1899, the fraction being the time of day.
BASE_EXPORT double toOleDate(const QDateTime& value);
BASE_EXPORT QDateTime fromOleDate(double days);

} // namespace base
