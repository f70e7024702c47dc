/*
 * Opens SQLite databases and runs statements on them. connect() checks the parameters, opens the
 * file, sets the rules of the connection, proves that the file can be read, runs the registered
 * set-ups and gives the handle to a SqliteConnection. Its prepare() cuts a text into compiled
 * parts for a SqliteStatement, whose execute() binds the arguments to each part, steps it and
 * collects the rows. A statement shares ownership of its connection, and calls startStatement() on
 * it before running so that the deadline and the timeout mark belong to the current run.
 */
#include "SqliteDriver.h"

#include "../DbError.h"
#include "../DriverRegistration.h"
#include "../Field.h"
#include "../Messages.h"
#include "../ParamKind.h"
#include "SqliteHandles.h"
#include "SqliteMessages.h"
#include "SqliteTextFunctions.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

namespace dbe {
namespace {

using sqlite::ConnectionPtr;
using sqlite::StatementPtr;

// With a handle, text and code are those of the connection's latest error, so this must be called
// before another SQLite call on that connection replaces them. `rc` counts only when there is no
// handle.
[[noreturn]] void fail(sqlite3* db, int rc) {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    // The engine's own text stays in every message, so that the server's error translation still
    // recognises it. A refusal of the connection's authorizer and a lock keep their own leads.
    if ((code & 0xFF) == SQLITE_AUTH)
        throw DbError(localized("Permissão negada: o banco de dados recusou o acesso (%1).",
                                "Permiso denegado: la base de datos rechazó el acceso (%1).",
                                "Permission denied: the database refused the access (%1).")
                          .arg(QString::fromUtf8(text)),
                      code);
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, or 0x205,
    // and masking leaves 5, SQLITE_BUSY. The full code still goes into the DbError.
    if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED)
        throw DbError(localized("O banco de dados está ocupado por outro programa; tente novamente "
                                "em instantes (%1).",
                                "La base de datos está ocupada por otro programa; inténtelo de "
                                "nuevo en unos instantes (%1).",
                                "The database is busy with another program; try again in a "
                                "moment (%1).")
                          .arg(QString::fromUtf8(text)),
                      code);
    throw DbError(sqlite::engineErrorMessage(code, QString::fromUtf8(text)), code);
}

FieldType typeFromDeclaration(const char* declared) {
    // SQLite reports no declared type for an expression; execute() settles such a column from its
    // rows.
    if (!declared)
        return FieldType::Unknown;
    const QString t = QString::fromLatin1(declared).toUpper();
    // Compared whole, because DATETIME also contains DATE and belongs to the next test.
    if (t == QLatin1String("DATE"))
        return FieldType::Date;
    if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME")))
        return FieldType::DateTime;
    // Matches INTEGER, BIGINT and the like. As in SQLite's own affinity rules, INT is looked for
    // before CHAR.
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
        t.contains(QLatin1String("CLOB")))
        return FieldType::Text;
    if (t.contains(QLatin1String("BLOB")))
        return FieldType::Blob;
    // Also the end for any name not matched above; readColumn then turns stored integers into
    // doubles.
    return FieldType::Float; // NUMERIC, NUMBER, REAL, DECIMAL, FLOAT, DOUBLE
}

// The type of a computed column, from what its rows hold.
FieldType typeFromValues(const ResultSet& rows, int column) {
    // The type is built up row by row. Integers mixed with doubles widen to Float, any other
    // mixture is Text, and nulls are passed over: 1, null, 2.5 gives Float, while 1, 'a' gives
    // Text. A column without a single value is Text.
    FieldType type = FieldType::Unknown;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant& v = rows.value(r, column);
        FieldType t = FieldType::Unknown;
        switch (v.typeId()) {
        case QMetaType::LongLong:
            t = FieldType::Integer;
            break;
        case QMetaType::Double:
            t = FieldType::Float;
            break;
        case QMetaType::QString:
            t = FieldType::Text;
            break;
        case QMetaType::QByteArray:
            t = FieldType::Blob;
            break;
        default:
            continue;
        }
        // The first value found sets the type, and a double after integers widens it.
        if (type == FieldType::Unknown || (type == FieldType::Integer && t == FieldType::Float))
            type = t;
        else if (type != t && !(type == FieldType::Float && t == FieldType::Integer))
            return FieldType::Text;
    }
    return type == FieldType::Unknown ? FieldType::Text : type;
}

