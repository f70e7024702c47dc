/*
 * Resolves field names on top of the column and record numbers a data source supplies, and keeps
 * rows in memory for one such source. A lookup by name goes through fieldIndex() to value(), at
 * the record last set as current.
 */
#include "Pipeline.h"

#include "ReportError.h"

namespace report {

Pipeline::Pipeline(QString name)
    : name_(std::move(name)) {}

Pipeline::~Pipeline() = default;

int Pipeline::fieldIndex(const QString& field) const {
    for (int i = 0, n = fieldCount(); i < n; ++i) {
        if (fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Pipeline::valueByName(const QString& field) const {
    const int column = fieldIndex(field);
    if (column < 0) {
        throw ReportError(
            QStringLiteral("O campo %1 não existe no pipeline %2.").arg(field, name_));
    }
    // With no current record, as in an empty data set, the result is an invalid QVariant; an
    // unknown field throws even then, as the column is checked first.
    const int record = currentRecord();
    if (record < 0 || record >= recordCount())
        return {};
    return value(record, column);
}

MemoryPipeline::MemoryPipeline(QString name, QStringList fields)
    : Pipeline(std::move(name))
    , fields_(std::move(fields)) {}

void MemoryPipeline::appendRecord(std::vector<QVariant> record) {
    // value() applies the same columns to all rows, so a short row would otherwise fail later,
    // when it is read.
    if (int(record.size()) != fields_.size()) {
        throw ReportError(QStringLiteral("O registro tem %1 valores; o pipeline %2 tem %3 campos.")
                              .arg(record.size())
                              .arg(name())
                              .arg(fields_.size()));
    }
    records_.push_back(std::move(record));
}

void MemoryPipeline::clear() {
    records_.clear();
    current_ = 0;
}

QVariant MemoryPipeline::value(int record, int column) const {
    return records_.at(size_t(record)).at(size_t(column));
}

} // namespace report
