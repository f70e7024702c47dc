#include "PostgresDriver.h"

#include "../DbError.h"
#include "../DriverRegistration.h"
#include "../Messages.h"
#include "PostgresHandles.h"
#include "PostgresMessages.h"
#include "PostgresValues.h"
#include "PostgresWait.h"

#include <QLoggingCategory>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace dbe {
namespace {

Q_LOGGING_CATEGORY(lcPostgres, "kavro.dbe.postgres", QtInfoMsg)

using postgres::ConnectionPtr;
using postgres::EncodedParam;
using postgres::ResultPtr;
using postgres::WaitClock;
using postgres::WaitOutcome;
using namespace std::chrono_literals;

// A server that got a cancel request and still has not answered after this is taken for
// stalled (a frozen backend, a silent network): the connection is given up.
constexpr auto kCancelGrace = 3s;
constexpr auto kTimeoutCancelGrace = 2s;
// The server's own statement timeout stops a statement at the limit; the client steps in only
// when the server did not, a little later.
constexpr auto kServerTimeoutMargin = 1s;
// How often a wait looks whether another thread asked for a cancel.
constexpr auto kWaitSlice = 100ms;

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
    PostgresConnection(ConnectionPtr conn, double statementTimeoutSeconds)
        : conn_(std::move(conn))
        , cancel_(PQgetCancel(conn_.get()), PQfreeCancel)
        , statementTimeoutSeconds_(statementTimeoutSeconds) {}

    QString driverName() const override { return QStringLiteral("POSTGRES"); }
    bool isOpen() const override { return conn_ != nullptr; }
    void close() override { drop(); }

    // The cancel request travels on a connection of its own, so it reaches a backend that is
    // busy with this connection's statement; the PGcancel object is safe to use from any thread.
    // The request is sent without holding any lock the statement's thread needs, so a request
    // slow to reach the server never keeps that thread from giving up the connection.
    void cancel() override {
        const std::shared_ptr<PGcancel> target = canceller();
        if (!target)
            return;
        cancelRequested_.store(true);
        qint64 none = 0;
        cancelSince_.compare_exchange_strong(none, WaitClock::now().time_since_epoch().count());
        sendCancel(target.get());
    }
    QString placeholder(int position) const override {
        return QLatin1Char('$') + QString::number(position);
    }

    std::unique_ptr<Statement> prepare(const QString& sql, int parameterCount) override;

    void beginTransaction() override {
        if (PQtransactionStatus(handle()) != PQTRANS_IDLE)
            throw DbError(localized("Já existe uma transação ativa.",
                                    "Ya existe una transacción activa.",
                                    "A transaction is already active."));
        runCommand("BEGIN");
    }
    void commit() override {
        requireTransaction();
        // The server answers COMMIT of a transaction in which a statement failed by rolling it
        // back, without an error; that must not pass for a commit.
        if (runCommand("COMMIT") == "ROLLBACK")
            throw DbError(
                localized("A transação foi desfeita porque um comando dentro dela falhou.",
                          "La transacción fue deshecha porque un comando en ella falló.",
                          "The transaction was rolled back because a statement in it "
                          "failed."));
    }
    void rollback() override {
        requireTransaction();
        runCommand("ROLLBACK");
    }

    PGconn* handle() {
        if (!conn_)
            throw DbError(localized("A conexão com o banco de dados está fechada.",
                                    "La conexión con la base de datos está cerrada.",
                                    "The database connection is closed."));
        return conn_.get();
    }

    // Runs a text of statements without parameters through the simple protocol.
    ResultSet runSimple(const QByteArray& sql) {
        PGconn* conn = handle();
        flushDeallocations();
        startWait();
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
        startWait();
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
        startWait();
        if (!PQsendPrepare(conn_.get(), name.constData(), sql.constData(), int(types.size()),
                           types.data()))
            fail(nullptr);
        const ResultPtr result = lastResult();
        if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            fail(result.get());
        return name;
    }

    void requireTransaction() {
        if (PQtransactionStatus(handle()) == PQTRANS_IDLE)
            throw DbError(localized("Não há transação ativa.", "No hay transacción activa.",
                                    "No transaction is active."));
    }

    void drop() {
        const std::lock_guard lock(cancelMutex_);
        cancel_.reset();
        conn_.reset();
    }

