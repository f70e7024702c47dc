// The cash-flow report's data sets on a small hand-made finance database, on the embedded
// database and on PostgreSQL, with every expected figure worked out by hand below.
#include "reports/CashFlowDataSets.h"

#include "CashFlowDriverTest.h"
#include "CashFlowFixture.h"
#include "data/DatabaseRoutines.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/Query.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::period;
using kavro::test::TestDriver;
using Parameters = CashFlowDataSets::Parameters;

QDate march(int day) {
    return QDate(2026, 3, day);
}

// ---- expected rows ----------------------------------------------------------------------------

struct MovementRow {
    int quinzena;
    std::optional<int> ordem;
    QString origem;
    int empenho;
    std::map<int, double> days; // day column -> value; the others are Null
};

struct BalanceRow {
    QString numeroConta;
    QString descricao;
    std::array<double, 15> days;
    double total;
};

struct ClosingLine {
    std::array<double, 15> days;
    double total;
};

const QString extrato = QStringLiteral("Extrato Bancário");
const QString pagamentos = QStringLiteral("Pagamentos");
const QString recebimentos = QStringLiteral("Recebimentos");

// Account 1 (company 5, no index): 1000 opening; 03-01 +300 receipt; 03-02 +100 and +50 (10:30);
// 03-03 a debit of -20 adds 20; 03-04 -200 transfer; 03-05 +40; 03-06 -333.33 payment;
// 03-10 -10 fee; 03-15 +150 cheque.
constexpr std::array<double, 15> alfaFirst{1300,   1450,   1470,   1270,   1310,
                                           976.67, 976.67, 976.67, 976.67, 966.67,
                                           966.67, 966.67, 966.67, 966.67, 1116.67};
// A balance's period total is its figure on the fortnight's last day within the period (03-15).
constexpr double alfaFirstTotal = 1116.67;
// Account 2 (company 12, dollar index 5.0 up to 03-09, 5.5 from 03-10): 100 opening;
// 03-04 +200; 03-07 -500; 03-08 +80; 03-09 +70; 03-16 -30.
constexpr std::array<double, 15> betaFirst{500,  500,  500,  1500, 1500, 1500, -1000, -600,
                                           -250, -275, -275, -275, -275, -275, -275};
constexpr double betaFirstTotal = -275;

std::array<double, 15> constant(double v) {
    std::array<double, 15> a{};
    a.fill(v);
    return a;
}

// ---- checks -----------------------------------------------------------------------------------

void expectDays(const dbe::Query& q, const std::map<int, double>& days) {
    double total = 0;
    for (int k = 1; k <= 15; ++k) {
        const dbe::Field f = q.fieldByName(QStringLiteral("DATA_%1").arg(k));
        const auto it = days.find(k);
        if (it == days.end()) {
            EXPECT_TRUE(f.isNull()) << "DATA_" << k << " = " << f.asString().toStdString();
            continue;
        }
        EXPECT_FALSE(f.isNull()) << "DATA_" << k;
        EXPECT_NEAR(f.asFloat(), it->second, 0.005) << "DATA_" << k;
        total += it->second;
    }
    EXPECT_NEAR(q.fieldByName(QStringLiteral("TOTAL")).asFloat(), total, 0.005);
}

void expectArray(const dbe::Query& q, const std::array<double, 15>& days, double total) {
    for (int k = 1; k <= 15; ++k)
        EXPECT_NEAR(q.fieldByName(QStringLiteral("DATA_%1").arg(k)).asFloat(), days[size_t(k - 1)],
                    0.005)
            << "DATA_" << k;
    EXPECT_NEAR(q.fieldByName(QStringLiteral("TOTAL")).asFloat(), total, 0.005);
}

void expectMovements(dbe::Query& q, const std::vector<MovementRow>& rows) {
    ASSERT_EQ(q.recordCount(), int(rows.size()));
    q.first();
    for (const MovementRow& e : rows) {
        SCOPED_TRACE(QStringLiteral("row %1: %2 / %3")
                         .arg(q.recNo())
                         .arg(e.origem)
                         .arg(e.empenho)
                         .toStdString());
        EXPECT_EQ(q.fieldByName(QStringLiteral("QUINZENA")).asInteger(), e.quinzena);
        const dbe::Field ordem = q.fieldByName(QStringLiteral("ORDEM"));
        if (e.ordem)
            EXPECT_EQ(ordem.asInteger(), *e.ordem);
        else
            EXPECT_TRUE(ordem.isNull());
        EXPECT_EQ(q.fieldByName(QStringLiteral("ORIGEM")).asString(), e.origem);
        EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).asInteger(), e.empenho);
        expectDays(q, e.days);
        q.next();
    }
}

