#pragma once

#include "TempDir.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <dbe/HostConnection.h>
#include <memory>

namespace kavro::test {

// A new, empty Kavro SQLite database in a scratch folder.
class KavroTestDatabase {
public:
    static constexpr const char* rolePassword = "K4VR0TESTEROLEPASSWORD2026XYZ";

    KavroTestDatabase();

    QString folder() const { return dir_.filePath(QStringLiteral("banco")); }
    // A session of `userName` that enabled the application role, unless told not to.
    std::unique_ptr<dbe::HostConnection> connect(const QString& userName = QString(),
                                                 bool enableRole = true) const;

private:
    TempDir dir_;
};

// The single value of a one-row, one-column statement.
QVariant scalar(dbe::HostConnection& connection, const QString& sql,
                const QVariantMap& params = {});

} // namespace kavro::test
