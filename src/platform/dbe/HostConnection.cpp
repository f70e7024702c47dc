/*
 * Opens a connection of its own through the engine and runs SQL with named parameters on it. The
 * object stores just the handle and asks the engine for the session at each use, so a session
 * closed elsewhere is noticed. prepare() replaces the names with the driver's placeholders and
 * gives the resulting statement their order. HostStatement then lines up the values with that
 * order before the driver sees them.
 */
#include "dbe/HostConnection.h"

#include "DbError.h"
#include "Driver.h"
#include "Engine.h"
#include "Messages.h"
#include "SqlParameters.h"

#include <vector>

namespace dbe {

HostConnection::HostConnection(const QString& driverName, const ParamList& params)
    : driverName_(driverName)
    , handle_(Engine::instance().connect(driverName, params)) {}

HostConnection::~HostConnection() {
    try {
        close();
    } catch (...) {
        // Nothing more can be done about a connection that failed to close.
    }
}

void HostConnection::close() {
    if (!handle_)
        return;
    const ConnectionHandle handle = handle_;
    // Cleared first, so a second close(), or the destructor after a failed one, does not try the
    // same handle again.
    handle_ = nullptr;
    Engine::instance().disconnect(handle);
}

// Nothing is reopened on demand: after close() each use throws.
std::shared_ptr<Connection> HostConnection::connection() const {
    if (!handle_)
        throw DbError(localized("A conexão do programa principal está fechada.",
                                "La conexión del programa principal está cerrada.",
                                "The host connection is closed."));
    return Engine::instance().connection(handle_);
}

HostStatement HostConnection::prepare(const QString& sql) {
    const std::shared_ptr<Connection> conn = connection();
    // Text and name list come from the same parse, so the placeholder at position n belongs to the
    // nth name.
    const SqlParameters parsed(sql);
    auto statement = conn->prepare(parsed.render([&](int p) { return conn->placeholder(p); }),
                                   int(parsed.names().size()));
    return HostStatement(std::move(statement), parsed.names());
}

// Prepares anew at each call. For repeated runs, keep the result of prepare() and execute that.
ResultSet HostConnection::execute(const QString& sql, const QVariantMap& params) {
    return prepare(sql).execute(params);
}

void HostConnection::beginTransaction() {
    connection()->beginTransaction();
}

void HostConnection::commit() {
    connection()->commit();
}

void HostConnection::rollback() {
    connection()->rollback();
}

HostStatement::HostStatement(std::unique_ptr<Statement> statement, QStringList parameterNames)
    : statement_(std::move(statement))
    , names_(std::move(parameterNames)) {}

// Defined here, where Driver.h makes Statement a complete type; the unique_ptr needs that to
// destroy it.
HostStatement::~HostStatement() = default;
HostStatement::HostStatement(HostStatement&&) noexcept = default;
HostStatement& HostStatement::operator=(HostStatement&&) noexcept = default;

// Takes values by position, in the order of the parameter names. Too few or too many throw before
// the driver is called.
ResultSet HostStatement::execute(const std::vector<QVariant>& values) {
    if (values.size() != size_t(names_.size()))
        throw DbError(QStringLiteral("%1 values given for %2 parameters")
                          .arg(values.size())
                          .arg(names_.size()));
    return statement_->execute(values);
}

ResultSet HostStatement::execute(const QVariantMap& params) {
    std::vector<QVariant> arguments;
    arguments.reserve(size_t(names_.size()));
    for (const QString& name : names_) {
        auto it = params.constBegin();
        // The map's own lookup minds case, so the keys are compared one by one. If two keys differ
        // only in case, the first in map order wins. Keys that match no parameter are ignored.
        for (; it != params.constEnd(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                break;
        }
        if (it == params.constEnd())
            throw DbError(localized("O parâmetro '%1' não recebeu valor.",
                                    "El parámetro '%1' no recibió valor.",
                                    "No value for parameter '%1'.")
                              .arg(name));
        arguments.push_back(it.value());
    }
    return statement_->execute(arguments);
}

} // namespace dbe
