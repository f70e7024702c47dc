/*
 * Lets the tests write to the database as another program would, in a session of its own.
 * outsideWriter() asks the owner's connection where the database is, then returns a raw sqlite3
 * handle on that file or a PostgreSQL connection under a separate login. postgresLogin() makes
 * that login and also serves tests that need only its connection parameters.
 */
#include "SummaryWriters.h"

#include "CashFlowFixture.h"
#include "Scalar.h"

#include <dbe/DbError.h>
#include <dbe/sqlite/SqliteHandles.h>
#include <sqlite3.h>

namespace kavro::test {
namespace {

class SqliteWriter : public OutsideWriter {
public:
    explicit SqliteWriter(const QString& file) {
        sqlite3* raw = nullptr;
        // Without the create flag a wrong path is an error, not a new empty database.
        const int rc =
            sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // Taken over before rc is looked at, since SQLite usually hands out a handle to be closed
        // even when opening fails.
        db_.reset(raw);
        if (rc != SQLITE_OK)
            throw dbe::DbError(QStringLiteral("open %1 failed").arg(file));
        // Waits up to five seconds for another connection's lock instead of failing at once.
        sqlite3_busy_timeout(db_.get(), 5000);
    }
    void execute(const QString& sql) override {
        QString plain = sql;
        // Opened directly, the file is the main database and has no kavro_fin schema:
        // kavro_fin.cheque_pre becomes cheque_pre.
        plain.replace(QLatin1String("kavro_fin."), QString());
        char* error = nullptr;
        // Runs all statements of the text in turn and stops at the first that fails.
        if (sqlite3_exec(db_.get(), plain.toUtf8().constData(), nullptr, nullptr, &error) !=
            SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : "?");
            sqlite3_free(error);
            throw dbe::DbError(message);
        }
    }

private:
    dbe::sqlite::ConnectionPtr db_;
};

class PostgresWriter : public OutsideWriter {
public:
    explicit PostgresWriter(const dbe::ParamList& params)
        : connection_(QStringLiteral("POSTGRES"), params) {}
    void execute(const QString& sql) override { connection_.execute(sql); }

private:
    dbe::HostConnection connection_;
};

} // namespace

dbe::ParamList postgresLogin(CashFlowDatabase& database, const QString& login,
                             const QString& grants) {
    const auto owner = database.ownerConnection();
    // Roles belong to the whole server, so one may remain from another database or be created by a
    // parallel run between the test and the CREATE; the handler accepts that.
    owner->execute(QStringLiteral("DO $$ BEGIN"
                                  " IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1')"
                                  " THEN CREATE ROLE %1 LOGIN; END IF;"
                                  " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;"
                                  " END $$")
                       .arg(login));
    if (!grants.isEmpty())
        owner->execute(grants);
    const QString name = scalar(*owner, QStringLiteral("SELECT current_database()")).toString();
    return dbe::ParamList(
        {QStringLiteral("CONNINFO=%1 dbname=%2 user=%3").arg(*postgresConninfo(), name, login)});
}

std::unique_ptr<OutsideWriter> outsideWriter(TestDriver driver, CashFlowDatabase& database) {
    if (driver == TestDriver::Sqlite) {
        const auto owner = database.ownerConnection();
        const QString file = scalar(*owner, QStringLiteral("SELECT file FROM pragma_database_list"
                                                           " WHERE name = 'kavro_fin'"))
                                 .toString();
        return std::make_unique<SqliteWriter>(file);
    }
    const QString tables = QStringLiteral(
        "kavro_fin.movimento_bancario, kavro_fin.pagamento_titulo, kavro_fin.recebimento_titulo,"
        " kavro_fin.movimento_cheque_pre, kavro_fin.titulo_pagar, kavro_fin.custo_titulo_pagar,"
        " kavro_fin.titulo_receber, kavro_fin.cheque_pre, kavro_fin.historico_bancario,"
        " kavro_fin.conta_corrente, kavro_fin.especie_movimento");
    const QString login = QStringLiteral("kavro_escritor_externo");
    return std::make_unique<PostgresWriter>(
        postgresLogin(database, login,
                      QStringLiteral("GRANT USAGE ON SCHEMA kavro_fin TO %1;"
                                     " GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE ON %2 TO %1")
                          .arg(login, tables)));
}

} // namespace kavro::test