void bind(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value) {
    const auto bindText = [&](const QByteArray& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. The arrays passed in are
        // temporaries that are gone before the statement is stepped.
        return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    };
    int rc = SQLITE_OK;
    switch (paramKindOf(value)) {
    case ParamKind::Null:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case ParamKind::Boolean:
    case ParamKind::Integer:
    case ParamKind::UnsignedInteger:
        // SQLite has no boolean storage, so true and false go in as 1 and 0.
        rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case ParamKind::Real:
        rc = sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case ParamKind::Date:
        // Dates are stored as ISO text, whose alphabetical order is also the order in time.
        rc = bindText(value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8());
        break;
    case ParamKind::DateTime:
        rc = bindText(dateTimeToIsoText(value.toDateTime()).toUtf8());
        break;
    case ParamKind::Bytes: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    case ParamKind::Text:
        rc = bindText(value.toString().toUtf8());
        break;
    }
    if (rc != SQLITE_OK)
        fail(db, rc);
}

// In SQLite the type belongs to each stored value, not to the column. The stored type therefore
// picks the case, and `type` only refines the result.
QVariant readColumn(sqlite3_stmt* stmt, int column, FieldType type) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        // A NUMERIC column stores 10.0 as the integer 10; without this, its rows would mix
        // integers and doubles.
        if (type == FieldType::Float)
            return QVariant(double(sqlite3_column_int64(stmt, column)));
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        // Copied, because SQLite's pointer is good only until the next step or reset.
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default: {
        // The text is fetched before its length, since fetching may convert the value and the
        // length must be that of the converted form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        QString s = QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
        // Dates come back as the text that bind() wrote. Text that does not parse as a date is
        // returned as text.
        if (type == FieldType::Date || type == FieldType::DateTime) {
            const QDateTime dt = parseDateTimeText(s);
            if (dt.isValid()) {
                // A DATE column gives a plain QDate only at midnight; any other time of day is
                // kept by returning a QDateTime.
                if (type == FieldType::Date && dt.time() == QTime(0, 0))
                    return QVariant(dt.date());
                return QVariant(dt);
            }
        }
        return QVariant(std::move(s));
    }
    }
}

class SqliteConnection;

class SqliteStatement : public Statement {
public:
    SqliteStatement(std::shared_ptr<SqliteConnection> connection, std::vector<StatementPtr> parts)
        : connection_(std::move(connection))
        , parts_(std::move(parts)) {}
    // Defined after SqliteConnection, whose methods it calls.
    ResultSet execute(std::span<const QVariant> arguments) override;

private:
    // Declared before parts_ and so destroyed after them: the compiled parts go first, while their
    // connection object still exists.
    std::shared_ptr<SqliteConnection> connection_;
    std::vector<StatementPtr> parts_; // a text may hold several statements, run in turn
};

// Owns the database handle. It must be created through a std::shared_ptr, since prepare() calls
// shared_from_this() to give each statement its share.
class SqliteConnection : public Connection, public std::enable_shared_from_this<SqliteConnection> {
public:
    SqliteConnection(ConnectionPtr db, std::chrono::milliseconds statementTimeout)
        : db_(std::move(db))
        , statementTimeout_(statementTimeout) {
        // SQLite calls the handler about every 1000 instructions of its virtual machine. Without a
        // time limit none is installed.
        if (statementTimeout_.count() > 0)
            sqlite3_progress_handler(db_.get(), 1000, &SqliteConnection::checkDeadline, this);
    }

    QString driverName() const override { return QStringLiteral("SQLITE"); }
    bool isOpen() const override { return db_ != nullptr; }
    // From here on handle() throws, also for statements prepared earlier. A second call finds no
    // handle and does nothing.
    void close() override {
        const std::lock_guard lock(closeMutex_);
        db_.reset();
    }

    // Meant for a thread other than the one running the statement, whose sqlite3_step then returns
    // SQLITE_INTERRUPT. The lock keeps close() from freeing the handle between the test and the
    // interrupt.
    void cancel() override {
        const std::lock_guard lock(closeMutex_);
        if (!db_)
            return;
        cancelRequested_.store(true);
        sqlite3_interrupt(db_.get());
    }

    // Called before each statement runs: a cancel meant for an earlier statement is forgotten and
    // the statement's time limit starts.
    void startStatement() {
        cancelRequested_.store(false);
        // If this stayed set from an earlier run, a later cancel by the user would be reported as
        // a timeout.
        timedOut_ = false;
        // With no limit this is simply the present moment, which does no harm because no handler
        // looks at it.
        deadline_ = std::chrono::steady_clock::now() + statementTimeout_;
    }

