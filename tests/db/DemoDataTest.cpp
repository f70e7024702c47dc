// The demo data: deterministic for a seed, and rich enough that every branch of the report's
// main statement has rows.

#include "KavroTestDatabase.h"
#include "ReportBranches.h"
#include "SqliteDemoLoader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <dbe/DbError.h>
#include <gtest/gtest.h>
#include <kavro/maintenance/SummaryMaintenance.h>
#include <kavro/sqlite_server/SqliteServer.h>

using kavro::test::scalar;

namespace {

// The loads and the sessions must use the same text, or connect() could not enable the role.
constexpr const char* password = "DEMO-ROLE-PASSWORD";

// A session that enabled the application role, as the finance data demands.
std::unique_ptr<dbe::HostConnection> connect(const QString& folder) {
    return kavro::test::openSession(folder, QString::fromLatin1(password));
}

// The last day is fixed so that today's date does not enter the options. Other tests rely on it:
// one looks for movements after 2026-06-30, another writes a credit in 2029.
kavro::demo::DemoOptions options(quint64 seed, qint64 movements) {
    kavro::demo::DemoOptions o;
    o.seed = seed;
    o.movements = movements;
    o.lastDay = QDate(2026, 6, 30);
    return o;
}

// Every generated table, read whole in key order.
std::vector<QVariant> dump(dbe::HostConnection& c) {
    // The list is kept by hand: a table the loader starts to fill has to be added here, or a
    // difference in it goes unseen.
    static const char* tables[] = {
        "kavro_fis.empresa",
        "kavro_ger.usuario_empresa",
        "kavro_ger.grupo_empenho",
        "kavro_ger.empenho",
        "kavro_fin.agencia",
        "kavro_fin.conta_corrente",
        "kavro_fin.cotacao_indice",
        "kavro_fin.movimento_bancario",
        "kavro_fin.titulo_pagar",
        "kavro_fin.custo_titulo_pagar",
        "kavro_fin.pagamento_titulo",
        "kavro_fin.titulo_receber",
        "kavro_fin.recebimento_titulo",
        "kavro_fin.cheque_pre",
        "kavro_fin.movimento_cheque_pre",
        "kavro_fin.saldo_diario",
    };
    std::vector<QVariant> cells;
    for (const char* table : tables) {
        // Without an order, two equal databases could be read in different sequences. The first
        // two columns settle it only as long as they tell the rows of a table apart.
        const dbe::ResultSet rows = c.execute(
            QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(table)));
        // The name marks where a table begins, so the same cells split differently between two
        // tables do not compare as equal.
        cells.emplace_back(QString::fromLatin1(table));
        for (int r = 0; r < rows.rowCount(); ++r)
            for (int col = 0; col < rows.columnCount(); ++col)
                cells.push_back(rows.value(r, col));
    }
    return cells;
}

TEST(DemoDataTest, SameSeedGivesTheSameRows) {
    kavro::test::TempDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    const QString other = dir.filePath(QStringLiteral("c"));
    // Folders a and b share seed 7, the third takes seed 8, and the other options are the same for
    // all three.
    const auto summary = kavro::demo::loadSqliteDemo(a, options(7, 400), password);
    kavro::demo::loadSqliteDemo(b, options(7, 400), password);
    kavro::demo::loadSqliteDemo(other, options(8, 400), password);
    EXPECT_EQ(summary.bankMovements, 400);

    const std::vector<QVariant> first = dump(*connect(a));
    const std::vector<QVariant> second = dump(*connect(b));
    // Asserted before the loop, which reads both lists by the same index. Comparing cell by cell
    // gives the position of the first difference, which comparing whole lists would not.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "cell " << i;
    EXPECT_NE(first, dump(*connect(other))); // and the seed does matter
}

