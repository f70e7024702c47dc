#include "HostSession.h"

#include "base/MessageLanguage.h"
#include "cli/RolePasswordLookup.h"
#include "kavro/sqlite_server/SqliteServer.h"

#include <QFileInfo>
#include <dbe/DbError.h>
#include <stdexcept>

namespace host {

QString demoRolePassword() {
    return cli::findRolePassword();
}

HostSession::HostSession(const HostOptions& options)
    : postgres_(!options.pgConninfo.isEmpty())
    , userName_(options.userName)
    , company_(options.company) {
    if (postgres_) {
        connection_ = std::make_unique<dbe::HostConnection>(
            QStringLiteral("POSTGRES"),
            dbe::ParamList({QStringLiteral("CONNINFO=") + options.pgConninfo}));
    } else {
        if (!QFileInfo::exists(kavro::sqlite_server::mainFile(options.sqliteFolder)))
            throw dbe::DbError(base::localized("Banco de dados não encontrado em %1",
                                               "Base de datos no encontrada en %1",
                                               "Database not found in %1")
                                   .arg(options.sqliteFolder));
        connection_ = std::make_unique<dbe::HostConnection>(
            QStringLiteral("SQLITE"),
            kavro::sqlite_server::connectionParams(options.sqliteFolder, options.userName));
    }
    prepare(options);
}

void HostSession::prepare(const HostOptions& options) {
    if (postgres_) {
        connection_->execute(QStringLiteral("SET ROLE kavro_user"));
        connection_->execute(QStringLiteral("SELECT kavro.set_nls_parameters()"));
    } else {
        try {
            connection_->execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
                                 {{QStringLiteral("senha"), options.rolePassword}});
        } catch (const dbe::DbError& refused) {
            // Say where the password goes, not only that it was refused.
            throw dbe::DbError(refused.message() + QStringLiteral("; ") + cli::rolePasswordHint(),
                               refused.nativeCode());
        }
        connection_->execute(QStringLiteral("SELECT kavro_set_nls_parameters()"));
    }
    setCompany(options.company);
}

void HostSession::setCompany(int company) {
    company_ = company;
    connection_->execute(postgres_ ? QStringLiteral("SELECT kavro.set_empresa(:empresa)")
                                   : QStringLiteral("SELECT kavro_set_empresa(:empresa)"),
                         {{QStringLiteral("empresa"), company}});
}

void HostSession::writeModuleParameters(int language) {
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("USER NAME"), userName_},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company_)},
        {QStringLiteral("LANGUAGE"), QString::number(language)},
    };
    connection_->execute(
        QStringLiteral("delete from kavro.kavro_session where name like '*BDE*%'"));
    int order = 1;
    for (const auto& [name, value] : rows) {
        connection_->execute(QStringLiteral("insert into kavro.kavro_session (name, n_value, "
                                            "c_value) values (:name, :n, :value)"),
                             {{QStringLiteral("name"), QStringLiteral("*BDE*") + name},
                              {QStringLiteral("n"), order++},
                              {QStringLiteral("value"), value}});
    }
}

} // namespace host
