/*
 * Creates, moves and recognises a Kavro database, which is a folder of four SQLite files: a main
 * file with the catalogue and one file per schema. The table kavro_catalogo in the main file is
 * the marker that makes the folder a database, so creating and moving both put that file in place
 * last, after the schema files. An existing main file at the target must carry the marker before
 * it is deleted. A static object registers the connection setup with the driver.
 */
#include "kavro/sqlite_server/SqliteServer.h"

#include "ConnectionSetup.h"
#include "DdlScripts.h"
#include "RolePassword.h"
#include "SqliteUtil.h"
#include "kavro/schema/MigrationScripts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dbe/DbError.h>
#include <dbe/sqlite/SqliteDriver.h>
#include <dbe/sqlite/SqliteMessages.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro::sqlite_server {
namespace {

constexpr const char* mainFileName = "kavro.db";
constexpr const char* schemaNames[] = {"kavro_fis", "kavro_fin", "kavro_ger"};
constexpr const char* schemaVersion = "1";

// Position 0 is the main file and schemaNames[i] sits at i + 1, so kavro_fin.db is files[2].
// Creation, migration and moving all rely on this order.
QStringList databaseFiles(const QDir& folder) {
    QStringList files{folder.filePath(QString::fromLatin1(mainFileName))};
    for (const char* schema : schemaNames)
        files << folder.filePath(QString::fromLatin1(schema) + QStringLiteral(".db"));
    return files;
}

dbe::sqlite::ConnectionPtr openFile(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite can hand back a handle even when opening fails, so it gets its owner before rc is
    // checked. Without a handle the error text comes from sqlite3_errstr.
    dbe::sqlite::ConnectionPtr db(raw);
    if (rc != SQLITE_OK)
        throw dbe::DbError(
            dbe::sqlite::engineErrorMessage(
                rc, QStringLiteral("%1: %2").arg(
                        path, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)))),
            rc);
    return db;
}

bool isKavroFile(const QString& path) {
    try {
        // Opened without the create flag, so that checking a missing path does not bring a file
        // into being.
        const auto db = openFile(path, SQLITE_OPEN_READONLY);
        return isKavroDatabase(db.get());
    } catch (const dbe::DbError&) {
        return false;
    }
}

void removeDatabaseFiles(const QStringList& files) {
    for (const QString& file : files) {
        // A journal or WAL left beside a deleted database could be taken for that of the new file
        // with the same name, so the side files go as well. The main file leads the list, so the
        // marker is gone before any schema file is.
        for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")}) {
            const QString path = file + suffix;
            if (QFileInfo::exists(path) && !QFile::remove(path))
                throw dbe::DbError(QStringLiteral("Não foi possível apagar %1").arg(path));
        }
    }
}

