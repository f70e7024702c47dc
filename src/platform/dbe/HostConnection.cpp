#include "dbe/HostConnection.h"

#include "DbError.h"
#include "Engine.h"
#include "SqlParameters.h"

#include <vector>

namespace dbe {

HostConnection::HostConnection(const QString& driverName, const ParamList& params)
    : driverName_(driverName)
    , handle_(Engine::instance().connect(driverName, params))
{
}

HostConnection::~HostConnection()
{
    try {
        close();
    } catch (...) {
        // Nothing more can be done about a connection that failed to close.
    }
}

void HostConnection::close()
{
    if (!handle_)
        return;
    const ConnectionHandle handle = handle_;
    handle_ = nullptr;
    Engine::instance().disconnect(handle);
}

ResultSet HostConnection::execute(const QString& sql, const QVariantMap& params)
{
    if (!handle_)
        throw DbError(QStringLiteral("The host connection is closed"));
    const std::shared_ptr<Connection> connection = Engine::instance().connection(handle_);
    const SqlParameters parsed(sql);
    std::vector<QVariant> arguments;
    for (const QString& name : parsed.names()) {
        auto it = params.constBegin();
        for (; it != params.constEnd(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                break;
        }
        if (it == params.constEnd())
            throw DbError(QStringLiteral("No value for parameter '%1'").arg(name));
        arguments.push_back(it.value());
    }
    const auto statement =
        connection->prepare(parsed.render([&](int p) { return connection->placeholder(p); }),
                            int(arguments.size()));
    return statement->execute(arguments);
}

} // namespace dbe