    // The server stops a statement with "query canceled" for a cancel request and for the
    // statement timeout alike; the user is told which.
    QString cancellationMessage(const QString& serverText) const {
        if (cancelRequested_.load() && !clientCancelled_)
            return localized("O comando foi cancelado a pedido do usuário.",
                             "El comando fue cancelado a pedido del usuario.",
                             "The statement was cancelled at the user's request.");
        if (statementTimeoutSeconds_ > 0)
            return localized("O comando foi cancelado: excedeu o tempo limite de %1 s.",
                             "El comando fue cancelado: superó el tiempo límite de %1 s.",
                             "The statement was cancelled: it exceeded the time limit of %1 s.")
                .arg(statementTimeoutSeconds_);
        return localized("O comando foi cancelado pelo servidor de banco de dados: %1",
                         "El comando fue cancelado por el servidor de base de datos: %1",
                         "The statement was cancelled by the database server: %1")
            .arg(serverText);
    }

    QByteArray runCommand(const char* sql) {
        PGconn* conn = handle();
        startWait();
        if (!PQsendQuery(conn, sql))
            fail(nullptr);
        const ResultPtr result = lastResult();
        if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            fail(result.get());
        return QByteArray(PQcmdStatus(result.get()));
    }

    // The results of a command sent, the first error or else the last one; null when the
    // connection failed before any came.
    ResultPtr lastResult() {
        ResultPtr last;
        ResultPtr error;
        while (ResultPtr result = nextResult()) {
            const ExecStatusType status = PQresultStatus(result.get());
            if (status != PGRES_FATAL_ERROR && status != PGRES_BAD_RESPONSE)
                last = std::move(result);
            else if (!error)
                error = std::move(result);
        }
        return error ? std::move(error) : std::move(last);
    }

    // A new exchange with the server begins: its deadlines count from now. Only a cancel asked
    // for while it runs can give up the connection; one that came while nothing ran may still
    // stop it (cancelRequested_ says so) but never closes it.
    void startWait() {
        waitStart_ = WaitClock::now();
        clientCancelled_ = false;
        cancelSince_.store(0);
    }

    // The next result of the statement sent, read without ever waiting longer than the limits
    // allow: past the statement timeout the client sends a cancel itself, and a server that
    // leaves a cancel unanswered for a few seconds loses the connection.
    ResultPtr nextResult() {
        PGconn* conn = conn_.get();
        for (;;) {
            const WaitClock::time_point now = WaitClock::now();
            WaitClock::time_point deadline = now + kWaitSlice;
            if (statementTimeoutSeconds_ > 0 && !clientCancelled_)
                deadline =
                    std::min(deadline, waitStart_ + timeoutDuration() + kServerTimeoutMargin);
            if (const qint64 since = cancelSince_.load())
                deadline = std::min(deadline, WaitClock::time_point(WaitClock::duration(since)) +
                                                  cancelGrace());
            switch (postgres::waitForResult(conn, deadline)) {
            case WaitOutcome::Ready:
                return ResultPtr(PQgetResult(conn));
            case WaitOutcome::Broken:
                fail(nullptr);
            case WaitOutcome::Deadline:
                onDeadline();
                break;
            }
        }
    }

    void onDeadline() {
        const WaitClock::time_point now = WaitClock::now();
        const qint64 since = cancelSince_.load();
        if (since != 0 && now >= WaitClock::time_point(WaitClock::duration(since)) + cancelGrace())
            abandon();
        if (statementTimeoutSeconds_ > 0 && !clientCancelled_ &&
            now >= waitStart_ + timeoutDuration() + kServerTimeoutMargin) {
            clientCancelled_ = true;
            qint64 none = 0;
            cancelSince_.compare_exchange_strong(none, now.time_since_epoch().count());
            // On its own thread: over a silent network the request itself may wait for as long
            // as the operating system lets it, and this wait has a bound to keep.
            if (std::shared_ptr<PGcancel> target = canceller())
                std::thread([target = std::move(target)] { sendCancel(target.get()); }).detach();
        }
    }

    WaitClock::duration timeoutDuration() const {
        return std::chrono::duration_cast<WaitClock::duration>(
            std::chrono::duration<double>(statementTimeoutSeconds_));
    }

    // The server did not answer a cancel: the connection is closed, which frees the caller;
    // the server ends the backend once it notices.
    [[noreturn]] void abandon() {
        const bool byUser = cancelRequested_.load() && !clientCancelled_;
        drop();
        unusedStatements_.clear();
        forgetCancel();
        const qint64 graceSeconds = std::chrono::seconds(kCancelGrace).count();
        if (byUser)
            throw DbError(
                localized("O servidor de banco de dados não atendeu ao pedido de cancelamento em "
                          "%1 s; a conexão foi encerrada.",
                          "El servidor de base de datos no atendió el pedido de cancelación en "
                          "%1 s; la conexión fue cerrada.",
                          "The database server did not act on the cancel request within %1 s; "
                          "the connection was closed.")
                    .arg(graceSeconds),
                packSqlState("57014"));
        throw DbError(localized("O servidor de banco de dados não respondeu dentro do tempo "
                                "limite de %1 s; a conexão foi encerrada.",
                                "El servidor de base de datos no respondió dentro del tiempo "
                                "límite de %1 s; la conexión fue cerrada.",
                                "The database server did not answer within the time limit of "
                                "%1 s; the connection was closed.")
                          .arg(statementTimeoutSeconds_),
                      packSqlState("57014"));
    }

