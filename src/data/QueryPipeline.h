#pragma once

#include "report/Pipeline.h"

namespace dbe {
class Query;
}

namespace data {

// A report pipeline over a query of the database engine: the report reads the query's rows and
// moves its current record, so before-print events read the record the band prints. It lives
// with the data layer, not the report engine, which takes rows only through Pipeline.
class QueryPipeline final : public report::Pipeline {
public:
    QueryPipeline(QString name, dbe::Query& query);

    dbe::Query& query() const { return query_; }

    int fieldCount() const override;
    QString fieldName(int column) const override;
    int recordCount() const override;
    QVariant value(int record, int column) const override;
    void setCurrentRecord(int record) override;
    int currentRecord() const override;

private:
    dbe::Query& query_;
};

} // namespace data
