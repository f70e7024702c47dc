/*
 * Looks for the role password in the environment and, when the variable is unset or empty, in a
 * file under the user's configuration directory; the hint for the user names both places.
 */
#include "RolePasswordLookup.h"

#include "base/MessageLanguage.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace cli {

QString rolePasswordFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("kavro/role-password"));
}

QString findRolePassword() {
    const QString fromEnvironment = qEnvironmentVariable("KAVRO_ROLE_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QFile file(rolePasswordFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the line end is taken off, so spaces around the password count as part of it. An empty
    // first line gives the same result as a file that cannot be opened.
    const QByteArray firstLine = file.readLine();
    return QString::fromUtf8(firstLine).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

QString rolePasswordHint() {
    // Each translation must keep its %1, because the path is filled in after the language is
    // chosen.
    return base::localized("informe a senha do papel KAVRO_USER na variável de ambiente "
                           "KAVRO_ROLE_PASSWORD ou no arquivo %1 (legível só por você)",
                           "indique la contraseña del rol KAVRO_USER en la variable de entorno "
                           "KAVRO_ROLE_PASSWORD o en el archivo %1 (legible solo por usted)",
                           "give the password of the role KAVRO_USER in the environment variable "
                           "KAVRO_ROLE_PASSWORD or in the file %1 (readable only by you)")
        .arg(rolePasswordFile());
}

} // namespace cli
