#include "PostgresDriver.h"

#include "../DbError.h"
#include "PostgresHandles.h"
#include "PostgresValues.h"

#include <QLoggingCategory>
#include <algorithm>
#include <utility>
#include <vector>

namespace dbe {
namespace {

Q_LOGGING_CATEGORY(lcPostgres, "kavro.dbe.postgres", QtInfoMsg)

using postgres::ConnectionPtr;
using postgres::EncodedParam;
using postgres::ResultPtr;

// Server notices (NOTICE, INFO, DEBUG) are chatter that only a debugging session wants; a
// WARNING may point at a real problem.
void forwardNotice(void* /*context*/, const PGresult* notice) {
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    const QByteArray text = QByteArray(PQresultErrorMessage(notice)).trimmed();
    if (severity && qstrcmp(severity, "WARNING") == 0)
        qCWarning(lcPostgres, "%s", text.constData());
    else
        qCDebug(lcPostgres, "%s", text.constData());
}

QString libpqText(const char* text) {
    return QString::fromUtf8(text).trimmed();
}

ResultSet toResultSet(const PGresult* result) {
    const int columns = PQnfields(result);
    std::vector<ColumnInfo> info;
    info.reserve(size_t(columns));
    for (int c = 0; c < columns; ++c)
        info.push_back(
            {QString::fromUtf8(PQfname(result, c)), postgres::fieldTypeOf(PQftype(result, c))});
    ResultSet rows(std::move(info));
    const int count = PQntuples(result);
    for (int r = 0; r < count; ++r) {
        std::vector<QVariant> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, r, c))
                row.emplace_back();
            else
                row.push_back(postgres::decodeValue(PQftype(result, c), PQgetvalue(result, r, c),
                                                    PQgetlength(result, r, c)));
        }
        rows.appendRow(std::move(row));
    }
    return rows;
}

// Rows a command changed; a query's row count is not a change.
int changedRows(const PGresult* result) {
    if (qstrncmp(PQcmdStatus(const_cast<PGresult*>(result)), "SELECT", 6) == 0)
        return 0;
    return QByteArray(PQcmdTuples(const_cast<PGresult*>(result))).toInt();
}