// ---- the fixture ------------------------------------------------------------------------------

class CashFlowDataSetsTest : public kavro::test::DataSetsTest {
protected:
    // Resolves the memo and opens the movements as a run does.
    Parameters run(Parameters p, const QString& memo = {}) {
        const CashFlowDataSets::CompanyFilter filter = dataSets_->resolveCompanyFilter(memo);
        EXPECT_TRUE(filter.ok());
        p.codigoEmpresa = filter.Empresa;
        return p;
    }

    QList<qint64> companyList() {
        dbe::Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("SELECT numero FROM kavro.clausula_in WHERE chave = 1"));
        q.open();
        QList<qint64> codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.field(0).asInteger();
        return codes;
    }
};

TEST_P(CashFlowDataSetsTest, LocalCompanyListShowsPermittedCompaniesAndTodas) {
    dataSets_->openLocalCompanies();
    dbe::Query& q = *dataSets_->Q_EmpresaLocal;
    const std::vector<std::pair<int, QString>> expected{
        {5, QStringLiteral("( 05) ALFA COMERCIO")},
        {12, QStringLiteral("( 12) BETA INDUSTRIA")},
        {30, QStringLiteral("( 30) GAMA SERVICOS")},
        {0, QStringLiteral("<Todas>")}, // '<' sorts after '('
    };
    ASSERT_EQ(q.recordCount(), int(expected.size()));
    for (const auto& [code, text] : expected) {
        EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), code);
        EXPECT_EQ(q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(), text);
        q.next();
    }
}

