#pragma once

#include "KavroTestDatabase.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/HostConnection.h"

#include <QString>
#include <memory>

namespace kavro::test {

// A Kavro database, a host connection to it (as the suite's main program holds one), and the
// library's data module configured for that database.
class LibraryFixture {
public:
    LibraryFixture();
    ~LibraryFixture();

    dbe::HostConnection& host() { return *host_; }
    dbe::ParamList hostParams() const { return database_.params(QStringLiteral("FINANCEIRO")); }
    data::LibrarySettings settings() const;
    KavroTestDatabase& database() { return database_; }

    // Writes one "*BDE*" session row on the host connection.
    void writeSessionRow(const QString& name, int order, const QString& value);
    int sessionRowCount();

private:
    KavroTestDatabase database_;
    std::unique_ptr<dbe::HostConnection> host_;
};

} // namespace kavro::test
