#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace kavro::services {

// The installation-specific values of the service declarations: the vendor namespace URIs that
// the services publish under and the endpoint addresses. They come from the [WebServices] group
// of the module's settings file; a key that is absent keeps its default.
class ServiceSettings {
public:
    // Keys inside the [WebServices] group.
    static inline constexpr QLatin1String RavexAddressKey{"RavexAddress"};
    static inline constexpr QLatin1String SafeTraceNamespaceKey{"SafeTraceNamespace"};
    static inline constexpr QLatin1String PamCardNamespaceKey{"PamCardNamespace"};
    // Endpoint of an interface: "Endpoint/<interface name>".
    static QString endpointKey(const QString& interfaceName);

    ServiceSettings() = default;

    // Reads the [WebServices] group of an INI file. A missing file gives the defaults; a file
    // that exists but cannot be read throws std::runtime_error naming it.
    static ServiceSettings fromIniFile(const QString& path);

    QString value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    QStringList keys() const { return values_.keys(); }

    // The Ravex service's own address: its namespace and the base of its SOAP actions.
    QString ravexAddress() const { return value(RavexAddressKey); }
    QString safeTraceNamespace() const { return value(SafeTraceNamespaceKey); }
    QString pamCardNamespace() const { return value(PamCardNamespaceKey); }
    QString endpoint(const QString& interfaceName) const {
        return value(endpointKey(interfaceName));
    }

    // The value a key has when nothing sets it: empty, "not configured" (the vendors' URIs and
    // addresses are the installation's to give).
    static QString defaultValue(const QString& key);

private:
    QHash<QString, QString> values_;
};

} // namespace kavro::services