class PostgresConnection : public Connection,
                           public std::enable_shared_from_this<PostgresConnection> {
public:
    explicit PostgresConnection(ConnectionPtr conn)
        : conn_(std::move(conn)) {}

    QString driverName() const override { return QStringLiteral("POSTGRES"); }
    bool isOpen() const override { return conn_ != nullptr; }
    void close() override { conn_.reset(); }
    QString placeholder(int position) const override {
        return QLatin1Char('$') + QString::number(position);
    }

    std::unique_ptr<Statement> prepare(const QString& sql, int parameterCount) override;

    void beginTransaction() override {
        if (PQtransactionStatus(handle()) != PQTRANS_IDLE)
            throw DbError(QStringLiteral("A transaction is already active"));
        runCommand("BEGIN");
    }
    void commit() override {
        requireTransaction();
        // The server answers COMMIT of a transaction in which a statement failed by rolling it
        // back, without an error; that must not pass for a commit.
        if (runCommand("COMMIT") == "ROLLBACK")
            throw DbError(
                QStringLiteral("The transaction was rolled back because a statement in it failed"));
    }
    void rollback() override {
        requireTransaction();
        runCommand("ROLLBACK");
    }

    PGconn* handle() {
        if (!conn_)
            throw DbError(QStringLiteral("The database connection is closed"));
        return conn_.get();
    }

    // Runs a text of statements without parameters through the simple protocol.
    ResultSet runSimple(const QByteArray& sql) {
        PGconn* conn = handle();
        flushDeallocations();
        if (!PQsendQuery(conn, sql.constData()))
            fail(nullptr);
        return collectResults();
    }

    ResultSet runPrepared(const QByteArray& name, const std::vector<EncodedParam>& params) {
        PGconn* conn = handle();
        flushDeallocations();
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        values.reserve(params.size());
        lengths.reserve(params.size());
        formats.reserve(params.size());
        for (const EncodedParam& p : params) {
            values.push_back(p.isNull ? nullptr : p.data.constData());
            lengths.push_back(int(p.data.size()));
            formats.push_back(p.isBinary ? 1 : 0);
        }
        if (!PQsendQueryPrepared(conn, name.constData(), int(params.size()), values.data(),
                                 lengths.data(), formats.data(), 0))
            fail(nullptr);
        return collectResults();
    }

    // Prepares a statement on the server under a new name and returns the name. Untyped
    // arguments take the type the statement gives them; where it gives none ("select :v") they
    // are text. The first attempt may fail inside the caller's transaction, so it runs under a
    // savepoint there.
    QByteArray prepareOnServer(const QByteArray& sql, std::vector<Oid> types) {
        handle();
        flushDeallocations();
        if (std::find(types.begin(), types.end(), postgres::oid::Unknown) == types.end())
            return prepareNamed(sql, types);

        const bool inTransaction = PQtransactionStatus(conn_.get()) == PQTRANS_INTRANS;
        if (inTransaction)
            runCommand("SAVEPOINT kavro_prepare");
        QByteArray name;
        try {
            name = prepareNamed(sql, types);
        } catch (const DbError& e) {
            // Indeterminate datatype; ambiguous parameter.
            const bool untypable =
                e.nativeCode() == packSqlState("42P18") || e.nativeCode() == packSqlState("42P08");
            if (!untypable || !conn_)
                throw;
            if (inTransaction)
                runCommand("ROLLBACK TO SAVEPOINT kavro_prepare");
            std::replace(types.begin(), types.end(), postgres::oid::Unknown, postgres::oid::Text);
            name = prepareNamed(sql, types);
        }
        if (inTransaction)
            runCommand("RELEASE SAVEPOINT kavro_prepare");
        return name;
    }

    // A prepared statement no longer used. It is dropped before the next statement, outside any
    // transaction, since a failure there would abort the caller's transaction.
    void discard(QByteArray name) { unusedStatements_.push_back(std::move(name)); }

private:
    QByteArray prepareNamed(const QByteArray& sql, const std::vector<Oid>& types) {
        const QByteArray name = "kavro_" + QByteArray::number(++statementCount_);
        const ResultPtr result(PQprepare(conn_.get(), name.constData(), sql.constData(),
                                         int(types.size()), types.data()));
        if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            fail(result.get());
        return name;
    }

    void requireTransaction() {
        if (PQtransactionStatus(handle()) == PQTRANS_IDLE)
            throw DbError(QStringLiteral("No transaction is active"));
    }

    QByteArray runCommand(const char* sql) {
        PGconn* conn = handle();
        const ResultPtr result(PQexec(conn, sql));
        if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            fail(result.get());
        return QByteArray(PQcmdStatus(result.get()));
    }

    void flushDeallocations() {
        if (unusedStatements_.empty() || PQtransactionStatus(conn_.get()) != PQTRANS_IDLE)
            return;
        QByteArray sql;
        for (const QByteArray& name : unusedStatements_)
            sql += "DEALLOCATE " + name + ';';
        unusedStatements_.clear();
        const ResultPtr result(PQexec(conn_.get(), sql.constData()));
        if (PQstatus(conn_.get()) == CONNECTION_BAD)
            fail(result.get());
    }

    // Reads every result of the statements sent. The rows of the last statement that returned
    // rows are the result; changed rows add up over the statements.
    ResultSet collectResults() {
        PGconn* conn = conn_.get();
        ResultPtr rows;
        ResultPtr error;
        int changes = 0;
        while (ResultPtr result{PQgetResult(conn)}) {
            switch (PQresultStatus(result.get())) {
            case PGRES_TUPLES_OK:
                changes += changedRows(result.get());
                rows = std::move(result);
                break;
            case PGRES_COMMAND_OK:
                changes += changedRows(result.get());
                break;
            case PGRES_EMPTY_QUERY:
                break;
            case PGRES_COPY_IN:
                PQputCopyEnd(conn, "COPY from the client is not supported");
                break;
            case PGRES_COPY_OUT:
                for (char* buffer = nullptr; PQgetCopyData(conn, &buffer, 0) > 0; buffer = nullptr)
                    PQfreemem(buffer);
                break;
            default:
                if (!error)
                    error = std::move(result);
                break;
            }
        }
        if (error || PQstatus(conn) == CONNECTION_BAD)
            fail(error.get());
        ResultSet out = rows ? toResultSet(rows.get()) : ResultSet();
        out.setRowsAffected(changes);
        return out;
    }

    // Throws the server's message. When the connection is gone the handle is dropped, so that
    // the connection reads as closed and the caller can open a new one.
    [[noreturn]] void fail(const PGresult* result) {
        QString message;
        int code = 0;
        if (result) {
            if (const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
                message = libpqText(primary);
            else
                message = libpqText(PQresultErrorMessage(result));
            if (const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE))
                code = packSqlState(state);
        }
        if (message.isEmpty() && conn_)
            message = libpqText(PQerrorMessage(conn_.get()));
        if (conn_ && PQstatus(conn_.get()) == CONNECTION_BAD) {
            conn_.reset();
            unusedStatements_.clear();
            message =
                QStringLiteral("The connection to the database server was lost: %1").arg(message);
        }
        throw DbError(message, code);
    }

    ConnectionPtr conn_;
    quint64 statementCount_ = 0;
    std::vector<QByteArray> unusedStatements_;
};

// A statement is prepared on the server when it first runs with arguments, for the types of
// those arguments; arguments of other types later prepare it again. Null fits any type.
class PostgresStatement : public Statement {
public:
    PostgresStatement(std::shared_ptr<PostgresConnection> connection, QByteArray sql,
                      int parameterCount)
        : connection_(std::move(connection))
        , sql_(std::move(sql))
        , parameterCount_(parameterCount) {}
    ~PostgresStatement() override {
        if (!name_.isEmpty())
            connection_->discard(std::move(name_));
    }

