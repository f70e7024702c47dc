#pragma once

#include <QByteArray>
#include <QStringList>
#include <RowSink.h>
#include <dbe/ParamList.h>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace kavro::postgres_server {

// Writes generated rows into PostgreSQL through the COPY protocol of a connection of its own,
// all in one transaction: nothing is kept unless finish() commits.
//
// Rows are kept as COPY text per table, in buffers reused from batch to batch, and sent table by
// table once about `batchRows` rows are waiting, in the order in which the tables first received
// rows: the generator writes every row after the rows it refers to, so that order loads parents
// before children. The per-row daily-balance trigger of the bank movements is switched off for
// the load (inside the transaction) and the daily balances are computed in one statement at the
// end, with the same figures the trigger gives.
class PostgresCopySink : public demo::RowSink {
public:
    // `params` as the engine's PostgreSQL driver takes them (CONNINFO, HOST, PORT, DATABASE,
    // USER NAME, PASSWORD). Throws dbe::DbError when the server cannot be reached.
    explicit PostgresCopySink(const dbe::ParamList& params, int batchRows = 100000);
    ~PostgresCopySink() override;

    void insert(const demo::TableDef& table, const std::vector<QVariant>& values) override;
    void checkpoint() override;
    void finish() override;

private:
    struct ConnectionCloser {
        void operator()(PGconn* c) const { PQfinish(c); }
    };
    struct Buffer {
        QString table;
        QByteArray copyStatement;
        QByteArray rows; // COPY text, one line per row
    };

    Buffer& bufferFor(const demo::TableDef& table);
    void flush();
    void execute(const char* sql);
    [[noreturn]] void fail(const QString& what);

    std::unique_ptr<PGconn, ConnectionCloser> connection_;
    int batchRows_;
    int rowsWaiting_ = 0;
    bool finished_ = false;
    std::vector<Buffer> buffers_; // in the order the tables first received rows
};

} // namespace kavro::postgres_server
