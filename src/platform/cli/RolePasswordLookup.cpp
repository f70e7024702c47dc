#include "RolePasswordLookup.h"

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
    const QByteArray firstLine = file.readLine();
    return QString::fromUtf8(firstLine).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

QString rolePasswordHint() {
    return QStringLiteral("informe a senha do papel KAVRO_USER na variável de ambiente "
                          "KAVRO_ROLE_PASSWORD ou no arquivo %1 (legível só por você)")
        .arg(rolePasswordFile());
}

} // namespace cli
