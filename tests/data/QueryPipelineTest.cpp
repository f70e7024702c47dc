/*
 * Tests a report fed by a database query, from a temporary SQLite file to the printed texts. The
 * fixture creates and fills the table; the test connects report and query through a pipeline,
 * opens the query, generates the pages and compares what was placed on them. The query is opened
 * and closed by the test, not by the pipeline.
 */
#include "data/QueryPipeline.h"

#include "LayoutFixture.h"
#include "TempDir.h"
#include "dbe/Database.h"
#include "dbe/Query.h"

namespace report::test {
namespace {

class QueryPipelineTest : public LayoutFixture {
protected:
    QueryPipelineTest() {
        database.setDatabaseName("Report_Base");
        database.setDriverName("SQLITE");
        database.setParams(dbe::ParamList({"DATABASE=" + dir.filePath("r.db"), "CREATE=TRUE"}));
        dbe::Query setup("Report_Base");
        setup.setSql("create table movimento (conta text, data date, valor numeric)");
        setup.execSql();
        setup.setSql("insert into movimento values ('A', '2026-12-01', 10.5), "
                     "('A', '2026-12-02', -3), ('B', '2026-12-03', 0)");
        setup.execSql();
        query.setSql({"select conta, data, valor", "  from movimento", " order by conta, data"});
    }

    // Members are destroyed in reverse order, so query and database are gone before the folder
    // that holds their file.
    kavro::test::TempDir dir;
    dbe::Database database;
    dbe::Query query{"Report_Base"};
};

TEST_F(QueryPipelineTest, RunsThroughAllRecordsOfTheOpenQuery) {
    data::QueryPipeline pipeline("ppMovimento", query);
    // The report is given only the address, so the pipeline must outlive both generate calls.
    report.setPipeline(&pipeline);
    Group& group = report.addGroup("grp", "CONTA");
    group.footer().setHeight(5);
    Sum& sum = addElement<Sum>(group.footer(), "sumValor", 0, 0, 30, 4);
    sum.setField("VALOR");
    sum.setResetGroup(&group);
    sum.setDisplayFormat("#,0.00;(#,0.00)");
    sum.setBlankWhenZero(true);
    report.detail().setHeight(5);
    addField(report.detail(), "txtData", "data", 0, 0);
    addField(report.detail(), "txtValor", "valor", 50, 0).setDisplayFormat("#,0.00;(#,0.00)");
    QStringList seenInEvents;
    // Reads the query itself, which shows that it stands on the record being printed.
    report.detail().setBeforePrint(
        [&](Band&) { seenInEvents << query.fieldByName("DATA").displayText(); });

    query.open();
    const auto pages = generate();

    EXPECT_EQ(textsOf(*pages, "txtData"), QStringList({"01/12/2026", "02/12/2026", "03/12/2026"}));
    EXPECT_EQ(textsOf(*pages, "txtValor"), QStringList({"10,50", "(3,00)", "0,00"}));
    // Group A gives 10.5 - 3 = 7.5. Group B adds up to 0 and is left blank, hence a single text.
    EXPECT_EQ(textsOf(*pages, "sumValor"), QStringList({"7,50"}));
    EXPECT_EQ(seenInEvents, QStringList({"01/12/2026", "02/12/2026", "03/12/2026"}));
    EXPECT_TRUE(query.isActive()); // the owner closes it

    query.close();
    // A closed query counts as one without records and raises no error.
    const auto empty = generate();
    EXPECT_TRUE(placed(*empty, "txtData").empty());
}

} // namespace
} // namespace report::test
