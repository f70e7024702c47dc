/*
 * Answers the report engine from a query it only refers to, so the query must outlive the
 * pipeline; while the query is inactive, counts read as 0 and the position as -1.
 */
#include "data/QueryPipeline.h"

#include "dbe/Query.h"

namespace data {

QueryPipeline::QueryPipeline(QString name, dbe::Query& query)
    : Pipeline(std::move(name))
    , query_(query) {}

int QueryPipeline::fieldCount() const {
    return query_.isActive() ? query_.fieldCount() : 0;
}

QString QueryPipeline::fieldName(int column) const {
    return query_.rows().columns().at(size_t(column)).name;
}

int QueryPipeline::recordCount() const {
    return query_.isActive() ? query_.recordCount() : 0;
}

QVariant QueryPipeline::value(int record, int column) const {
    return query_.rows().value(record, column);
}

// Positions outside the rows are ignored: with 10 records, 0 to 9 move the query and 10 does not.
void QueryPipeline::setCurrentRecord(int record) {
    if (query_.isActive() && record >= 0 && record < query_.recordCount())
        query_.moveTo(record);
}

int QueryPipeline::currentRecord() const {
    return query_.isActive() ? query_.recNo() : -1;
}

} // namespace data
