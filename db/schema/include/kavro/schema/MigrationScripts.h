#pragma once

// The scripts behind the migrations, for the installers that run them on a connection of their
// own (a new database gets every one of them after its tables).

#include <QList>
#include <QString>

namespace kavro::schema {

struct MigrationScript {
    int version;
    QString name;
    QString sql;
};

// The engine's driver names ("SQLITE", "POSTGRES"). Throws dbe::DbError for any other.
QList<MigrationScript> migrationScripts(const QString& driverName);

// The table that records the applied versions, made when missing.
QString recordTableSql(const QString& driverName);
// Records one version: parameters :versao and :nome.
QString recordInsertSql(const QString& driverName);
// The applied versions and names, in version order.
QString recordSelectSql(const QString& driverName);

} // namespace kavro::schema