// A database's folder and files are its owner's alone: they hold the finance data and the
// digest of the role's password. A folder that exists already keeps its permissions.
void makeDatabaseFolder(const QString& path) {
    // Asked before mkpath, which also succeeds on a folder that is already there.
    const bool existed = QFileInfo(path).isDir();
    if (!QDir().mkpath(path))
        throw dbe::DbError(QStringLiteral("Não foi possível criar a pasta %1").arg(path));
    if (!existed && ::chmod(QFile::encodeName(path).constData(), S_IRWXU) != 0)
        throw dbe::DbError(
            QStringLiteral("Não foi possível restringir as permissões da pasta %1: %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

// SQLite would create the file readable by everyone (0644 under the usual umask); its journals
// take the permissions of the database file.
void createPrivateFile(const QString& path) {
    // O_EXCL makes this fail on an existing file instead of keeping its contents and permissions.
    // SQLite takes the empty file as an empty database, so openFile can use it next.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw dbe::DbError(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
}

void runInTransaction(sqlite3* db, const std::function<void()>& work) {
    execScript(db, QStringLiteral("BEGIN"));
    try {
        work();
        // COMMIT is inside the try, so a commit that fails is rolled back too. The result of the
        // ROLLBACK is ignored so that the caller gets the first error.
        execScript(db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// A new database gets every schema migration on top of its tables, run on the schema files alone
// (attached to a private main) before the catalogue exists; the catalogue then records them.
QList<schema::MigrationScript> applyMigrations(const QStringList& files) {
    const auto db =
        openFile(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    for (int i = 0; i < int(std::size(schemaNames)); ++i) {
        const QByteArray attach = QByteArray("ATTACH DATABASE ?1 AS ") + schemaNames[i];
        Statement(db.get(), attach.constData()).bind(1, files[i + 1]).run();
    }
    const QList<schema::MigrationScript> scripts =
        schema::migrationScripts(QStringLiteral("SQLITE"));
    // One transaction spans all scripts: when one fails, the earlier ones are rolled back and the
    // exception ends createDatabase before the main file exists.
    runInTransaction(db.get(), [&] {
        for (const schema::MigrationScript& script : scripts)
            execScript(db.get(), script.sql);
    });
    return scripts;
}

// Called inside the catalogue's transaction, so the records appear together with the marker or not
// at all.
void recordMigrations(sqlite3* db, const QList<schema::MigrationScript>& scripts) {
    const QString driver = QStringLiteral("SQLITE");
    execScript(db, schema::recordTableSql(driver));
    const QByteArray insert = schema::recordInsertSql(driver).toUtf8();
    for (const schema::MigrationScript& script : scripts)
        Statement(db, insert.constData())
            .bind(1, sqlite3_int64(script.version))
            .bind(2, script.name)
            .run();
}

struct SetupRegistration {
    SetupRegistration() { registerConnectionSetup(); }
};
// Exists for its constructor alone, which registers the setup during static initialisation;
// nothing reads the object.
[[maybe_unused]] const SetupRegistration registration;

} // namespace

void moveDatabase(const QString& fromFolder, const QString& toFolder) {
    const QStringList from = databaseFiles(QDir(fromFolder));
    // Checked before the target is touched: with a wrong source folder, the target's database
    // would otherwise be deleted for nothing.
    if (!isKavroFile(from.front()))
        throw dbe::DbError(QStringLiteral("%1 não é um banco de dados Kavro.").arg(fromFolder));
    makeDatabaseFolder(toFolder);
    const QStringList to = databaseFiles(QDir(toFolder));
    if (QFileInfo::exists(to.front()) && !isKavroFile(to.front()))
        throw dbe::DbError(
            QStringLiteral("%1 não é um banco de dados Kavro; nada foi apagado.").arg(to.front()));
    // QFile::rename does not overwrite, so the target names must be free first.
    removeDatabaseFiles(to);
    // The catalogue moves last: until it is in place the target is no database at all.
    for (qsizetype i = from.size() - 1; i >= 0; --i) {
        if (!QFile::rename(from[i], to[i]))
            throw dbe::DbError(
                QStringLiteral("Não foi possível mover %1 para %2").arg(from[i], to[i]));
    }
}

QString mainFile(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(mainFileName));
}

dbe::ParamList connectionParams(const QString& folder, const QString& userName) {
    dbe::ParamList params;
    params.append(QStringLiteral("DATABASE"), mainFile(folder));
    if (!userName.isEmpty())
        params.append(QStringLiteral("USER NAME"), userName);
    return params;
}

bool isKavroDatabase(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    // Preparing reads the schema, so a file that is no database fails here; opening alone does not
    // read it.
    if (sqlite3_prepare_v2(db,
                           "SELECT 1 FROM main.sqlite_master"
                           " WHERE type = 'table' AND name = 'kavro_catalogo'",
                           -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return false; // not a database at all, or unreadable: not ours either
    }
    const dbe::sqlite::StatementPtr stmt(raw);
    return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

void registerConnectionSetup() {
    dbe::SqliteDriver::addConnectionSetup(QStringLiteral("kavro"), setUpKavroConnection);
}

void createDatabase(const QString& folderPath, const CreateOptions& options) {
    // Refused before anything on disk changes.
    if (options.rolePassword.isEmpty())
        throw dbe::DbError(QStringLiteral("A senha do papel %1 não foi informada.")
                               .arg(QString::fromLatin1(applicationRole)));
    makeDatabaseFolder(folderPath);
    const QDir folder(folderPath);
    const QStringList files = databaseFiles(folder);

    bool anyExists = false;
    // One file is enough: a lone schema file left by an interrupted run also needs
    // options.replace.
    for (const QString& file : files)
        anyExists = anyExists || QFileInfo::exists(file);
    if (anyExists) {
        if (!options.replace)
            throw dbe::DbError(
                QStringLiteral("A pasta %1 já contém um banco de dados Kavro.").arg(folderPath));
        // A missing main file passes, so that schema files left without one can be replaced.
        if (QFileInfo::exists(files.front()) && !isKavroFile(files.front()))
            throw dbe::DbError(QStringLiteral("%1 não é um banco de dados Kavro; nada foi apagado.")
                                   .arg(files.front()));
        removeDatabaseFiles(files);
    }

    const int createFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    for (int i = 0; i < int(std::size(schemaNames)); ++i) {
        createPrivateFile(files[i + 1]);
        // The connection is closed at the end of each turn, before applyMigrations attaches the
        // same file.
        const auto db = openFile(files[i + 1], createFlags);
        const QString ddl = ddlScript(QString::fromLatin1(schemaNames[i]));
        runInTransaction(db.get(), [&] { execScript(db.get(), ddl); });
    }

    // The main file does not exist yet, so the list of applied scripts is held here until
    // recordMigrations can store it.
    const QList<schema::MigrationScript> migrations = applyMigrations(files);

    // The catalogue goes last and in one transaction: its marker makes the folder a database.
    createPrivateFile(files.front());
    const auto db = openFile(files.front(), createFlags);
    // Derived before BEGIN, so that the many hash rounds do not run inside the open transaction.
    const PasswordDigest digest = digestPassword(options.rolePassword);
    runInTransaction(db.get(), [&] {
        execScript(db.get(), ddlScript(QStringLiteral("catalogo")));
        Statement(db.get(), "INSERT INTO papel_aplicacao (nome, sal, iteracoes, hash_senha)"
                            " VALUES (?1, ?2, ?3, ?4)")
            .bind(1, QString::fromLatin1(applicationRole))
            .bindBlob(2, digest.salt)
            .bind(3, sqlite3_int64(digest.iterations))
            .bindBlob(4, digest.hash)
            .run();
        Statement(db.get(), "INSERT INTO kavro_catalogo (chave, valor) VALUES"
                            " ('versao', ?1), ('criado_em', ?2)")
            .bind(1, QString::fromLatin1(schemaVersion))
            .bind(2, QDateTime::currentDateTime().toString(Qt::ISODate))
            .run();
        recordMigrations(db.get(), migrations);
    });
}

} // namespace kavro::sqlite_server
