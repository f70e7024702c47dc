#pragma once

// Small helpers over the SQLite C API for the server objects' own statements.

#include <QByteArray>
#include <QString>
#include <dbe/sqlite/SqliteHandles.h>
#include <optional>
#include <sqlite3.h>

namespace kavro::sqlite_server {

// Throws dbe::DbError with the connection's message.
[[noreturn]] void failWith(sqlite3* db);

// Runs a text of statements without parameters.
void execScript(sqlite3* db, const QString& sql);

// One prepared statement; bind by 1-based position, then step.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);

    Statement& bind(int index, const QString& text);
    Statement& bindBlob(int index, const QByteArray& blob);
    Statement& bind(int index, sqlite3_int64 value);
    Statement& bindValue(int index, sqlite3_value* value);

    bool step();           // true while a row is there
    void run();            // steps to the end
    void reset() noexcept; // ready to run again, with no argument bound

    sqlite3_int64 columnInt(int column) const;
    double columnDouble(int column) const;
    QString columnText(int column) const;
    QByteArray columnBlob(int column) const;
    bool columnIsNull(int column) const;

private:
    void check(int rc) const;

    sqlite3* db_;
    dbe::sqlite::StatementPtr stmt_;
};

// The text of a date argument ('YYYY-MM-DD', optionally with a time) cut to its day, or nothing
// when the value is not such a date.
std::optional<QByteArray> isoDay(sqlite3_value* value);

} // namespace kavro::sqlite_server
