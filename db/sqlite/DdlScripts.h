#pragma once

#include <QString>

namespace kavro::sqlite_server {

// The statements of one embedded DDL file (catalogo, kavro_fis, kavro_fin, kavro_ger, sessao).
QString ddlScript(const QString& name);

} // namespace kavro::sqlite_server
