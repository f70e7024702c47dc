#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

// The data a report or sub-report runs through: all records of a data set, read by column. The
// engine reads rows only through this interface, so it knows nothing of where they come from.
// The owner opens and closes the data set; a closed one has no records. While the report
// prints a band, the pipeline is kept on that band's record, so before-print events can read
// the current record from the data set itself.
//
// A pipeline may hold only the first part of its records and read the rest when asked: the
// report calls fetchMore() whenever it has used up the records held, so the first pages can be
// laid out before the last records are read. Records already held keep their numbers.
class Pipeline {
public:
    explicit Pipeline(QString name);
    virtual ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    const QString& name() const { return name_; }

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int column) const = 0;
    // The records held so far.
    virtual int recordCount() const = 0;
    // Reads further records; false when there are none left (and nothing changed).
    virtual bool fetchMore() { return false; }
    virtual QVariant value(int record, int column) const = 0;
    virtual void setCurrentRecord(int record) = 0;
    virtual int currentRecord() const = 0;

    int fieldIndex(const QString& field) const; // without regard to case; -1 when absent
    // The named field of the current record; throws ReportError when the field is absent.
    QVariant valueByName(const QString& field) const;

private:
    QString name_;
};

// Rows held in memory: for tests, samples and computed data.
class MemoryPipeline final : public Pipeline {
public:
    MemoryPipeline(QString name, QStringList fields);

    void appendRecord(std::vector<QVariant> record);
    void clear();

    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int column) const override { return fields_.at(column); }
    int recordCount() const override { return int(records_.size()); }
    QVariant value(int record, int column) const override;
    void setCurrentRecord(int record) override { current_ = record; }
    int currentRecord() const override { return current_; }

private:
    QStringList fields_;
    std::vector<std::vector<QVariant>> records_;
    int current_ = 0;
};

} // namespace report