    std::shared_ptr<PGcancel> canceller() {
        const std::lock_guard lock(cancelMutex_);
        return cancel_;
    }

    static void sendCancel(PGcancel* target) {
        char error[256] = {};
        if (!PQcancel(target, error, int(sizeof error)))
            qCWarning(lcPostgres, "cancel request failed: %s", error);
    }

    // How long a cancel may stay unanswered: the user's waits a little longer than the one the
    // client sent for its time limit, which already came after the server's own.
    WaitClock::duration cancelGrace() const {
        return cancelRequested_.load() && !clientCancelled_ ? kCancelGrace : kTimeoutCancelGrace;
    }

    void forgetCancel() {
        cancelRequested_.store(false);
        cancelSince_.store(0);
    }

    void flushDeallocations() {
        if (unusedStatements_.empty() || PQtransactionStatus(conn_.get()) != PQTRANS_IDLE)
            return;
        QByteArray sql;
        for (const QByteArray& name : unusedStatements_)
            sql += "DEALLOCATE " + name + ';';
        unusedStatements_.clear();
        startWait();
        if (!PQsendQuery(conn_.get(), sql.constData()))
            fail(nullptr);
        const ResultPtr result = lastResult();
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
        while (ResultPtr result = nextResult()) {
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
        // A cancel request that came after the statement ended finds the backend idle and
        // stops nothing.
        forgetCancel();
        ResultSet out = rows ? toResultSet(rows.get()) : ResultSet();
        out.setRowsAffected(changes);
        return out;
    }

    // Throws the server's message. When the connection is gone the handle is dropped, so that
    // the connection reads as closed and the caller can open a new one.
    [[noreturn]] void fail(const PGresult* result) {
        QString message;
        int code = 0;
        const char* state = nullptr;
        if (result) {
            if (const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
                message = libpqText(primary);
            else
                message = libpqText(PQresultErrorMessage(result));
            state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            if (state)
                code = packSqlState(state);
        }
        if (message.isEmpty() && conn_)
            message = libpqText(PQerrorMessage(conn_.get()));
        if (conn_ && PQstatus(conn_.get()) == CONNECTION_BAD) {
            drop();
            unusedStatements_.clear();
            message = localized("A conexão com o servidor de banco de dados foi perdida: %1",
                                "Se perdió la conexión con el servidor de base de datos: %1",
                                "The connection to the database server was lost: %1")
                          .arg(message);
        } else if (code == packSqlState("57014")) {
            message = cancellationMessage(message);
        } else if (state) {
            message = postgres::serverErrorMessage(
                state, PQresultErrorField(result, PG_DIAG_SOURCE_FUNCTION), message);
        }
        // A request sent just before the statement began may still stop it, so the request is
        // forgotten only once a statement has ended.
        forgetCancel();
        throw DbError(message, code);
    }

    ConnectionPtr conn_;
    std::shared_ptr<PGcancel> cancel_; // shared with cancel requests still on their way
    std::mutex cancelMutex_; // cancel() from another thread must not meet a closing handle
    std::atomic<bool> cancelRequested_{false};
    // When the first cancel of the running statement was asked for (steady clock ticks), 0 for
    // none: the grace counts from there.
    std::atomic<qint64> cancelSince_{0};
    WaitClock::time_point waitStart_;
    bool clientCancelled_ = false; // this statement's client-side timeout sent its cancel
    double statementTimeoutSeconds_ = 0;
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

// Connects with keywords in libpq's order of processing: a later keyword overrides an earlier
// one. Only the first dbname is read as a connection string.
PGconn* connectWith(const ConnectionKeywordList& entries, bool expandFirstDatabase) {
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : entries) {
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectdbParams(keywords.data(), values.data(), expandFirstDatabase ? 1 : 0);
}

bool isFalse(const QString& text) {
    return text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 ||
           text == QLatin1String("0");
}

// STATEMENT TIMEOUT in seconds; 0 (none) when missing or not a positive number.
double statementTimeoutOf(const ParamList& params) {
    bool ok = false;
    const double seconds =
        params.valueOr(QStringLiteral("STATEMENT TIMEOUT"), QString()).trimmed().toDouble(&ok);
    return ok && seconds > 0 ? seconds : 0;
}

QString connectionFailure(PGconn* conn, const QString& whenSilent = QString()) {
    const QString detail = libpqText(PQerrorMessage(conn));
    return localized("Falha na conexão com o servidor PostgreSQL: %1",
                     "Error en la conexión con el servidor PostgreSQL: %1",
                     "PostgreSQL connection failed: %1")
        .arg(detail.isEmpty() ? whenSilent : detail);
}

// A setting right after connecting; a server that stalls here fails the connection instead of
// holding it.
void runSetting(PGconn* conn, const QByteArray& sql) {
    constexpr auto kSettingLimit = 30s;
    if (!PQsendQuery(conn, sql.constData()))
        throw DbError(connectionFailure(conn));
    ResultPtr last;
    for (;;) {
        if (postgres::waitForResult(conn, WaitClock::now() + kSettingLimit) != WaitOutcome::Ready)
            throw DbError(connectionFailure(conn, localized("o servidor não respondeu.",
                                                            "el servidor no respondió.",
                                                            "the server did not answer.")));
        ResultPtr result(PQgetResult(conn));
        if (!result)
            break;
        last = std::move(result);
    }
    if (!last || PQresultStatus(last.get()) != PGRES_COMMAND_OK)
        throw DbError(connectionFailure(conn));
}

} // namespace

int packSqlState(const char* sqlState) {
    int code = 0;
    for (int i = 0; i < 5 && sqlState[i]; ++i)
        code += ((sqlState[i] - '0') & 0x3F) << (6 * i);
    return code;
}

ConnectionKeywordList postgresConnectionKeywords(const ParamList& params) {
    const auto param = [&](const char* name) {
        return params.valueOr(QString::fromLatin1(name), QString()).trimmed();
    };
    ConnectionKeywordList entries;
    const auto add = [&](const char* keyword, const QString& value) {
        if (!value.isEmpty())
            entries.emplace_back(keyword, value.toUtf8());
    };

    // Defaults that a connection string may override.
    add("application_name", QStringLiteral("kavro"));
    add("connect_timeout", QStringLiteral("10"));
    // A server that stops answering is noticed within about a minute and a half instead of
    // hanging the run until the operating system gives up hours later: keepalive probes find a
    // silent peer, the user timeout a peer that no longer acknowledges what was sent.
    add("keepalives", QStringLiteral("1"));
    add("keepalives_idle", QStringLiteral("30"));
    add("keepalives_interval", QStringLiteral("10"));
    add("keepalives_count", QStringLiteral("6"));
    add("tcp_user_timeout", QStringLiteral("90000"));
    // Only the first dbname is read as a connection string, so DATABASE never is one.
    const QString conninfo = param("CONNINFO");
    add("dbname", conninfo);
    QString host = param("HOST");
    if (host.isEmpty())
        host = param("SERVER NAME");
    add("host", host);
    add("port", param("PORT"));
    add("dbname", param("DATABASE"));
    add("user", param("USER NAME"));
    add("password", params.valueOr(QStringLiteral("PASSWORD"), QString()));
    add("connect_timeout", param("CONNECT TIMEOUT"));
    if (isFalse(param("KEEPALIVES"))) {
        add("keepalives", QStringLiteral("0"));
        add("tcp_user_timeout", QStringLiteral("0"));
    }
    add("keepalives_idle", param("KEEPALIVES IDLE"));
    // Every text crosses the connection as UTF-8.
    add("client_encoding", QStringLiteral("UTF8"));
    return entries;
}

std::shared_ptr<Connection> PostgresDriver::connect(const ParamList& params) {
    const bool hasConninfo =
        !params.valueOr(QStringLiteral("CONNINFO"), QString()).trimmed().isEmpty();
    ConnectionPtr conn(connectWith(postgresConnectionKeywords(params), hasConninfo));
    if (!conn)
        throw std::bad_alloc();
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw DbError(connectionFailure(conn.get()));
    PQsetNoticeReceiver(conn.get(), forwardNotice, nullptr);

    // Dates and times are read in the ISO form; the input order of the setting is kept.
    const char* dateStyle = PQparameterStatus(conn.get(), "DateStyle");
    if (!dateStyle || qstrncmp(dateStyle, "ISO", 3) != 0)
        runSetting(conn.get(), "SET DateStyle TO ISO");
    const double timeout = statementTimeoutOf(params);
    if (timeout > 0)
        runSetting(conn.get(), "SET statement_timeout TO " +
                                   QByteArray::number(qint64(timeout * 1000.0 + 0.5)));
    return std::make_shared<PostgresConnection>(std::move(conn), timeout);
}

namespace {
const DriverRegistration<PostgresDriver> registration;
} // namespace

} // namespace dbe
