// The demo data loaded into PostgreSQL is the data the embedded database gets from the same
// options: same rows, same balances, same report rows per company.
#include "kavro/postgres_server/PostgresDemo.h"

#include "KavroTestDatabase.h"
#include "PostgresTestDatabase.h"
#include "ReportBranches.h"
#include "SqliteDemoLoader.h"
#include "TempDir.h"
#include "dbe/DbError.h"
#include "dbe/HostConnection.h"
#include "kavro/sqlite_server/SqliteServer.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

namespace {

const QString driver = QStringLiteral("POSTGRES");
// The application role's password of the embedded database built beside the server one.
const QString rolePassword = QStringLiteral("x");

// Loads both demo databases once for the whole suite, as loading is the costly part. That works
// because the tests only read from them.
class PostgresDemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without a configured server nothing is built and database_ stays null, so no test body
        // may run in that case.
        const auto conninfo = kavro::test::postgresConninfo();
        if (!conninfo)
            return;
        try {
            database_ = std::make_unique<kavro::test::PostgresTestDatabase>(*conninfo);
            kavro::postgres_server::loadDemo(database_->params(), options(), true);

            folder_ = std::make_unique<kavro::test::TempDir>();
            // The embedded copy gets the same options() as the server one; the comparisons rest on
            // that.
            kavro::demo::loadSqliteDemo(folder_->filePath(QStringLiteral("db")), options(),
                                        rolePassword);
        } catch (const std::exception& e) {
            // A failure here must fail every test, not pass for a skip.
            setUpError_ = QString::fromUtf8(e.what());
        }
    }

    // Static members would otherwise live until the program ends. Resetting them here releases the
    // server database and the folder while the test environment is still up.
    static void TearDownTestSuite() {
        database_.reset();
        folder_.reset();
    }

    // Returning early does not by itself keep GoogleTest from running the body, so the skip has to
    // come from driverAvailable(). The assertion is fatal, which keeps the body from using a
    // database that was never built.
    void SetUp() override {
        if (!kavro::test::driverAvailable(kavro::test::TestDriver::Postgres))
            return;
        ASSERT_TRUE(setUpError_.isEmpty())
            << "setting up the database failed: " << setUpError_.toStdString();
    }

    // The seed and the last day are fixed, so the data does not depend on the day of the run and
    // both loads produce the same rows.
    static kavro::demo::DemoOptions options() {
        kavro::demo::DemoOptions o;
        o.seed = 7;
        o.movements = 600;
        o.lastDay = QDate(2026, 6, 30);
        o.months = 3;
        return o;
    }

    // Dereferences database_, so it may be called only after SetUp() has let the test through.
    static dbe::ParamList params(const QString& user = {}) { return database_->params(user); }
    static dbe::ParamList sqliteParams() {
        return kavro::sqlite_server::connectionParams(folder_->filePath(QStringLiteral("db")),
                                                      QStringLiteral("KAVRO"));
    }

    // Rows of a query as lines of text, numbers in one form on both databases.
    static QStringList lines(const dbe::ResultSet& rows) {
        // Doubles and 64-bit integers are written with two decimals, so 3 from one database and
        // 3.0 from the other both become "3.00". Other types use their own text, and NULL becomes
        // an empty cell.
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rows.columnCount(); ++c) {
                const QVariant v = rows.value(r, c);
                cells << (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                              ? QString::number(v.toDouble(), 'f', 2)
                              : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    static inline std::unique_ptr<kavro::test::PostgresTestDatabase> database_;
    static inline QString setUpError_;
    static inline std::unique_ptr<kavro::test::TempDir> folder_;
};

TEST_F(PostgresDemoTest, EveryTableHoldsTheSameRows) {
    dbe::HostConnection pg(driver, params());
    dbe::HostConnection sqlite(QStringLiteral("SQLITE"), sqliteParams());
    kavro::test::enableApplicationRole(sqlite, rolePassword);
    // Each entry yields a single row of aggregates. count(*) finds missing rows, a sum finds
    // differing values, and count(column) finds differing NULLs, since it skips them.
    const std::pair<const char*, const char*> checks[] = {
        {"kavro_fis.empresa", "count(*), sum(codigo_empresa), count(logotipo)"},
        {"kavro_ger.usuario_empresa", "count(*), sum(codigo_empresa)"},
        {"kavro_ger.grupo_empenho", "count(*), sum(codigo_grupo_empenho)"},
        {"kavro_ger.empenho", "count(*), sum(codigo_empenho), sum(fluxo_caixa)"},
        {"kavro_fin.conta_corrente", "count(*), sum(saldo_inicial), sum(incide_fluxo)"},
        {"kavro_fin.cotacao_indice", "count(*), sum(valor)"},
        {"kavro_fin.movimento_bancario",
         "count(*), sum(valor), count(id_movimento_contrapartida), count(codigo_empenho)"},
        {"kavro_fin.titulo_pagar", "count(*), sum(valor)"},
        {"kavro_fin.custo_titulo_pagar", "count(*), sum(valor)"},
        {"kavro_fin.pagamento_titulo", "count(*), sum(valor_liquido)"},
        {"kavro_fin.titulo_receber", "count(*), sum(valor)"},
        {"kavro_fin.recebimento_titulo", "count(*), sum(valor_liquido)"},
        {"kavro_fin.cheque_pre", "count(*), sum(valor)"},
        {"kavro_fin.movimento_cheque_pre", "count(*), sum(valor_liquido)"},
        {"kavro_fin.saldo_diario", "count(*), sum(movimento)"},
        {"kavro_fis.inconsistencia_pendente", "count(*)"},
    };
    for (const auto& [table, columns] : checks) {
        const QString sql = QStringLiteral("select %1 from %2")
                                .arg(QString::fromLatin1(columns), QString::fromLatin1(table));
        EXPECT_EQ(lines(pg.execute(sql)), lines(sqlite.execute(sql))) << table;
    }
    // Two empty databases would agree as well. Of the 600 movements asked for, more than 500 must
    // really be there.
    EXPECT_GT(pg.execute(QStringLiteral("select count(*) from kavro_fin.movimento_bancario"))
                  .value(0, 0)
                  .toLongLong(),
              500);
}

TEST_F(PostgresDemoTest, BalancesAndIndexValuesAgree) {
    dbe::HostConnection pg(driver, params());
    dbe::HostConnection sqlite(QStringLiteral("SQLITE"), sqliteParams());
    kavro::test::enableApplicationRole(sqlite, rolePassword);
    // The account list is read from the server alone and supplies the arguments for both sides.
    const QString accounts = QStringLiteral(
        "select sequencial_conta_corrente, codigo_indice from kavro_fin.conta_corrente order by 1");
    const dbe::ResultSet list = pg.execute(accounts);
    ASSERT_GT(list.rowCount(), 1);
    // The third day is the last one of the demo data and the fourth lies after it, so balances
    // beyond the final movement are compared too.
    const QDate days[] = {QDate(2026, 3, 1), QDate(2026, 4, 15), QDate(2026, 6, 30),
                          QDate(2026, 8, 1)};
    QStringList onServer;
    QStringList embedded;
    for (int r = 0; r < list.rowCount(); ++r) {
        const QVariantMap args{{QStringLiteral("conta"), list.value(r, 0)},
                               {QStringLiteral("indice"), list.value(r, 1)}};
        for (const QDate& day : days) {
            // The two argument maps differ only in the day: PostgreSQL gets a date value, the
            // embedded functions get ISO text.
            QVariantMap a = args;
            a.insert(QStringLiteral("dia"), day);
            QVariantMap s = args;
            s.insert(QStringLiteral("dia"), day.toString(Qt::ISODate));
            onServer << lines(
                pg.execute(QStringLiteral("select kavro_fin.saldo_anterior(:conta, :dia),"
                                          " kavro_fin.valor_indice(:indice, :dia)"),
                           a));
            embedded << lines(
                sqlite.execute(QStringLiteral("select kavro_saldo_anterior(:conta, :dia),"
                                              " kavro_valor_indice(:indice, :dia)"),
                               s));
        }
    }
    // Both lists were filled in the same order, account by account and day by day, so one
    // comparison covers them.
    EXPECT_EQ(onServer, embedded);
}

TEST_F(PostgresDemoTest, TheReportFindsTheSameRowsForTheSameUser) {
    // The login is the counterpart of the KAVRO user in sqliteParams(), so both sides filter by
    // the same user's companies.
    dbe::HostConnection pg(driver, params(QStringLiteral("kavro")));
    dbe::HostConnection sqlite(QStringLiteral("SQLITE"), sqliteParams());
    kavro::test::enableApplicationRole(sqlite, rolePassword);
    int nonEmpty = 0;
    for (const auto& branch : kavro::demo::reportBranches()) {
        // The databases promise no row order of their own, so the rows are sorted before they are
        // compared as lists.
        const QString sql = branch.sql + QStringLiteral(" order by 1");
        const QStringList rows = lines(pg.execute(sql));
        EXPECT_EQ(rows, lines(sqlite.execute(sql))) << branch.name.toStdString();
        nonEmpty += rows.isEmpty() ? 0 : 1;
    }
    // Each branch has to return at least one row, because two empty results would match without
    // proving anything.
    EXPECT_EQ(nonEmpty, int(kavro::demo::reportBranches().size()));
}

} // namespace
