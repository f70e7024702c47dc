#pragma once

#include <QString>

namespace data {

// Where a connection of the library's own comes from when it is not bound to the host: driver,
// server, database, user, the secrets and the server connection's limits. Read from the
// environment (KAVRO_DB_DRIVER, KAVRO_DB_SERVER, KAVRO_DB_DATABASE, KAVRO_DB_USER,
// KAVRO_DB_PASSWORD, KAVRO_ROLE_PASSWORD, KAVRO_DB_KEEPALIVES, KAVRO_DB_STATEMENT_TIMEOUT),
// falling back to the INI file named by KAVRO_REPORT_CONFIG or ~/.config/kavro/report-module.ini
// (section [database]: driver, server, database, user, password, role_password, keepalives,
// statement_timeout).
// Secrets are never logged or shown.
struct LibrarySettings {
    QString driver = QStringLiteral("SQLITE");
    QString server;
    QString database;
    QString user;
    QString password;
    QString rolePassword;
    // TCP keepalives of a server connection (TRUE or FALSE), so that a server that stops
    // answering fails the run instead of hanging it.
    QString keepalives = QStringLiteral("TRUE");
    // Seconds a statement may run before it is cancelled; empty for no limit, the default, since
    // a large report may rightly take long.
    QString statementTimeout;

    static LibrarySettings load();
};

// The library's configuration file (INI); other settings groups live there too.
QString libraryConfigFile();

} // namespace data
