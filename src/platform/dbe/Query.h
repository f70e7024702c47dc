#pragma once

#include "Driver.h"
#include "Field.h"
#include "Param.h"
#include "dbe/DbeExport.h"
#include "dbe/ResultSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace dbe {

class Database;

// A statement run on the database component named by its alias. The statement is a list of
// lines with named parameters (":name"); every occurrence of a name receives the one value.
// Opening fetches the whole result, which can then be navigated and read field by field.
class DBE_EXPORT Query : public QObject {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    explicit Query(const QString& databaseName, QObject* parent = nullptr);
    ~Query() override;

    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& alias);

    // The statement. Changing it closes the query; values already bound to parameters that keep
    // their name are kept.
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void setSql(const QString& text) { setSql(QStringList{text}); }
    void addLine(const QString& line);
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }

    const std::vector<Param>& params() const { return params_; }
    Param& paramByName(const QString& name); // without regard to case; throws when absent
    Param* findParam(const QString& name);

    // Runs a statement that returns rows and positions on the first one.
    void open();
    // Runs a statement for its effect; any rows are discarded.
    void execSql();
    void close();
    bool isActive() const { return active_; }

    // Declares the type of a computed column that the driver cannot type by itself.
    void setFieldType(const QString& column, FieldType type);

    bool first();
    bool next();
    bool prior();
    bool last();
    void moveTo(int row); // 0-based
    bool eof() const { return eof_; }
    int recNo() const { return row_; } // 0-based; -1 when empty
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int rowsAffected() const { return rowsAffected_; }

    int fieldCount() const;
    Field field(int index) const;
    Field fieldByName(const QString& name) const; // without regard to case; throws when absent
    std::optional<Field> findField(const QString& name) const;

    // A value changed in the fetched rows only; it is never written back to the database.
    void setLocalValue(int row, int column, const QVariant& value);

    const ResultSet& rows() const { return rows_; }

private:
    void requireActive() const;
    ResultSet run();

    QString databaseName_;
    QStringList sql_;
    std::vector<Param> params_;
    std::map<QString, FieldType> declaredTypes_; // upper-cased column name
    QPointer<Database> database_;                // while active
    std::shared_ptr<Connection> preparedOn_;
    std::unique_ptr<Statement> prepared_;
    QString preparedText_;
    ResultSet rows_;
    int row_ = -1;
    bool active_ = false;
    bool eof_ = true;
    int rowsAffected_ = 0;
};

} // namespace dbe
