/*
 * Opens one database connection from the host's options and rewrites the session rows that carry
 * the user, the company and the language. A new company reaches those rows only when
 * writeModuleParameters runs again, because setCompany changes just the stored number and the
 * connection's current company.
 */
#include "HostSession.h"

#include "cli/RolePasswordLookup.h"
#include "session/SessionConnection.h"

namespace host {

QString demoRolePassword() {
    return cli::findRolePassword();
}

HostSession::HostSession(const HostOptions& options)
    : postgres_(!options.pgConninfo.isEmpty())
    , userName_(options.userName)
    , company_(options.company) {
    session::SessionTarget target;
    target.sqliteFolder = options.sqliteFolder;
    target.pgConninfo = options.pgConninfo;
    target.userName = options.userName;
    connection_ = session::openSession(target, {options.rolePassword, double(options.company)});
}

void HostSession::setCompany(int company) {
    company_ = company;
    session::setCurrentCompany(*connection_, company);
}

void HostSession::writeModuleParameters(int language) {
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("USER NAME"), userName_},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company_)},
        {QStringLiteral("LANGUAGE"), QString::number(language)},
    };
    // In LIKE the asterisks are plain characters and only the % is a wildcard, so this removes the
    // rows whose names start with *BDE*. Without it a second call would add the same names again.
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
