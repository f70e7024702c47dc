/*
 * Wraps SQLite statements so that a failing result code becomes a dbe::DbError instead of a value
 * to test. Preparing, binding and stepping pass their codes through one check, and the column
 * readers take their values from the row on which step last returned true. Only the connection's
 * pointer is stored, so the connection has to outlive the statement.
 */
#include "SqliteUtil.h"

#include <QDate>
#include <dbe/DbError.h>
#include <dbe/sqlite/SqliteMessages.h>

namespace kavro::sqlite_server {

void failWith(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db);
    throw dbe::DbError(dbe::sqlite::engineErrorMessage(code, QString::fromUtf8(sqlite3_errmsg(db))),
                       code);
}

void execScript(sqlite3* db, const QString& sql) {
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        failWith(db);
}

Statement::Statement(sqlite3* db, const char* sql)
    : db_(db) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    stmt_.reset(raw);
    check(rc);
}

void Statement::check(int rc) const {
    // ROW and DONE are normal results of a step, not errors.
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        failWith(db_);
}

Statement& Statement::bind(int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because utf8 is destroyed
    // when this method returns.
    check(sqlite3_bind_text(stmt_.get(), index, utf8.constData(), int(utf8.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindBlob(int index, const QByteArray& blob) {
    check(sqlite3_bind_blob(stmt_.get(), index, blob.constData(), int(blob.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, sqlite3_int64 value) {
    check(sqlite3_bind_int64(stmt_.get(), index, value));
    return *this;
}

Statement& Statement::bindValue(int index, sqlite3_value* value) {
    check(sqlite3_bind_value(stmt_.get(), index, value));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_.get());
    check(rc);
    return rc == SQLITE_ROW;
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() noexcept {
    // The error of the last step, if any, was already reported by step().
    sqlite3_reset(stmt_.get());
    // sqlite3_reset keeps the bindings, so they are cleared separately; a parameter not bound
    // again then reads as NULL.
    sqlite3_clear_bindings(stmt_.get());
}

sqlite3_int64 Statement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_.get(), column);
}

double Statement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_.get(), column);
}

QString Statement::columnText(int column) const {
    // The text is fetched before its length: the call may convert the value to UTF-8, and the byte
    // count then refers to the converted form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt_.get(), column));
}

QByteArray Statement::columnBlob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_.get(), column));
    return QByteArray(data, sqlite3_column_bytes(stmt_.get(), column));
}

bool Statement::columnIsNull(int column) const {
    return sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL;
}

std::optional<QByteArray> isoDay(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const QByteArray whole(text, sqlite3_value_bytes(value));
    // A longer text needs a space or a T right after the day, so 'YYYY-MM-DD 10:30' is cut to its
    // first ten characters and 'YYYY-MM-DDx' gives nothing. What follows the separator is not
    // examined.
    if (whole.size() > 10 && whole[10] != ' ' && whole[10] != 'T')
        return std::nullopt;
    const QByteArray day = whole.left(10);
    // A text shorter than ten characters or an impossible day such as 30 February fails here.
    if (!QDate::fromString(QString::fromLatin1(day), Qt::ISODate).isValid())
        return std::nullopt;
    return day;
}

} // namespace kavro::sqlite_server
