#include "ColumnTitles.h"

#include <QCoreApplication>

namespace lookup {

namespace {

// The column names the module's lookup statements give, listed for the translation catalogues.
[[maybe_unused]] constexpr const char* kKnownColumnNames[] = {
    QT_TRANSLATE_NOOP("Lookup", "Código"),
    QT_TRANSLATE_NOOP("Lookup", "Empresa"),
    QT_TRANSLATE_NOOP("Lookup", "Descrição"),
};

} // namespace

QString columnTitle(const QString& columnName) {
    return QCoreApplication::translate("Lookup", columnName.toUtf8().constData());
}

} // namespace lookup