    ResultSet execute(std::span<const QVariant> arguments) override {
        if (parameterCount_ == 0 && arguments.empty())
            return connection_->runSimple(sql_);

        std::vector<EncodedParam> params;
        params.reserve(arguments.size());
        for (const QVariant& a : arguments)
            params.push_back(postgres::encodeParam(a));

        if (!fits(params)) {
            std::vector<Oid> types;
            types.reserve(params.size());
            for (size_t i = 0; i < params.size(); ++i)
                types.push_back(params[i].isNull && i < types_.size() ? types_[i] : params[i].type);
            if (!name_.isEmpty())
                connection_->discard(std::exchange(name_, QByteArray()));
            name_ = connection_->prepareOnServer(sql_, types);
            types_ = std::move(types);
        }
        return connection_->runPrepared(name_, params);
    }

private:
    bool fits(const std::vector<EncodedParam>& params) const {
        if (name_.isEmpty() || params.size() != types_.size())
            return false;
        for (size_t i = 0; i < params.size(); ++i) {
            if (!params[i].isNull && params[i].type != types_[i])
                return false;
        }
        return true;
    }

    std::shared_ptr<PostgresConnection> connection_;
    QByteArray sql_;
    int parameterCount_;
    QByteArray name_; // of the statement prepared on the server; empty before the first run
    std::vector<Oid> types_;
};

std::unique_ptr<Statement> PostgresConnection::prepare(const QString& sql, int parameterCount) {
    handle();
    return std::make_unique<PostgresStatement>(shared_from_this(), sql.toUtf8(), parameterCount);
}

// Connection keywords in libpq's order of processing: a later keyword overrides an earlier one.
class ConnectionKeywords {
public:
    void add(const char* keyword, const QString& value) {
        if (!value.isEmpty())
            entries_.emplace_back(keyword, value.toUtf8());
    }

    PGconn* connect(bool expandFirstDatabase) const {
        std::vector<const char*> keywords;
        std::vector<const char*> values;
        for (const auto& [keyword, value] : entries_) {
            keywords.push_back(keyword);
            values.push_back(value.constData());
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        return PQconnectdbParams(keywords.data(), values.data(), expandFirstDatabase ? 1 : 0);
    }

private:
    std::vector<std::pair<const char*, QByteArray>> entries_;
};

} // namespace

int packSqlState(const char* sqlState) {
    int code = 0;
    for (int i = 0; i < 5 && sqlState[i]; ++i)
        code += ((sqlState[i] - '0') & 0x3F) << (6 * i);
    return code;
}

std::shared_ptr<Connection> PostgresDriver::connect(const ParamList& params) {
    const auto param = [&](const char* name) {
        return params.valueOr(QString::fromLatin1(name), QString()).trimmed();
    };

    ConnectionKeywords keywords;
    // Defaults that a connection string may override.
    keywords.add("application_name", QStringLiteral("kavro"));
    keywords.add("connect_timeout", QStringLiteral("10"));
    // Only the first dbname is read as a connection string, so DATABASE never is one.
    const QString conninfo = param("CONNINFO");
    keywords.add("dbname", conninfo);
    QString host = param("HOST");
    if (host.isEmpty())
        host = param("SERVER NAME");
    keywords.add("host", host);
    keywords.add("port", param("PORT"));
    keywords.add("dbname", param("DATABASE"));
    keywords.add("user", param("USER NAME"));
    keywords.add("password", params.valueOr(QStringLiteral("PASSWORD"), QString()));
    keywords.add("connect_timeout", param("CONNECT TIMEOUT"));
    // Every text crosses the connection as UTF-8.
    keywords.add("client_encoding", QStringLiteral("UTF8"));

    ConnectionPtr conn(keywords.connect(!conninfo.isEmpty()));
    if (!conn)
        throw std::bad_alloc();
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw DbError(QStringLiteral("PostgreSQL connection failed: %1")
                          .arg(libpqText(PQerrorMessage(conn.get()))));
    PQsetNoticeReceiver(conn.get(), forwardNotice, nullptr);

    // Dates and times are read in the ISO form; the input order of the setting is kept.
    const char* dateStyle = PQparameterStatus(conn.get(), "DateStyle");
    if (!dateStyle || qstrncmp(dateStyle, "ISO", 3) != 0) {
        const ResultPtr result(PQexec(conn.get(), "SET DateStyle TO ISO"));
        if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            throw DbError(QStringLiteral("PostgreSQL connection failed: %1")
                              .arg(libpqText(PQerrorMessage(conn.get()))));
    }
    return std::make_shared<PostgresConnection>(std::move(conn));
}

} // namespace dbe
