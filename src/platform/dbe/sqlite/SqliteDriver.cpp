#include "SqliteDriver.h"

#include "../DbError.h"
#include "../Field.h"
#include "SqliteHandles.h"

#include <QFileInfo>
#include <algorithm>

namespace dbe {
namespace {

using sqlite::ConnectionPtr;
using sqlite::StatementPtr;

[[noreturn]] void fail(sqlite3* db, int rc) {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw DbError(QString::fromUtf8(text), db ? sqlite3_extended_errcode(db) : rc);
}

FieldType typeFromDeclaration(const char* declared) {
    if (!declared)
        return FieldType::Unknown;
    const QString t = QString::fromLatin1(declared).toUpper();
    if (t == QLatin1String("DATE"))
        return FieldType::Date;
    if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME")))
        return FieldType::DateTime;
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
        t.contains(QLatin1String("CLOB")))
        return FieldType::Text;
    if (t.contains(QLatin1String("BLOB")))
        return FieldType::Blob;
    return FieldType::Float; // NUMERIC, NUMBER, REAL, DECIMAL, FLOAT, DOUBLE
}

// The type of a computed column, from what its rows hold.
FieldType typeFromValues(const ResultSet& rows, int column) {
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
        if (type == FieldType::Unknown || (type == FieldType::Integer && t == FieldType::Float))
            type = t;
        else if (type != t && !(type == FieldType::Float && t == FieldType::Integer))
            return FieldType::Text;
    }
    return type == FieldType::Unknown ? FieldType::Text : type;
}

void bind(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value) {
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray text = value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray text = dateTimeToIsoText(value.toDateTime()).toUtf8();
        rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail(db, rc);
}

QVariant readColumn(sqlite3_stmt* stmt, int column, FieldType type) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        if (type == FieldType::Float)
            return QVariant(double(sqlite3_column_int64(stmt, column)));
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        QString s = QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
        if (type == FieldType::Date || type == FieldType::DateTime) {
            const QDateTime dt = parseDateTimeText(s);
            if (dt.isValid()) {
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
    ResultSet execute(std::span<const QVariant> arguments) override;

private:
    std::shared_ptr<SqliteConnection> connection_;
    std::vector<StatementPtr> parts_; // a text may hold several statements, run in turn
};

class SqliteConnection : public Connection, public std::enable_shared_from_this<SqliteConnection> {
public:
    explicit SqliteConnection(ConnectionPtr db)
        : db_(std::move(db)) {}

    QString driverName() const override { return QStringLiteral("SQLITE"); }
    bool isOpen() const override { return db_ != nullptr; }
    void close() override { db_.reset(); }
    QString placeholder(int position) const override {
        return QLatin1Char('?') + QString::number(position);
    }

    sqlite3* handle() const {
        if (!db_)
            throw DbError(QStringLiteral("The database connection is closed"));
        return db_.get();
    }

    std::unique_ptr<Statement> prepare(const QString& sql, int /*parameterCount*/) override {
        sqlite3* db = handle();
        const QByteArray utf8 = sql.toUtf8();
        const char* tail = utf8.constData();
        const char* end = tail + utf8.size();
        std::vector<StatementPtr> parts;
        while (tail < end) {
            sqlite3_stmt* raw = nullptr;
            const char* next = nullptr;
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
            throw DbError(QStringLiteral("No SQL statement available"));
        return std::make_unique<SqliteStatement>(shared_from_this(), std::move(parts));
    }

    void beginTransaction() override { run("BEGIN"); }
    void commit() override { run("COMMIT"); }
    void rollback() override { run("ROLLBACK"); }

private:
    void run(const char* sql) {
        sqlite3* db = handle();
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(db, rc);
    }

    ConnectionPtr db_;
};

ResultSet SqliteStatement::execute(std::span<const QVariant> arguments) {
    sqlite3* db = connection_->handle();
    ResultSet result;
    int changes = 0;
    for (const StatementPtr& part : parts_) {
        sqlite3_stmt* stmt = part.get();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        const int slotCount = sqlite3_bind_parameter_count(stmt);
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
            sqlite3_reset(stmt);
            fail(db, rc);
        }
        sqlite3_reset(stmt);
        changes += sqlite3_changes(db);
        if (columns > 0) {
            for (int c = 0; c < columns; ++c) {
                if (info[size_t(c)].type == FieldType::Unknown)
                    rows.setColumnType(c, typeFromValues(rows, c));
            }
            result = std::move(rows);
        }
    }
    result.setRowsAffected(changes);
    return result;
}

bool isTrue(const QString& text) {
    return text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
           text == QLatin1String("1");
}

} // namespace

std::vector<SqliteDriver::NamedSetup>& SqliteDriver::setups() {
    static std::vector<NamedSetup> list;
    return list;
}

void SqliteDriver::addConnectionSetup(const QString& name, ConnectionSetup setup) {
    auto& list = setups();
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const NamedSetup& s) { return s.name == name; });
    if (it != list.end())
        it->setup = std::move(setup);
    else
        list.push_back({name, std::move(setup)});
}

void SqliteDriver::removeConnectionSetup(const QString& name) {
    std::erase_if(setups(), [&](const NamedSetup& s) { return s.name == name; });
}

std::shared_ptr<Connection> SqliteDriver::connect(const ParamList& params) {
    const QString path = params.valueOr(QStringLiteral("DATABASE"), QString());
    if (path.isEmpty())
        throw DbError(QStringLiteral("SQLite connection: the parameter DATABASE is missing"));
    const bool create = isTrue(params.valueOr(QStringLiteral("CREATE"), QString()));
    if (!create && path != QLatin1String(":memory:") && !QFileInfo::exists(path))
        throw DbError(
            QStringLiteral("SQLite connection: database file '%1' does not exist").arg(path));

    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    sqlite::ConnectionPtr db(raw);
    if (rc != SQLITE_OK) {
        const QString message =
            QStringLiteral("SQLite connection to '%1': %2")
                .arg(path, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
        throw DbError(message, rc);
    }
    bool ok = false;
    const int timeout = params.valueOr(QStringLiteral("BUSY TIMEOUT"), QString()).toInt(&ok);
    sqlite3_busy_timeout(db.get(), ok ? timeout : 5000);
    // LIKE compares case-sensitively, as on the database servers the statements are written for.
    sqlite3_exec(db.get(), "PRAGMA foreign_keys = ON; PRAGMA case_sensitive_like = ON", nullptr,
                 nullptr, nullptr);

    for (const NamedSetup& s : setups())
        s.setup(db.get(), params);
    return std::make_shared<SqliteConnection>(std::move(db));
}

} // namespace dbe
