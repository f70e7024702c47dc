/*
 * Keeps service settings as key and text pairs, filled from an INI file or by setValue(), with a
 * per-key default for keys that were not set.
 */
#include "ServiceSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

namespace kavro::services {

QString ServiceSettings::endpointKey(const QString& interfaceName) {
    return QStringLiteral("Endpoint/") + interfaceName;
}

// A file that does not exist yields settings without stored values; one that exists but cannot be
// read or parsed throws.
ServiceSettings ServiceSettings::fromIniFile(const QString& path) {
    ServiceSettings settings;
    if (!QFileInfo::exists(path))
        return settings;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error("cannot read the service settings in " + path.toStdString());
    ini.beginGroup(QStringLiteral("WebServices"));
    // allKeys() also descends into subgroups and returns keys relative to the group, so an entry
    // arrives as "Endpoint/ICargas", the form endpointKey() builds.
    for (const QString& key : ini.allKeys())
        settings.setValue(key, ini.value(key).toString());
    ini.endGroup();
    return settings;
}

QString ServiceSettings::value(const QString& key) const {
    const auto it = values_.constFind(key);
    // Only an absent key falls back to the default; a stored empty value is returned as it is.
    return it == values_.constEnd() ? defaultValue(key) : *it;
}

void ServiceSettings::setValue(const QString& key, const QString& value) {
    values_.insert(key, value);
}

QString ServiceSettings::defaultValue(const QString& key) {
    Q_UNUSED(key)
    return {};
}

} // namespace kavro::services