TEST(DemoDataTest, LoadingAgainReplacesTheDatabaseAndAFailedLoadKeepsIt) {
    kavro::test::TempDir dir;
    const QString folder = dir.filePath(QStringLiteral("demo"));
    kavro::demo::loadSqliteDemo(folder, options(1, 50), password);
    // The counts 50 and 80 differ so that the result tells what happened: 80 means replaced, 130
    // would mean added to, and 50 would mean the second load was ignored.
    kavro::demo::loadSqliteDemo(folder, options(1, 80), password);
    const QString count = QStringLiteral("SELECT count(*) FROM kavro_fin.movimento_bancario");
    EXPECT_EQ(scalar(*connect(folder), count).toLongLong(), 80);

    // The load is refused for its missing password. The count must then still be 80, not 10 or 0,
    // and the session that reads it shows that the old role password still works.
    EXPECT_THROW(kavro::demo::loadSqliteDemo(folder, options(1, 10), QString()), dbe::DbError);
    EXPECT_EQ(scalar(*connect(folder), count).toLongLong(), 80);
}

TEST(DemoDataTest, TheDemoFolderAndItsFilesAreTheOwnersAlone) {
    kavro::test::TempDir dir;
    const QString folder = dir.filePath(QStringLiteral("dados/demo"));
    kavro::demo::loadSqliteDemo(folder, options(1, 20), password);
    EXPECT_EQ(kavro::test::fileMode(folder), 0700);
    // Hidden entries and folders are listed too, so anything left over from the load raises the
    // count above 4 and has its mode checked with the rest.
    const QStringList files =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(files.size(), 4) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString& file : files)
        EXPECT_EQ(kavro::test::fileMode(QDir(folder).filePath(file)), 0600) << file.toStdString();
}

// The default load runs once for the whole suite, and each test opens its own session on that one
// folder. Tests here must therefore only read; one that writes rows or loads again takes a folder
// of its own, as the plain DemoDataTest ones do.
class DefaultDemoDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<kavro::test::TempDir>();
        kavro::demo::loadSqliteDemo(folder(), options(1, kavro::demo::defaultMovements), password);
    }
    // Released here, after the last test's session is closed, and not left to the destruction of
    // statics at exit.
    static void TearDownTestSuite() { dir.reset(); }
    static QString folder() { return dir->filePath(QStringLiteral("demo")); }
    // The statement must give exactly one row and one column, as scalar() throws otherwise.
    qint64 count(const QString& sql) { return scalar(*c, sql).toLongLong(); }

    static std::unique_ptr<kavro::test::TempDir> dir;
    // Runs anew for each test object, which is after SetUpTestSuite() has filled the folder.
    std::unique_ptr<dbe::HostConnection> c = connect(folder());
};
std::unique_ptr<kavro::test::TempDir> DefaultDemoDataTest::dir;

TEST_F(DefaultDemoDataTest, EveryBranchOfTheMainStatementHasRows) {
    // Each statement gives a row per company with its count in the second column. The counts are
    // added up, so a company without rows is fine as long as another has some. EXPECT lets one run
    // name all the empty branches.
    for (const kavro::demo::ReportBranch& branch : kavro::demo::reportBranches()) {
        const dbe::ResultSet perCompany = c->execute(branch.sql);
        qint64 rows = 0;
        for (int r = 0; r < perCompany.rowCount(); ++r)
            rows += perCompany.value(r, 1).toLongLong();
        EXPECT_GT(rows, 0) << branch.name.toStdString();
    }
}

TEST_F(DefaultDemoDataTest, PaymentsAndReceiptsComeFromEveryTitleOrigin) {
    // Each origin is counted by itself, in payments and in receipts, so that plenty of one cannot
    // hide the lack of another. The origin is a column of the title, hence the joins.
    for (const char* origin : {"B", "P", "R", "O", "C"}) {
        const QVariantMap p{{QStringLiteral("origem"), QString::fromLatin1(origin)}};
        EXPECT_GT(
            scalar(*c,
                   QStringLiteral("SELECT count(*) FROM kavro_fin.pagamento_titulo p"
                                  " JOIN kavro_fin.titulo_pagar t USING (sequencial_titulo_pagar)"
                                  " WHERE t.origem = :origem"),
                   p)
                .toLongLong(),
            0)
            << origin;
        EXPECT_GT(
            scalar(*c,
                   QStringLiteral("SELECT count(*) FROM kavro_fin.recebimento_titulo r"
                                  " JOIN kavro_fin.titulo_receber t"
                                  " USING (sequencial_titulo_receber) WHERE t.origem = :origem"),
                   p)
                .toLongLong(),
            0)
            << origin;
    }
}

