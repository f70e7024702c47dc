#pragma once

#include <QString>
#include <stdexcept>

namespace io {

// A file that could not be written. The text is the user's (Portuguese) and names the file.
class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(const QString& message);

    QString message() const { return QString::fromUtf8(what()); }
};

// Why a system call failed, in the user's words ("não há espaço livre no disco").
QString systemErrorText(int errorNumber);

// "Não foi possível gravar o arquivo <path>: <reason>."
FileWriteError writeFailure(const QString& path, int errorNumber);
FileWriteError writeFailure(const QString& path, const QString& reason);

} // namespace io
