/*
 * Collects the database settings, taking each from an environment variable if set, else from the
 * ini file, else from a default.
 */
#include "data/LibrarySettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace data {
namespace {

QString configFileFor() {
    const QString fromEnv = qEnvironmentVariable("KAVRO_REPORT_CONFIG");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("kavro/report-module.ini"));
}

QString pick(const char* envName, const QSettings& ini, const QString& key, const QString& def) {
    // An empty variable counts as unset, so it cannot blank out a value from the file. With
    // KAVRO_DB_SERVER unset and server=db1 under [database], the result is db1; the default
    // applies only when the key is absent.
    const QString env = qEnvironmentVariable(envName);
    if (!env.isEmpty())
        return env;
    return ini.value(QStringLiteral("database/") + key, def).toString();
}

} // namespace

QString libraryConfigFile() {
    return configFileFor();
}

LibrarySettings LibrarySettings::load() {
    // A missing file is no error: QSettings then holds no keys, and the variables and defaults
    // decide.
    const QSettings ini(libraryConfigFile(), QSettings::IniFormat);
    LibrarySettings s;
    s.driver = pick("KAVRO_DB_DRIVER", ini, QStringLiteral("driver"), s.driver);
    s.server = pick("KAVRO_DB_SERVER", ini, QStringLiteral("server"), {});
    s.database = pick("KAVRO_DB_DATABASE", ini, QStringLiteral("database"), {});
    s.user = pick("KAVRO_DB_USER", ini, QStringLiteral("user"), {});
    s.password = pick("KAVRO_DB_PASSWORD", ini, QStringLiteral("password"), {});
    s.rolePassword = pick("KAVRO_ROLE_PASSWORD", ini, QStringLiteral("role_password"), {});
    s.keepalives = pick("KAVRO_DB_KEEPALIVES", ini, QStringLiteral("keepalives"), s.keepalives);
    s.statementTimeout =
        pick("KAVRO_DB_STATEMENT_TIMEOUT", ini, QStringLiteral("statement_timeout"), {});
    return s;
}

} // namespace data
