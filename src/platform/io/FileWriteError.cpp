/*
 * Builds the exception for a file that could not be written. An error number becomes a short
 * Portuguese reason, which is then set into a full sentence together with the path. Callers with a
 * reason of their own enter at that second step.
 */
#include "io/FileWriteError.h"

#include <QDir>
#include <cerrno>
#include <cstring>

namespace io {

FileWriteError::FileWriteError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

// The reasons start in lower case and have no full stop, because writeFailure() puts them after a
// colon and closes the sentence itself.
QString systemErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário foi excedida");
    case EFBIG:
        return QStringLiteral("o arquivo excede o tamanho máximo permitido");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case EROFS:
        return QStringLiteral("o sistema de arquivos é somente leitura");
    case ENOENT:
        return QStringLiteral("a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR:
        return QStringLiteral("o caminho é uma pasta");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case ELOOP:
        return QStringLiteral("há links simbólicos demais no caminho");
    case EIO:
        return QStringLiteral("erro de entrada e saída no dispositivo");
    case EXDEV:
        return QStringLiteral("o arquivo temporário ficou em outro sistema de arquivos");
    default:
        // strerror() answers in the encoding of the locale, hence fromLocal8Bit.
        return QStringLiteral("erro do sistema %1 (%2)")
            .arg(errorNumber)
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

FileWriteError writeFailure(const QString& path, int errorNumber) {
    return writeFailure(path, systemErrorText(errorNumber));
}

FileWriteError writeFailure(const QString& path, const QString& reason) {
    // Both values go in through a single arg() call, so a path that contains "%2" is not taken for
    // the place of the reason.
    return FileWriteError(QStringLiteral("Não foi possível gravar o arquivo %1: %2.")
                              .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace io
