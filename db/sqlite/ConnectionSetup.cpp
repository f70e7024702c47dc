/*
 * Turns a plain SQLite connection to a Kavro catalogue into a session that sees all the schemas.
 * It attaches the three schema files found beside the main file and an in-memory schema kavro,
 * runs the session script, lists the companies the user may see, and then installs the functions
 * and the role check. The role check comes last, after the set-up's own statements have run, and
 * shares one SessionState with the functions.
 */
#include "ConnectionSetup.h"

#include "DdlScripts.h"
#include "RoleCheck.h"
#include "ServerFunctions.h"
#include "SqliteUtil.h"
#include "kavro/sqlite_server/SqliteServer.h"

#include <QDir>
#include <QFileInfo>
#include <dbe/DbError.h>
#include <dbe/Messages.h>

namespace kavro::sqlite_server {
namespace {

constexpr const char* attachedSchemas[] = {"kavro_fis", "kavro_fin", "kavro_ger"};

// A missing or blank name gives the default user; others are trimmed and put in upper case, so "
// ana " becomes "ANA".
QString sessionUser(const dbe::ParamList& params) {
    const QString name = params.valueOr(QStringLiteral("USER NAME"), QString()).trimmed();
    return name.isEmpty() ? QString::fromLatin1(defaultUserName) : name.toUpper();
}

} // namespace

void setUpKavroConnection(sqlite3* db, const dbe::ParamList& params) {
    if (!isKavroDatabase(db))
        return;

    const QDir folder = QFileInfo(QString::fromUtf8(sqlite3_db_filename(db, "main"))).absoluteDir();
    for (const char* schema : attachedSchemas) {
        const QString file = folder.filePath(QString::fromLatin1(schema) + QStringLiteral(".db"));
        // ATTACH would create a missing file and hide the damage behind empty tables.
        if (!QFileInfo::exists(file))
            throw dbe::DbError(dbe::localized("Banco de dados Kavro incompleto: o arquivo %1 não "
                                              "existe.",
                                              "Base de datos Kavro incompleta: el archivo %1 no "
                                              "existe.",
                                              "Incomplete Kavro database: the file %1 does not "
                                              "exist.")
                                   .arg(file));
        // The path is bound as a parameter, so quotes in a folder name do no harm. The schema name
        // comes from the fixed list above.
        const QByteArray sql = QByteArray("ATTACH DATABASE ?1 AS ") + schema;
        Statement(db, sql.constData()).bind(1, file).run();
    }
    // Being in memory, this schema belongs to one connection and vanishes with it. It must be
    // attached before kavro.empresas_permitidas is filled below.
    execScript(db, QStringLiteral("ATTACH DATABASE ':memory:' AS kavro"));
    execScript(db, ddlScript(QStringLiteral("sessao")));

    auto state = std::make_shared<SessionState>();
    state->user = sessionUser(params);
    // The join leaves out companies that are not in kavro_fis.empresa; a user without any leaves
    // the table empty.
    Statement(db, "INSERT INTO kavro.empresas_permitidas (codigo_empresa)"
                  " SELECT DISTINCT u.codigo_empresa"
                  "   FROM kavro_ger.usuario_empresa u"
                  "   JOIN kavro_fis.empresa e ON e.codigo_empresa = u.codigo_empresa"
                  "  WHERE u.usuario = ?1")
        .bind(1, state->user)
        .run();
    // The functions keep the state for as long as the connection lives.
    SessionState* roles = state.get();
    // The plain pointer is taken beforehand because this call is given the shared one.
    registerServerFunctions(db, std::move(state));
    installRoleCheck(db, roles);
}

} // namespace kavro::sqlite_server
