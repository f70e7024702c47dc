/*
 * Sets up a database, a host session with the application role and the global DataModule_Library,
 * and takes them down in reverse order. The host connection is built from the database's
 * parameters, so database_ has to stay declared before host_.
 */
#include "LibraryFixture.h"

#include "kavro/sqlite_server/SqliteServer.h"

namespace kavro::test {

LibraryFixture::LibraryFixture()
    : host_(std::make_unique<dbe::HostConnection>(QStringLiteral("SQLITE"), hostParams())) {
    // The suite's main program enables the application role on its session, which the library
    // then shares.
    enableApplicationRole(*host_, database_.rolePassword());
    // The pointer is global and overwritten here, so just one fixture may live at a time.
    DataModule_Library = new TDataModule_Library(nullptr, settings(), database_.folder());
}

LibraryFixture::~LibraryFixture() {
    // Runs before the members are destroyed, so the module goes while the host connection and the
    // database folder still exist.
    delete DataModule_Library;
    DataModule_Library = nullptr;
}

data::LibrarySettings LibraryFixture::settings() const {
    data::LibrarySettings s;
    s.driver = QStringLiteral("SQLITE");
    s.database = sqlite_server::mainFile(database_.folder());
    s.user = QStringLiteral("FINANCEIRO");
    s.rolePassword = database_.rolePassword();
    return s;
}

void LibraryFixture::writeSessionRow(const QString& name, int order, const QString& value) {
    host_->execute(QStringLiteral("insert into kavro.kavro_session (name, n_value, c_value) "
                                  "values (:name, :n, :c)"),
                   {{QStringLiteral("name"), name},
                    {QStringLiteral("n"), order},
                    {QStringLiteral("c"), value}});
}

int LibraryFixture::sessionRowCount() {
    return host_->execute(QStringLiteral("select count(*) from kavro.kavro_session"))
        .value(0, 0)
        .toInt();
}

} // namespace kavro::test
