#pragma once

#include <QString>

namespace data {

// Where a connection of the library's own comes from when it is not bound to the host: driver,
// server, database, user and the secrets. Read from the environment (KAVRO_DB_DRIVER,
// KAVRO_DB_SERVER, KAVRO_DB_DATABASE, KAVRO_DB_USER, KAVRO_DB_PASSWORD, KAVRO_ROLE_PASSWORD),
// falling back to the INI file named by KAVRO_REPORT_CONFIG or ~/.config/kavro/report-module.ini
// (section [database]: driver, server, database, user, password, role_password).
// Secrets are never logged or shown.
struct LibrarySettings {
    QString driver = QStringLiteral("SQLITE");
    QString server;
    QString database;
    QString user;
    QString password;
    QString rolePassword;

    static LibrarySettings load();
};

// The library's configuration file (INI); other settings groups live there too.
QString libraryConfigFile();

} // namespace data
