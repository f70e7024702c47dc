/*
 * Reads an embedded DDL file by its base name and returns it as text, throwing when the library
 * lacks it.
 */
#include "DdlScripts.h"

#include <QFile>
#include <dbe/DbError.h>

namespace kavro::sqlite_server {

QString ddlScript(const QString& name) {
    QFile file(QStringLiteral(":/kavro/sqlite/sql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw dbe::DbError(QStringLiteral("DDL script %1 is missing from the library").arg(name));
    return QString::fromUtf8(file.readAll());
}

} // namespace kavro::sqlite_server
