#pragma once

#include <QString>

namespace translations {

// The folder of the compiled catalogues of the windows' texts (a resource folder).
QString moduleCatalogueFolder();
// Their base name: "kavro" gives "kavro_es.qm" and "kavro_en.qm".
QString moduleCatalogueBaseName();

} // namespace translations