TEST_F(DefaultDemoDataTest, DataCoversTheCasesTheReportTreatsApart) {
    // The number each statement gives only has to be above 0, so its exact size may be loose: the
    // foreign currency case counts an account once per quotation. The check digit case multiplies
    // two counts because both are needed: 3 branches and 0 accounts give 0 and fail.
    const struct {
        const char* what;
        // Dates are compared as text here. A plain day has 10 characters, so a longer text carries
        // a time; and '2026-07-01' sorts after '2026-06-30 23:59:59', while '2026-06-30' sorts
        // before it.
        const char* sql;
    } cases[] = {
        {"titles with several cost lines",
         "SELECT count(*) FROM (SELECT 1 FROM kavro_fin.custo_titulo_pagar"
         " GROUP BY sequencial_titulo_pagar HAVING count(*) > 1)"},
        {"paid titles without cost lines",
         "SELECT count(*) FROM kavro_fin.pagamento_titulo p WHERE NOT EXISTS (SELECT 1 FROM"
         " kavro_fin.custo_titulo_pagar c WHERE c.sequencial_titulo_pagar = "
         "p.sequencial_titulo_pagar)"},
        {"movements with a time of day",
         "SELECT count(*) FROM kavro_fin.movimento_bancario WHERE length(data) > 10"},
        {"movements of value 0 or less",
         "SELECT count(*) FROM kavro_fin.movimento_bancario WHERE valor <= 0"},
        {"movements after the last day", "SELECT count(*) FROM kavro_fin.movimento_bancario"
                                         " WHERE data > '2026-06-30 23:59:59'"},
        {"movements without an item",
         "SELECT count(*) FROM kavro_fin.movimento_bancario WHERE codigo_empenho IS NULL"},
        {"inactive accounts", "SELECT count(*) FROM kavro_fin.conta_corrente WHERE ativa = 'N'"},
        {"accounts outside the cash flow",
         "SELECT count(*) FROM kavro_fin.conta_corrente WHERE incide_fluxo = 0"},
        {"accounts in a foreign currency",
         "SELECT count(*) FROM kavro_fin.conta_corrente c JOIN kavro_fin.cotacao_indice i"
         " ON i.codigo_indice = c.codigo_indice WHERE i.valor <> 1"},
        {"branches and accounts without check digit",
         "SELECT (SELECT count(*) FROM kavro_fin.agencia WHERE digito IS NULL) *"
         " (SELECT count(*) FROM kavro_fin.conta_corrente WHERE digito IS NULL)"},
        {"items outside the cash flow",
         "SELECT count(*) FROM kavro_ger.empenho WHERE fluxo_caixa = 0"},
        {"groups outside R, D and I",
         "SELECT count(*) FROM kavro_ger.grupo_empenho WHERE tipo NOT IN ('R', 'D', 'I')"},
        {"open post-dated cheques",
         "SELECT count(*) FROM kavro_fin.cheque_pre WHERE situacao = 'A'"},
        {"local companies", "SELECT count(*) FROM kavro_fis.empresa"
                            " WHERE codigo_empresa_matriz IS NOT NULL"},
        {"companies the demo user may not see", "SELECT count(*) FROM kavro_fis.empresa WHERE "
                                                "kavro_permissao_empresa(codigo_empresa) = 0"},
        {"pending accounting inconsistencies",
         "SELECT count(*) FROM kavro_fis.inconsistencia_pendente"},
    };
    for (const auto& t : cases)
        EXPECT_GT(count(QString::fromUtf8(t.sql)), 0) << t.what;

    // A group of the type is not enough: it needs an item that counts in the cash flow, which the
    // group case above does not ask for.
    for (const char* type : {"R", "D", "I"})
        EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM kavro_ger.grupo_empenho g"
                                       " JOIN kavro_ger.empenho e USING (codigo_grupo_empenho)"
                                       " WHERE g.tipo = '%1' AND e.fluxo_caixa = 1")
                            .arg(QString::fromLatin1(type))),
                  0)
            << type;
}

