/*
 * Runs one SQL statement on the database component found by alias and lets the caller walk its
 * rows. setSql() derives the parameter list from the text, and run() prepares, binds and executes.
 * open() keeps the rows, registers with the component and starts at the first row, while execSql()
 * keeps just the affected count. The cursor is row_ together with eof_, and the calls that move it
 * throw on a closed data set.
 */
#include "Query.h"

#include "Database.h"
#include "DbError.h"
#include "Engine.h"
#include "Messages.h"
#include "SqlParameters.h"

namespace dbe {

Query::Query(QObject* parent)
    : QObject(parent) {}

Query::Query(const QString& databaseName, QObject* parent)
    : QObject(parent)
    , databaseName_(databaseName) {}

// The component holds a plain pointer to this query while it is open, so the pointer must be
// withdrawn here.
Query::~Query() {
    if (database_)
        database_->detachDataSet(this);
}

// Setting the same alias again leaves an open data set open. The prepared statement may stay,
// because run() checks which connection it belongs to.
void Query::setDatabaseName(const QString& alias) {
    if (alias == databaseName_)
        return;
    close();
    databaseName_ = alias;
}

// Values bound earlier carry over by name: going from parameters A and B to B and C keeps B's
// value, drops A and leaves C unbound. The list is rebuilt, so references obtained from
// paramByName() before the call are no longer valid.
void Query::setSql(const QStringList& lines) {
    close();
    sql_ = lines;
    prepared_.reset();
    preparedOn_.reset();

    const SqlParameters parsed(sqlText());
    std::vector<Param> params;
    params.reserve(size_t(parsed.names().size()));
    for (const QString& name : parsed.names()) {
        Param p(name);
        if (const Param* old = findParam(name); old && old->isBound())
            p.setValue(old->value());
        params.push_back(std::move(p));
    }
    params_ = std::move(params);
}

// Each added line closes the data set and parses the whole text again; setting all lines at once
// avoids that.
void Query::addLine(const QString& line) {
    QStringList lines = sql_;
    lines.append(line);
    setSql(lines);
}

Param* Query::findParam(const QString& name) {
    for (Param& p : params_) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    if (Param* p = findParam(name))
        return *p;
    throw DbError(localized("O parâmetro '%1' não existe no comando.",
                            "El parámetro '%1' no existe en el comando.",
                            "Parameter '%1' not found.")
                      .arg(name));
}

// Takes effect at the next run; rows already open keep their types. The declarations stay when the
// SQL changes.
void Query::setFieldType(const QString& column, FieldType type) {
    declaredTypes_[column.toUpper()] = type;
}

ResultSet Query::run() {
    if (sql_.isEmpty() || sqlText().trimmed().isEmpty())
        throw DbError(localized("Nenhum comando SQL foi informado.",
                                "No se informó ningún comando SQL.",
                                "No SQL statement available."));
    Database& database = Engine::instance().database(databaseName_);
    std::shared_ptr<Connection> connection = database.connection();

    // A prepared statement belongs to one connection, so it is reused only while the component
    // still returns that same one. After a reconnect the text is rendered and prepared again.
    if (!prepared_ || preparedOn_ != connection) {
        const SqlParameters parsed(sqlText());
        const QString text =
            parsed.render([&](int position) { return connection->placeholder(position); });
        prepared_ = connection->prepare(text, int(params_.size()));
        preparedOn_ = connection;
    }

    std::vector<QVariant> arguments;
    arguments.reserve(params_.size());
    // params_ was built from the same SQL text, so its order is that of the placeholders.
    for (const Param& p : params_) {
        if (!p.isBound())
            throw DbError(localized("O parâmetro '%1' não recebeu valor.",
                                    "El parámetro '%1' no recibió valor.",
                                    "No value for parameter '%1'.")
                              .arg(p.name()));
        arguments.push_back(p.value());
    }
    ResultSet result = prepared_->execute(arguments);
    // Types declared through setFieldType() replace what the driver reported; columns are matched
    // by upper-cased name.
    for (int c = 0; c < result.columnCount(); ++c) {
        const auto it = declaredTypes_.find(result.columns()[size_t(c)].name.toUpper());
        if (it != declaredTypes_.end())
            result.setColumnType(c, it->second);
    }
    // Set only after the statement succeeded, so a failed run leaves no link to a component.
    database_ = &database;
    return result;
}

// Closing first means that a failing statement leaves the data set closed instead of showing old
// rows.
void Query::open() {
    close();
    rows_ = run();
    rowsAffected_ = rows_.rowsAffected();
    // Must come before first(), which refuses a closed data set.
    active_ = true;
    database_->attachDataSet(this);
    first();
}

void Query::execSql() {
    close();
    const ResultSet result = run();
    rowsAffected_ = result.rowsAffected();
    // No rows stay open, so there is nothing the component would have to close.
    database_ = nullptr;
}

// The prepared statement is kept, so reopening on the same connection skips the preparation.
// Database::close() also calls this for each open data set.
void Query::close() {
    if (!active_)
        return;
    active_ = false;
    rows_ = ResultSet();
    row_ = -1;
    eof_ = true;
    if (database_)
        database_->detachDataSet(this);
    database_ = nullptr;
}

void Query::requireActive() const {
    if (!active_)
        throw DbError(localized("Operação impossível: o conjunto de dados está fechado.",
                                "Operación imposible: el conjunto de datos está cerrado.",
                                "Cannot perform this operation on a closed dataset."));
}

int Query::recordCount() const {
    requireActive();
    return rows_.rowCount();
}

bool Query::first() {
    requireActive();
    const bool any = rows_.rowCount() > 0;
    row_ = any ? 0 : -1;
    eof_ = !any;
    return any;
}

bool Query::last() {
    requireActive();
    const bool any = rows_.rowCount() > 0;
    row_ = any ? rows_.rowCount() - 1 : -1;
    // Set although row_ stands on a real row: after last() nothing follows.
    eof_ = true;
    return any;
}

// At the end the cursor stays on the last row and only eof_ changes. With three rows, two calls
// move it from 0 to 2; the third returns false and leaves row_ at 2.
bool Query::next() {
    requireActive();
    if (row_ + 1 < rows_.rowCount()) {
        ++row_;
        return true;
    }
    eof_ = true;
    return false;
}

bool Query::prior() {
    requireActive();
    // Cleared even if the cursor cannot move, so a single row reached by last() no longer counts
    // as the end.
    eof_ = false;
    if (row_ > 0) {
        --row_;
        return true;
    }
    return false;
}

// Rows count from 0. A bad number throws before the cursor changes.
void Query::moveTo(int row) {
    requireActive();
    if (row < 0 || row >= rows_.rowCount())
        throw DbError(localized("O registro %1 está fora do intervalo.",
                                "El registro %1 está fuera de rango.", "Record %1 is out of range.")
                          .arg(row));
    row_ = row;
    eof_ = false;
}

// A closed data set reports no columns here instead of throwing.
int Query::fieldCount() const {
    return active_ ? rows_.columnCount() : 0;
}

Field Query::field(int index) const {
    requireActive();
    if (index < 0 || index >= rows_.columnCount())
        throw DbError(localized("O índice de campo %1 está fora do intervalo.",
                                "El índice de campo %1 está fuera de rango.",
                                "Field index %1 out of range.")
                          .arg(index));
    // The field refers to rows_ and row_ themselves, so it follows later moves and must not
    // outlive the query.
    return Field(rows_, index, row_);
}

std::optional<Field> Query::findField(const QString& name) const {
    requireActive();
    const int index = rows_.columnIndex(name);
    if (index < 0)
        return std::nullopt;
    return Field(rows_, index, row_);
}

Field Query::fieldByName(const QString& name) const {
    if (auto f = findField(name))
        return *f;
    throw DbError(
        localized("O campo '%1' não existe.", "El campo '%1' no existe.", "Field '%1' not found.")
            .arg(name));
}

// Changes only the rows held here: no statement goes to the database, and the next open() replaces
// the value.
void Query::setLocalValue(int row, int column, const QVariant& value) {
    requireActive();
    rows_.setValue(row, column, value);
}

} // namespace dbe
