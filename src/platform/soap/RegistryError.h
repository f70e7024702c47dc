#pragma once

#include <QString>
#include <stdexcept>

namespace soap {

// A registration that contradicts what the registry already holds (a name registered twice,
// information about an operation or property that does not exist).
class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace soap