TEST_F(DefaultDemoDataTest, LogosAreWindowsBitmaps) {
    const dbe::ResultSet logos = c->execute(
        QStringLiteral("SELECT codigo_empresa, logotipo FROM kavro_fis.empresa ORDER BY 1"));
    int withLogo = 0;
    for (int r = 0; r < logos.rowCount(); ++r) {
        const QByteArray bmp = logos.value(r, 1).toByteArray();
        // A null logo also becomes an empty array, so companies without one are passed over and
        // only lower the count.
        if (bmp.isEmpty())
            continue;
        ++withLogo;
        // BM are the two bytes a Windows bitmap file starts with. They say nothing of the rest, so
        // the image is decoded as well; a null image means that failed.
        EXPECT_TRUE(bmp.startsWith("BM")) << logos.value(r, 0).toLongLong();
        EXPECT_FALSE(QImage::fromData(bmp, "BMP").isNull());
    }
    EXPECT_GT(withLogo, 0);
    EXPECT_LT(withLogo, logos.rowCount()); // one company has none
}

// The sum has no date limit, so the balance is asked for a day late enough to include the
// movements dated after 30 June. A demo movement later than 2026-12-31 would make the two differ.
// An account without movements sums to null, which coalesce turns into 0.
TEST_F(DefaultDemoDataTest, DailyBalancesAgreeWithTheMovements) {
    // The trigger-kept balance of each account equals its opening balance plus its movements.
    const dbe::ResultSet rows = c->execute(QStringLiteral(
        "SELECT c.sequencial_conta_corrente,"
        "       kavro_saldo_anterior(c.sequencial_conta_corrente, '2026-12-31'),"
        "       c.saldo_inicial + coalesce((SELECT sum(CASE e.tipo WHEN 'C' THEN m.valor"
        "                                                 ELSE -m.valor END)"
        "                                     FROM kavro_fin.movimento_bancario m"
        "                                     JOIN kavro_fin.especie_movimento e"
        "                                       USING (codigo_especie_movimento)"
        "                                    WHERE m.sequencial_conta_corrente ="
        "                                          c.sequencial_conta_corrente), 0)"
        "  FROM kavro_fin.conta_corrente c"));
    // With no accounts the loop would compare nothing and the test would pass.
    ASSERT_GT(rows.rowCount(), 0);
    // Half a cent of tolerance: amounts added as doubles in another order can differ in their last
    // digits, while a wrong cent still shows.
    for (int r = 0; r < rows.rowCount(); ++r)
        EXPECT_NEAR(rows.value(r, 1).toDouble(), rows.value(r, 2).toDouble(), 0.005)
            << "account " << rows.value(r, 0).toLongLong();
}

// The loader writes with the triggers set aside and builds what they keep at the end: the
// database it leaves must be the one row-by-row writing would have left, triggers included.

// Every trigger, index, table and view of the database's files, as the database keeps them.
std::vector<QStringList> schemaObjects(dbe::HostConnection& c) {
    // Each object becomes five texts: schema, type, name, table and SQL. Users of the list pick
    // the type and the name by position, 1 and 2. SQLite keeps no SQL for the indexes it makes
    // itself, and that null becomes an empty text.
    std::vector<QStringList> objects;
    // A schema name cannot be a bound parameter, so it is put into the text. The fixed order of
    // schemas, with type and name inside each, lets two lists be compared index by index.
    for (const char* schema : {"main", "kavro_fis", "kavro_fin", "kavro_ger"}) {
        const dbe::ResultSet rows =
            c.execute(QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_master"
                                     " ORDER BY type, name")
                          .arg(QString::fromLatin1(schema)));
        for (int r = 0; r < rows.rowCount(); ++r) {
            objects.push_back({QString::fromLatin1(schema), rows.value(r, 0).toString(),
                               rows.value(r, 1).toString(), rows.value(r, 2).toString(),
                               rows.value(r, 3).toString()});
        }
    }
    return objects;
}