    // The message for a statement that SQLite stopped with SQLITE_INTERRUPT.
    QString interruptionMessage() const {
        // SQLite gives the same code for a timeout and for cancel(); only this flag tells them
        // apart. A limit of 1500 ms is shown as 1.5 s.
        if (timedOut_)
            return localized("O comando foi cancelado: excedeu o tempo limite de %1 s.",
                             "El comando fue cancelado: superó el tiempo límite de %1 s.",
                             "The statement was cancelled: it exceeded the time limit of %1 s.")
                .arg(double(statementTimeout_.count()) / 1000.0);
        return localized("O comando foi cancelado a pedido do usuário.",
                         "El comando fue cancelado a pedido del usuario.",
                         "The statement was cancelled at the user's request.");
    }
    QString placeholder(int position) const override {
        // Position 2 gives "?2". The numbers start at 1, like the indexes execute() binds to, and
        // a statement may use one number several times.
        return QLatin1Char('?') + QString::number(position);
    }

    // The way to the handle for prepare(), run() and execute(): a closed connection gives a clear
    // error here instead of a null handle passed on to SQLite.
    sqlite3* handle() const {
        if (!db_)
            throw DbError(localized("A conexão com o banco de dados está fechada.",
                                    "La conexión con la base de datos está cerrada.",
                                    "The database connection is closed."));
        return db_.get();
    }

    // Compiles every part before any of them runs, so an error in the last one keeps the first
    // from running. For the same reason a part cannot use a table that an earlier part of the same
    // text creates.
    std::unique_ptr<Statement> prepare(const QString& sql, int /*parameterCount*/) override {
        sqlite3* db = handle();
        const QByteArray utf8 = sql.toUtf8();
        // `tail` and `next` point into `utf8`, which must therefore outlive the loop.
        const char* tail = utf8.constData();
        const char* end = tail + utf8.size();
        std::vector<StatementPtr> parts;
        while (tail < end) {
            sqlite3_stmt* raw = nullptr;
            const char* next = nullptr;
            // SQLite compiles one statement per call and sets `next` just behind it: "SELECT 1;
            // SELECT 2" takes two rounds and gives two parts. The persistent flag tells SQLite
            // that the statement will be kept and used again.
            const int rc = sqlite3_prepare_v3(db, tail, int(end - tail), SQLITE_PREPARE_PERSISTENT,
                                              &raw, &next);
            StatementPtr stmt(raw);
            if (rc != SQLITE_OK)
                fail(db, rc);
            if (stmt) // null for a text of only blanks or comments
                parts.push_back(std::move(stmt));
            tail = next;
        }
        if (parts.empty())
            throw DbError(localized("Nenhum comando SQL foi informado.",
                                    "No se informó ningún comando SQL.",
                                    "No SQL statement available."));
        return std::make_unique<SqliteStatement>(shared_from_this(), std::move(parts));
    }

    void beginTransaction() override { run("BEGIN"); }
    void commit() override { run("COMMIT"); }
    void rollback() override { run("ROLLBACK"); }

private:
    // For commands without arguments or rows. A COMMIT refused because the database is busy leaves
    // the transaction open, so the caller may try it again.
    void run(const char* sql) {
        sqlite3* db = handle();
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(db, rc);
    }

    // Progress handler: a non-zero answer interrupts the running statement.
    static int checkDeadline(void* self) {
        auto* connection = static_cast<SqliteConnection*>(self);
        if (std::chrono::steady_clock::now() < connection->deadline_)
            return 0;
        // Noted before the interrupt, so that interruptionMessage() can name the time limit as the
        // cause.
        connection->timedOut_ = true;
        return 1;
    }

    ConnectionPtr db_;
    std::mutex closeMutex_; // cancel() from another thread must not meet a closing handle
    std::atomic<bool> cancelRequested_{false};
    std::chrono::milliseconds statementTimeout_;
    std::chrono::steady_clock::time_point deadline_;
    bool timedOut_ = false;
};