TEST_P(CashFlowDataSetsTest, CompanyFilterRewritesListOneAndBuildsTheHeader) {
    struct Case {
        const char* memo;
        int empresa;
        QString header;
        QList<qint64> list;
        std::optional<QString> unknown;
    };
    const std::vector<Case> cases{
        {"", 0, QStringLiteral("<Todas>"), {}, {}},
        {"  \n\t\n ", 0, QStringLiteral("<Todas>"), {}, {}},
        {"5", 1, QStringLiteral("( 05) ALFA COMERCIO"), {5}, {}},
        {" 30 ", 1, QStringLiteral("( 30) GAMA SERVICOS"), {30}, {}},
        {"5\n\n12\r\n30", 1, QStringLiteral("5 - 12 - 30"), {5, 12, 30}, {}},
        {"12\n12", 1, QStringLiteral("12 - 12"), {12, 12}, {}},
        // 40 exists but is not permitted; the lines before it are already in the list.
        {"5\n40\n12", 1, QStringLiteral("5"), {5}, QStringLiteral("40")},
        {"77 ", 1, QString(), {}, QStringLiteral("77 ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memo);
        InsereClausulaIn(1, QVariant(99)); // left over from an earlier run
        const auto filter = dataSets_->resolveCompanyFilter(QString::fromUtf8(c.memo));
        EXPECT_EQ(filter.Empresa, c.empresa);
        EXPECT_EQ(filter.unknownLine, c.unknown);
        if (filter.ok()) {
            EXPECT_EQ(filter.EmpresasCabecalho, c.header);
        }
        EXPECT_EQ(companyList(), c.list);
    }
    EXPECT_EQ(CashFlowDataSets::unknownCompanyMessage(QStringLiteral(" 7x")),
              QStringLiteral("Empresa ( 7x) não cadastrada!"));
}

TEST_P(CashFlowDataSetsTest, CompanyLineThatIsNotANumber) {
    if (GetParam() == TestDriver::Postgres) {
        // The server refuses to read a number out of it; the error reaches the error window.
        EXPECT_THROW(dataSets_->resolveCompanyFilter(QStringLiteral("5\nabc")), dbe::DbError);
    } else {
        // The embedded database compares it as text and finds no company.
        const auto filter = dataSets_->resolveCompanyFilter(QStringLiteral("5\nabc"));
        EXPECT_EQ(filter.unknownLine, QStringLiteral("abc"));
    }
}

TEST_P(CashFlowDataSetsTest, MovementsPerFortnightOriginAndItem) {
    struct Case {
        const char* name;
        Parameters parameters;
        const char* memo;
        std::vector<MovementRow> rows;
    };
    // The whole data of March up to the 16th. 03-02 10:30 (+50) carries a time: it counts in
    // fortnight 0 but in no day column. Zero and negative raw values are dropped. The payment of
    // 333.33 splits 60/40 into 200.00 and 133.33. The transfer nets to 0 on 03-04. Item 401's
    // group has type X: no order and no type. The payment and the receipt without item are
    // dropped (there is no item 1000000).
    const std::vector<MovementRow> all{
        {0, 1, extrato, 101, {{2, 100}, {5, 40}}},
        {0, 1, recebimentos, 101, {{1, 300}, {15, 150}}},
        {0, 2, extrato, 202, {{10, -10}}},
        {0, 2, pagamentos, 201, {{6, -200}}},
        {0, 2, pagamentos, 202, {{6, -133.33}}},
        {0, 3, extrato, 301, {{4, 0}}},
        {0, std::nullopt, recebimentos, 401, {{9, 70}}},
        {1, 2, extrato, 202, {{1, -30}}},
    };
    const std::vector<MovementRow> firstFortnight(all.begin(), all.end() - 1);
    const std::vector<Case> cases{
        {"16 days open fortnight 1 with one day", period(march(1), march(16), march(31)), "", all},
        {"15 days fill fortnight 0", period(march(1), march(15), march(31)), "", firstFortnight},
        // The 10:30 movement of 03-02 lies after the final date's midnight.
        {"one day", period(march(2), march(2), march(2)), "", {{0, 1, extrato, 101, {{1, 100}}}}},
        {"base date leaves out later movements",
         period(march(1), march(16), march(4)),
         "",
         {{0, 1, extrato, 101, {{2, 100}}},
          {0, 1, recebimentos, 101, {{1, 300}}},
          {0, 3, extrato, 301, {{4, 0}}}}},
        {"empty species is every species", period(march(1), march(16), march(31), QString()), "",
         all},
        {"species 2 only",
         period(march(1), march(16), march(31), QStringLiteral("2")),
         "",
         {{0, 2, pagamentos, 201, {{6, -200}}},
          {0, 2, pagamentos, 202, {{6, -133.33}}},
          {0, 3, extrato, 301, {{4, -200}}},
          {1, 2, extrato, 202, {{1, -30}}}}},
        // Titles and cheques of local company 5 go; bank rows of company 5 stay.
        {"local company 12",
         period(march(1), march(16), march(31), QStringLiteral("0"), 12),
         "",
         {{0, 1, extrato, 101, {{2, 100}, {5, 40}}},
          {0, 2, extrato, 202, {{10, -10}}},
          {0, 3, extrato, 301, {{4, 0}}},
          {0, std::nullopt, recebimentos, 401, {{9, 70}}},
          {1, 2, extrato, 202, {{1, -30}}}}},
        {"company 5",
         period(march(1), march(16), march(31)),
         "5",
         {{0, 1, extrato, 101, {{2, 100}, {5, 40}}},
          {0, 1, recebimentos, 101, {{1, 300}, {15, 150}}},
          {0, 2, extrato, 202, {{10, -10}}},
          {0, 2, pagamentos, 201, {{6, -200}}},
          {0, 2, pagamentos, 202, {{6, -133.33}}},
          {0, 3, extrato, 301, {{4, -200}}}}},
        {"companies 12 and 30",
         period(march(1), march(16), march(31)),
         "12\n30",
         {{0, 3, extrato, 301, {{4, 200}}},
          {0, std::nullopt, recebimentos, 401, {{9, 70}}},
          {1, 2, extrato, 202, {{1, -30}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parameters p = run(c.parameters, QString::fromUtf8(c.memo));
        EXPECT_TRUE(dataSets_->openMovements(p));
        expectMovements(*dataSets_->Q_Relatorio, c.rows);
    }

    // Before the period's first movement nothing is left.
    EXPECT_FALSE(dataSets_->openMovements(run(period(march(1), march(16), QDate(2026, 2, 28)))));
}

TEST_P(CashFlowDataSetsTest, MovementColumnsAreNamedAndTyped) {
    ASSERT_TRUE(dataSets_->openMovements(run(period(march(1), march(16), march(31)))));
    dbe::Query& q = *dataSets_->Q_Relatorio;
    QStringList names;
    for (int i = 0; i < q.fieldCount(); ++i)
        names << q.field(i).name().toUpper();
    QStringList expected{QStringLiteral("QUEBRA"),
                         QStringLiteral("ORDEM"),
                         QStringLiteral("DESCRICAO_TIPO"),
                         QStringLiteral("ORIGEM"),
                         QStringLiteral("CODIGO_GRUPO_EMPENHO"),
                         QStringLiteral("DESCRICAO_GRUPO"),
                         QStringLiteral("CODIGO_EMPENHO"),
                         QStringLiteral("DESCRICAO"),
                         QStringLiteral("QUINZENA")};
    for (int k = 1; k <= 15; ++k)
        expected << QStringLiteral("DATA_%1").arg(k);
    expected << QStringLiteral("TOTAL") << QStringLiteral("P_DATA_INICIAL")
             << QStringLiteral("P_DATA_FINAL");
    EXPECT_EQ(names, expected);

    EXPECT_EQ(q.fieldByName(QStringLiteral("QUEBRA")).asString(), QStringLiteral("1 - Relatório"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_TIPO")).asString(),
              QStringLiteral("Entradas"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_GRUPO_EMPENHO")).asInteger(), 10);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_GRUPO")).asString(),
              QStringLiteral("RECEITAS"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("VENDAS"));
    for (const char* column : {"ORDEM", "CODIGO_EMPENHO", "QUINZENA", "DATA_2", "TOTAL"}) {
        const dbe::Field f = q.fieldByName(QString::fromLatin1(column));
        EXPECT_EQ(f.type(), dbe::FieldType::Float) << column;
        EXPECT_EQ(f.value().typeId(), QMetaType::Double) << column;
    }
    for (const char* column : {"P_DATA_INICIAL", "P_DATA_FINAL"}) {
        const dbe::Field f = q.fieldByName(QString::fromLatin1(column));
        EXPECT_EQ(f.type(), dbe::FieldType::DateTime) << column;
        EXPECT_EQ(f.value().typeId(), QMetaType::QDateTime) << column;
    }
    EXPECT_EQ(q.fieldByName(QStringLiteral("P_DATA_INICIAL")).asDateTime(), march(1).startOfDay());
    EXPECT_EQ(q.fieldByName(QStringLiteral("P_DATA_FINAL")).asDateTime(), march(16).startOfDay());

    q.moveTo(6); // item 401, group of type X
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_GRUPO")).asString(),
              QStringLiteral("OUTROS"));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("DESCRICAO_TIPO")).isNull());
}

TEST_P(CashFlowDataSetsTest, BankBalancesAndClosingLine) {
    struct Case {
        const char* name;
        Parameters parameters;
        const char* memo;
        int quinzena;
        std::vector<BalanceRow> balances;
        std::optional<ClosingLine> closing;
    };
    // Closing day k: the accounts' balances of day k minus the day's movements of cash-flow
    // items. Fortnight 0 movements: +300 (k1), +100 (k2), -200 +200 (k4), +40 (k5),
    // -333.33 (k6), +70 (k9), +150 (k15); 326.67 in all. The -10 fee of 03-10 has a history
    // whose item is not in the cash flow, and the receipt of 03-08 a title without item.
    const std::vector<Case> cases{
        {"all companies, fortnight 0",
         period(march(1), march(16), march(31)),
         "",
         0,
         {{QStringLiteral("1111-1"), QStringLiteral("CONTA ALFA"), alfaFirst, alfaFirstTotal},
          {QStringLiteral("2222"), QStringLiteral("CONTA BETA DOLAR"), betaFirst, betaFirstTotal}},
         ClosingLine{{1500, 1850, 1970, 2770, 2770, 2810, -23.33, 376.67, 656.67, 691.67, 691.67,
                      691.67, 691.67, 691.67, 691.67},
                     691.67}},
        // Days after the final date still get balances (1116.67 and -80 x 5.5), but the total is
        // the balance of 03-16, the period's last day.
        {"all companies, fortnight 1",
         period(march(1), march(16), march(31)),
         "",
         1,
         {{QStringLiteral("1111-1"), QStringLiteral("CONTA ALFA"), constant(1116.67), 1116.67},
          {QStringLiteral("2222"), QStringLiteral("CONTA BETA DOLAR"), constant(-440), -440}},
         [] {
             ClosingLine l{constant(676.67), 706.67};
             l.days[0] = 706.67; // the -30 debit of 03-16
             return l;
         }()},
        {"company 5, fortnight 0",
         period(march(1), march(16), march(31)),
         "5",
         0,
         {{QStringLiteral("1111-1"), QStringLiteral("CONTA ALFA"), alfaFirst, alfaFirstTotal}},
         ClosingLine{{1000, 1350, 1470, 1470, 1270, 1310, 976.67, 976.67, 976.67, 966.67, 966.67,
                      966.67, 966.67, 966.67, 966.67},
                     966.67}},
        // A period that ends on 03-10 totals the balances of day 10; the later days keep
        // theirs, and the closing line of 03-15 no longer subtracts the cheque of that day.
        {"period ending within fortnight 0",
         period(march(1), march(10), march(31)),
         "",
         0,
         {{QStringLiteral("1111-1"), QStringLiteral("CONTA ALFA"), alfaFirst, 966.67},
          {QStringLiteral("2222"), QStringLiteral("CONTA BETA DOLAR"), betaFirst, -275}},
         ClosingLine{{1500, 1850, 1970, 2770, 2770, 2810, -23.33, 376.67, 656.67, 691.67, 691.67,
                      691.67, 691.67, 691.67, 841.67},
                     691.67}},
        // Company 5 has no movement in fortnight 1: no closing line.
        {"company 5, fortnight 1",
         period(march(1), march(16), march(31)),
         "5",
         1,
         {{QStringLiteral("1111-1"), QStringLiteral("CONTA ALFA"), constant(1116.67), 1116.67}},
         std::nullopt},
        {"fortnight outside a one-day period",
         period(march(2), march(2), march(2)),
         "",
         1,
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parameters p = run(c.parameters, QString::fromUtf8(c.memo));
        dataSets_->openBalances(p, c.quinzena);

        dbe::Query& saldo = *dataSets_->Q_Saldo;
        ASSERT_EQ(saldo.recordCount(), int(c.balances.size()));
        saldo.first();
        for (const BalanceRow& b : c.balances) {
            SCOPED_TRACE(b.descricao.toStdString());
            EXPECT_EQ(saldo.fieldByName(QStringLiteral("NUMERO_CONTA")).asString(), b.numeroConta);
            EXPECT_EQ(saldo.fieldByName(QStringLiteral("DESCRICAO")).asString(), b.descricao);
            EXPECT_EQ(saldo.fieldByName(QStringLiteral("QUINZENA")).asInteger(), c.quinzena);
            expectArray(saldo, b.days, b.total);
            saldo.next();
        }

        dbe::Query& closing = *dataSets_->Q_SaldoFinal;
        ASSERT_EQ(closing.recordCount(), c.closing ? 1 : 0);
        if (c.closing) {
            EXPECT_EQ(closing.fieldByName(QStringLiteral("QUINZENA")).asInteger(), c.quinzena);
            expectArray(closing, c.closing->days, c.closing->total);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, CashFlowDataSetsTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

// Rows without a classification item take the item 1000000 and the sum of the earlier such rows
// in place of their own value; they reach the report only when the classification table holds
// an item 1000000.
class RowsWithoutItemTest : public kavro::test::ReportDriverTest {};

TEST_P(RowsWithoutItemTest, ShowUnderItem1000000WithTheEarlierRowsSum) {
    CashFlowDatabase withItem(GetParam(), kavro::test::rowsWithoutItem);
    withItem.bindLibraryAlias();
    CashFlowDataSets dataSets;
    const Parameters p = period(march(1), march(16), march(31));
    ASSERT_TRUE(dataSets.openMovements(p));
    dbe::Query& q = *dataSets.Q_Relatorio;
    // Rows without item by date: the manual payment of 03-07 (-500) shows 0, the receipt of
    // 03-08 (+80, title without item) shows -500, the payment of 03-16 (-60) shows -420.
    std::map<std::pair<int, QString>, std::map<int, double>> found;
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).asInteger() != 1000000)
            continue;
        EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO")).asString(),
                  QStringLiteral("SEM EMPENHO"));
        std::map<int, double> days;
        for (int k = 1; k <= 15; ++k) {
            const dbe::Field f = q.fieldByName(QStringLiteral("DATA_%1").arg(k));
            if (!f.isNull())
                days[k] = f.asFloat();
        }
        found[{int(q.fieldByName(QStringLiteral("QUINZENA")).asInteger()),
               q.fieldByName(QStringLiteral("ORIGEM")).asString()}] = days;
    }
    const std::map<std::pair<int, QString>, std::map<int, double>> expected{
        {{0, extrato}, {{8, -500}}},
        {{0, QStringLiteral("Manual")}, {{7, 0}}},
        {{1, pagamentos}, {{1, -420}}},
    };
    EXPECT_EQ(found, expected);

    // The closing line leaves out the receipt (its title has no item): the payment of 03-16
    // shows the -500 of 03-07, read from fortnight 0. Account 2 ends 03-16 at -140, times 5.5.
    dataSets.openBalances(p, 1);
    dbe::Query& closing = *dataSets.Q_SaldoFinal;
    ASSERT_EQ(closing.recordCount(), 1);
    std::array<double, 15> days = constant(1116.67 - 770);
    days[0] = 1116.67 - 770 + 30 + 500;
    expectArray(closing, days, days[0]);
    withItem.releaseLibraryAlias();
}

INSTANTIATE_TEST_SUITE_P(Drivers, RowsWithoutItemTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
