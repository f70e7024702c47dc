#pragma once

#include "../Driver.h"
#include "dbe/DbeExport.h"

#include <functional>
#include <sqlite3.h>
#include <vector>

namespace dbe {

// The embedded driver. Parameters: DATABASE (the database file; required), CREATE (TRUE to
// create a missing file), BUSY TIMEOUT (milliseconds, default 5000), STATEMENT TIMEOUT (seconds a
// statement may run before it is cancelled; none by default). The other parameters are passed to
// the connection set-ups, which is where server-side objects of a database come in.
// Every connection behaves as the database servers do where statements could tell: upper() and
// lower() follow Unicode, a double-quoted name is never read as a string, LIKE is case-sensitive.
class DBE_EXPORT SqliteDriver : public Driver {
public:
    // Runs on every new connection right after it opened; a failure refuses the connection.
    using ConnectionSetup = std::function<void(sqlite3* db, const ParamList& params)>;

    QString name() const override { return QStringLiteral("SQLITE"); }
    std::shared_ptr<Connection> connect(const ParamList& params) override;

    // Set-ups are kept by name, so a library loaded twice registers its set-up once.
    static void addConnectionSetup(const QString& name, ConnectionSetup setup);
    static void removeConnectionSetup(const QString& name);

private:
    struct NamedSetup {
        QString name;
        ConnectionSetup setup;
    };
    static std::vector<NamedSetup>& setups();
};

} // namespace dbe
