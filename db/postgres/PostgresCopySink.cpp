#include "PostgresCopySink.h"

#include <QDate>
#include <QDateTime>
#include <cstdio>
#include <dbe/DbError.h>

namespace kavro::postgres_server {
namespace {

struct ResultCloser {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultCloser>;

// libpq's keywords in its order of processing, a later one overriding an earlier one, as the
// engine's driver reads the same parameters.
PGconn* connectWith(const dbe::ParamList& params) {
    const auto param = [&](const char* name) {
        return params.valueOr(QString::fromLatin1(name), QString()).trimmed().toUtf8();
    };
    std::vector<std::pair<const char*, QByteArray>> entries{
        {"application_name", QByteArrayLiteral("kavro-demo-data")}};
    const QByteArray conninfo = param("CONNINFO");
    QByteArray host = param("HOST");
    if (host.isEmpty())
        host = param("SERVER NAME");
    const std::pair<const char*, QByteArray> given[] = {
        {"dbname", conninfo},
        {"host", host},
        {"port", param("PORT")},
        {"dbname", param("DATABASE")},
        {"user", param("USER NAME")},
        {"password", params.valueOr(QStringLiteral("PASSWORD"), QString()).toUtf8()},
        {"client_encoding", QByteArrayLiteral("UTF8")}};
    for (const auto& entry : given)
        if (!entry.second.isEmpty())
            entries.push_back(entry);
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : entries) {
        keywords.push_back(keyword);
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    return PQconnectdbParams(keywords.data(), values.data(), conninfo.isEmpty() ? 0 : 1);
}

// One value in COPY's text format: \N for Null, backslash escapes in texts, bytea as \\x hex.
void appendValue(QByteArray& out, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        out += "\\N";
        return;
    case QMetaType::Bool:
        out += value.toBool() ? '1' : '0';
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        out += QByteArray::number(value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        out += QByteArray::number(value.toULongLong());
        return;
    case QMetaType::Float:
    case QMetaType::Double: {
        // The columns are numeric; a bound double reaches them through the server's cast from
        // double precision, which keeps 15 significant digits. The same digits here.
        char text[40];
        const int length = std::snprintf(text, sizeof text, "%.15g", value.toDouble());
        out.append(text, length);
        return;
    }
    case QMetaType::QDate:
        out += value.toDate().toString(u"yyyy-MM-dd").toLatin1();
        return;
    case QMetaType::QDateTime:
        out += value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz").toLatin1();
        return;
    case QMetaType::QByteArray:
        out += "\\\\x";
        out += value.toByteArray().toHex();
        return;
    default:
        break;
    }
    const QByteArray text = value.toString().toUtf8();
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

PostgresCopySink::PostgresCopySink(const dbe::ParamList& params, int batchRows)
    : connection_(connectWith(params))
    , batchRows_(batchRows) {
    if (!connection_)
        throw std::bad_alloc();
    if (PQstatus(connection_.get()) != CONNECTION_OK)
        fail(QStringLiteral("PostgreSQL connection failed"));
    execute("BEGIN");
    // The daily balances are computed once at the end (see finish()).
    execute("ALTER TABLE kavro_fin.movimento_bancario"
            " DISABLE TRIGGER movimento_bancario_saldo_insere");
}

// Without finish() the transaction goes with the connection: nothing of the load is kept.
PostgresCopySink::~PostgresCopySink() = default;

PostgresCopySink::Buffer& PostgresCopySink::bufferFor(const demo::TableDef& table) {
    for (Buffer& b : buffers_)
        if (b.table == table.name)
            return b;
    // Table and column names are the generator's own constants, never outside input.
    Buffer b{table.name,
             QStringLiteral("COPY %1 (%2) FROM STDIN")
                 .arg(table.name, table.columns.join(QStringLiteral(", ")))
                 .toUtf8(),
             {}};
    b.rows.reserve(1 << 20);
    buffers_.push_back(std::move(b));
    return buffers_.back();
}

void PostgresCopySink::insert(const demo::TableDef& table, const std::vector<QVariant>& values) {
    QByteArray& rows = bufferFor(table).rows;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            rows += '\t';
        appendValue(rows, values[i]);
    }
    rows += '\n';
    ++rowsWaiting_;
}

void PostgresCopySink::checkpoint() {
    if (rowsWaiting_ >= batchRows_)
        flush();
}

void PostgresCopySink::flush() {
    PGconn* c = connection_.get();
    for (Buffer& b : buffers_) {
        if (b.rows.isEmpty())
            continue;
        Result started(PQexec(c, b.copyStatement.constData()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            fail(QStringLiteral("COPY %1").arg(b.table));
        if (PQputCopyData(c, b.rows.constData(), int(b.rows.size())) != 1 ||
            PQputCopyEnd(c, nullptr) != 1)
            fail(QStringLiteral("COPY %1").arg(b.table));
        for (Result r(PQgetResult(c)); r; r.reset(PQgetResult(c))) {
            if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
                fail(QStringLiteral("COPY %1").arg(b.table));
        }
        b.rows.clear(); // keeps its capacity for the next batch
    }
    rowsWaiting_ = 0;
}

void PostgresCopySink::finish() {
    if (finished_)
        return;
    flush();
    // The net movement of each account on each day it moved, in cents, one row per day.
    execute("INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, movimento)\n"
            "SELECT m.sequencial_conta_corrente, m.data::date,\n"
            "       round(sum(CASE e.tipo WHEN 'C' THEN m.valor ELSE -m.valor END), 2)\n"
            "  FROM kavro_fin.movimento_bancario m\n"
            "  JOIN kavro_fin.especie_movimento e\n"
            "    ON e.codigo_especie_movimento = m.codigo_especie_movimento\n"
            " GROUP BY 1, 2");
    // The transfers' deferred checks run now, so the table has no pending trigger events.
    execute("SET CONSTRAINTS ALL IMMEDIATE");
    execute("ALTER TABLE kavro_fin.movimento_bancario"
            " ENABLE TRIGGER movimento_bancario_saldo_insere");
    execute("COMMIT");
    finished_ = true;
}

void PostgresCopySink::execute(const char* sql) {
    const Result r(PQexec(connection_.get(), sql));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        fail(QString::fromUtf8(sql).section(QLatin1Char('\n'), 0, 0));
}

void PostgresCopySink::fail(const QString& what) {
    throw dbe::DbError(QStringLiteral("%1: %2").arg(
        what, QString::fromUtf8(PQerrorMessage(connection_.get())).trimmed()));
}

} // namespace kavro::postgres_server