// Runs the parts in order with the same arguments and returns the rows of the last part that has
// columns: "INSERT ...; SELECT ..." gives those of the SELECT. When a part fails, the parts before
// it have already run, and only a surrounding transaction can undo them.
ResultSet SqliteStatement::execute(std::span<const QVariant> arguments) {
    sqlite3* db = connection_->handle();
    connection_->startStatement();
    ResultSet result;
    int changes = 0;
    for (const StatementPtr& part : parts_) {
        sqlite3_stmt* stmt = part.get();
        // The parts are used again at each call. sqlite3_reset keeps the old bindings, so they are
        // cleared separately; otherwise a slot left without an argument would silently reuse the
        // previous run's value.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        const int slotCount = sqlite3_bind_parameter_count(stmt);
        // SQLite counts slots from 1 and reports the highest number used, so a part that names
        // only ?3 has three. Slots beyond the arguments stay null, and arguments beyond the slots
        // are not bound to this part.
        for (int i = 1; i <= slotCount && i <= int(arguments.size()); ++i)
            bind(db, stmt, i, arguments[size_t(i - 1)]);

        const int columns = sqlite3_column_count(stmt);
        std::vector<ColumnInfo> info;
        if (columns > 0) {
            info.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c)
                info.push_back({QString::fromUtf8(sqlite3_column_name(stmt, c)),
                                typeFromDeclaration(sqlite3_column_decltype(stmt, c))});
        }
        ResultSet rows(info);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<QVariant> row;
            row.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(readColumn(stmt, c, info[size_t(c)].type));
            rows.appendRow(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            // Ends the failed part before the exception leaves. The reset keeps the step's error
            // on the connection, so fail() can still read it.
            sqlite3_reset(stmt);
            if ((rc & 0xFF) == SQLITE_INTERRUPT)
                throw DbError(connection_->interruptionMessage(), rc);
            fail(db, rc);
        }
        sqlite3_reset(stmt);
        changes += sqlite3_changes(db);
        if (columns > 0) {
            for (int c = 0; c < columns; ++c) {
                // Computed columns such as count(*) get their type only now, when all the rows are
                // there to judge by.
                if (info[size_t(c)].type == FieldType::Unknown)
                    rows.setColumnType(c, typeFromValues(rows, c));
            }
            // Replaces the rows of an earlier part.
            result = std::move(rows);
        }
    }
    result.setRowsAffected(changes);
    return result;
}

// Why a database file could not be opened or read, naming the file.
QString openFailureMessage(const QString& path, int rc, const char* engineText) {
    // Only the primary code matters here, so the extended variants of an I/O error share one
    // message.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return localized("O arquivo de banco de dados '%1' está bloqueado por outro programa; "
                         "tente novamente quando ele o liberar.",
                         "El archivo de base de datos '%1' está bloqueado por otro programa; "
                         "inténtelo de nuevo cuando lo libere.",
                         "The database file '%1' is locked by another program; try again once "
                         "it lets it go.")
            .arg(path);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return localized("O arquivo '%1' não é um banco de dados SQLite ou está danificado.",
                         "El archivo '%1' no es una base de datos SQLite o está dañado.",
                         "The file '%1' is not an SQLite database or is damaged.")
            .arg(path);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
        // Both values go in through one arg() call, so a path that itself contains "%2" is not
        // filled in a second time.
        return localized("Não foi possível ler o arquivo de banco de dados '%1' (%2): verifique se "
                         "ele existe, é um arquivo e se o usuário tem permissão de leitura.",
                         "No fue posible leer el archivo de base de datos '%1' (%2): verifique que "
                         "exista, sea un archivo y que el usuario tenga permiso de lectura.",
                         "Could not read the database file '%1' (%2): check that it exists, is a "
                         "file and that the user may read it.")
            .arg(path, QString::fromUtf8(engineText));
    default:
        return localized("Falha ao abrir o banco de dados '%1': %2",
                         "Error al abrir la base de datos '%1': %2",
                         "Could not open the database '%1': %2")
            .arg(path, QString::fromUtf8(engineText));
    }
}

// Counting the rows of the schema table makes SQLite read the file. Even an empty database answers
// with one row, holding 0, so SQLITE_ROW is the normal outcome; a bad file may already fail while
// the statement is compiled.
void checkReadable(sqlite3* db, const QString& path) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM main.sqlite_master", -1, &raw, nullptr);
    const StatementPtr stmt(raw);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_OK && rc != SQLITE_ROW)
        throw DbError(openFailureMessage(path, rc, sqlite3_errmsg(db)), rc);
}

