#pragma once

#include "dbe/DbeExport.h"

#include <QString>
#include <stdexcept>

namespace dbe {

// Every failure of the engine or of a driver. The message is the driver's own text where a
// driver produced it, so that server-side error translation sees what the server said.
class DBE_EXPORT DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int nativeCode = 0);

    QString message() const { return message_; }
    int nativeCode() const { return nativeCode_; }

private:
    QString message_;
    int nativeCode_;
};

} // namespace dbe