TEST_F(DefaultDemoDataTest, TheLoadedDatabaseHasEveryObjectOfANewOneAsItWasWritten) {
    kavro::test::TempDir fresh;
    const QString empty = fresh.filePath(QStringLiteral("new"));
    // A database made without any load serves as the model for the comparison.
    kavro::sqlite_server::createDatabase(empty, {QString::fromLatin1(password), false});
    const std::vector<QStringList> expected = schemaObjects(*connect(empty));
    const std::vector<QStringList> loaded = schemaObjects(*c);
    // If the model had no triggers, equal lists would not prove that the load put them back.
    ASSERT_GT(std::count_if(expected.begin(), expected.end(),
                            [](const QStringList& o) { return o[1] == QLatin1String("trigger"); }),
              0);
    // The planner's statistics are the load's own addition.
    std::vector<QStringList> loadedWithoutStatistics;
    // Only the names are looked at, so tables such as sqlite_stat1 drop out and all other
    // additions remain and fail the size check.
    for (const QStringList& object : loaded) {
        if (!object[2].startsWith(QLatin1String("sqlite_stat")))
            loadedWithoutStatistics.push_back(object);
    }
    // One object missing or added would shift all that follow, so the sizes must agree before the
    // lists are compared. The SQL text is part of each entry: a trigger put back with other
    // wording or spacing fails too.
    ASSERT_EQ(loadedWithoutStatistics.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(loadedWithoutStatistics[i], expected[i]) << i;
}

TEST_F(DefaultDemoDataTest, TheDaySummaryAndTheBalancesEqualAFullSumOfTheMovements) {
    kavro::maintenance::SummaryMaintenance maintenance(*c);
    const kavro::maintenance::CheckResult check = maintenance.check();
    // The load must leave no day marked, unlike a later write, which marks its day as the last
    // test shows.
    EXPECT_EQ(check.markedDays, 0);
    for (const auto& difference : check.differences)
        ADD_FAILURE() << kavro::maintenance::SummaryMaintenance::describe(difference).toStdString();
    // An empty summary checked against no movements would also show no differences.
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM kavro_fin.fluxo_caixa_dia")), 0);
    // One balance row is expected for each account and day with movements: two movements of an
    // account on the same day, one with a time, count once because date() drops the time. The
    // joined text stays unambiguous without a separator, as the day always takes the last 10
    // characters.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM kavro_fin.saldo_diario")),
              count(QStringLiteral("SELECT count(DISTINCT sequencial_conta_corrente || date(data))"
                                   "  FROM kavro_fin.movimento_bancario")));
}

TEST(DemoDataTest, RowsWrittenAfterTheLoadAreKeptByTheTriggersAgain) {
    kavro::test::TempDir dir;
    const QString folder = dir.filePath(QStringLiteral("demo"));
    kavro::demo::loadSqliteDemo(folder, options(3, 300), password);
    auto c = connect(folder);
    // A subquery rather than a fixed number, since the account keys are the loader's choice. The
    // balance and the insert both use it and so speak of the same account.
    const QString account = QStringLiteral("(SELECT min(sequencial_conta_corrente)"
                                           "   FROM kavro_fin.conta_corrente)");
    const QString balance =
        QStringLiteral("SELECT kavro_saldo_anterior(%1, '2030-01-01')").arg(account);
    // Read before the insert, whose LIMIT 1 matters: it pairs species with histories, and without
    // the limit each pair would add its own 123.45. The balance day, 2030-01-01, lies after the
    // credit.
    const double before = scalar(*c, balance).toDouble();
    // A credit on a day of its own, through the database's own SQL.
    c->execute(
        QStringLiteral(
            "INSERT INTO kavro_fin.movimento_bancario (sequencial_conta_corrente, data, valor,"
            "       codigo_especie_movimento, codigo_historico, codigo_empresa, codigo_empenho)"
            " SELECT %1, '2029-05-17', 123.45, e.codigo_especie_movimento, "
            "h.codigo_historico_bancario,"
            "        (SELECT min(codigo_empresa) FROM kavro_fis.empresa), h.codigo_empenho"
            "   FROM kavro_fin.especie_movimento e, kavro_fin.historico_bancario h"
            "  WHERE e.tipo = 'C' ORDER BY e.codigo_especie_movimento, h.codigo_historico_bancario"
            "  LIMIT 1")
            .arg(account));
    EXPECT_NEAR(scalar(*c, balance).toDouble(), before + 123.45, 0.005);
    // The balance follows the write at once, while the day's cash flow is only noted as pending,
    // in one row.
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM kavro_fin.fluxo_caixa_pendente"
                                        " WHERE dia = '2029-05-17'"))
                  .toInt(),
              1);
}

} // namespace
