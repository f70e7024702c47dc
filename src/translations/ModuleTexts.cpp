/*
 * The two parts of a catalogue's path, as in :/kavro/i18n/kavro_es.qm for Spanish.
 */
#include "translations/ModuleTexts.h"

#include <QtCore/qglobal.h>

namespace translations {

QString moduleCatalogueFolder() {
    return QStringLiteral(":/kavro/i18n");
}

QString moduleCatalogueBaseName() {
    return QStringLiteral("kavro");
}

} // namespace translations