// STATEMENT TIMEOUT in seconds (fractions allowed); none when missing, zero or not a number.
std::chrono::milliseconds statementTimeout(const ParamList& params) {
    bool ok = false;
    const double seconds =
        params.valueOr(QStringLiteral("STATEMENT TIMEOUT"), QString()).trimmed().toDouble(&ok);
    if (!ok || seconds <= 0)
        return std::chrono::milliseconds(0);
    // "1.5" gives 1500 ms. Fractions of a millisecond are cut off, so 0.0004 becomes 0, which
    // means no limit.
    return std::chrono::milliseconds(qint64(seconds * 1000.0));
}

// TRUE in any letter case or "1"; anything else, a missing parameter included, counts as false.
bool isTrue(const QString& text) {
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
           text == QLatin1String("1");
}

} // namespace

// The list is built at its first use, so code that registers a set-up during static initialization
// finds it ready whatever the order of the source files.
std::vector<SqliteDriver::NamedSetup>& SqliteDriver::setups() {
    static std::vector<NamedSetup> list;
    return list;
}

// A known name gets the new function but keeps its place, and a new name goes to the end.
// connect() thus runs the set-ups in the order in which their names were first added.
void SqliteDriver::addConnectionSetup(const QString& name, ConnectionSetup setup) {
    auto& list = setups();
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const NamedSetup& s) { return s.name == name; });
    if (it != list.end())
        it->setup = std::move(setup);
    else
        list.push_back({name, std::move(setup)});
}

// Connections already open keep what the set-up did to them. An unknown name is ignored.
void SqliteDriver::removeConnectionSetup(const QString& name) {
    std::erase_if(setups(), [&](const NamedSetup& s) { return s.name == name; });
}

std::shared_ptr<Connection> SqliteDriver::connect(const ParamList& params) {
    const QString path = params.valueOr(QStringLiteral("DATABASE"), QString());
    if (path.isEmpty())
        throw DbError(localized("Conexão SQLite: o parâmetro DATABASE não foi informado.",
                                "Conexión SQLite: no se informó el parámetro DATABASE.",
                                "SQLite connection: the parameter DATABASE is missing."));
    const bool create = isTrue(params.valueOr(QStringLiteral("CREATE"), QString()));
    // Tested here so that a mistyped path gets its own message. ":memory:" names no file and is
    // let through.
    if (!create && path != QLatin1String(":memory:") && !QFileInfo::exists(path))
        throw DbError(localized("O arquivo de banco de dados '%1' não existe.",
                                "El archivo de base de datos '%1' no existe.",
                                "Database file '%1' does not exist.")
                          .arg(path),
                      SQLITE_CANTOPEN);

    sqlite3* raw = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so its statements must not run on
    // two threads at once. EXRESCODE makes calls return extended codes, which is why comparisons
    // mask the low byte.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite usually gives a handle even when opening fails, and it must be closed all the same,
    // so it gets its owner before `rc` is tested. Without a handle the message comes from the code
    // alone.
    sqlite::ConnectionPtr db(raw);
    if (rc != SQLITE_OK)
        throw DbError(openFailureMessage(path, rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)),
                      rc);
    bool ok = false;
    // In milliseconds, unlike STATEMENT TIMEOUT. A missing or unreadable value means 5000; zero or
    // less makes a locked database fail at once.
    const int timeout = params.valueOr(QStringLiteral("BUSY TIMEOUT"), QString()).toInt(&ok);
    sqlite3_busy_timeout(db.get(), ok ? timeout : 5000);
    // Double-quoted names are names only, as on the database servers: a misspelt column fails
    // instead of silently becoming a string.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // LIKE compares case-sensitively, as on the database servers the statements are written for.
    sqlite3_exec(db.get(), "PRAGMA foreign_keys = ON; PRAGMA case_sensitive_like = ON", nullptr,
                 nullptr, nullptr);
    // After the pragma, which installs the built-in like() and its case functions again.
    if (const int fc = sqlite::registerUnicodeCaseFunctions(db.get()); fc != SQLITE_OK)
        fail(db.get(), fc);
    // SQLite opens lazily: a locked, unreadable or foreign file shows only at the first read, and
    // must be reported as what it is before the set-ups take it for some other database.
    checkReadable(db.get(), path);

    // The set-ups run on a fully configured connection and see the same parameters. If one throws,
    // `db` still owns the handle and no connection is handed out.
    for (const NamedSetup& s : setups())
        s.setup(db.get(), params);
    return std::make_shared<SqliteConnection>(std::move(db), statementTimeout(params));
}

namespace {
// Its constructor runs when the program or library is loaded; nothing else here refers to the
// object.
const DriverRegistration<SqliteDriver> registration;
} // namespace

} // namespace dbe
