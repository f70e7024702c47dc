// kavro_saldo_anterior and kavro_valor_indice on a small hand-made ledger.

#include "KavroTestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <dbe/DbError.h>
#include <gtest/gtest.h>

using kavro::test::KavroTestDatabase;
using kavro::test::scalar;

namespace {

// How many files of the folder this process still holds open.
int openFilesIn(const QString& folder) {
    // Links under /proc/self/fd name resolved paths, so the folder is resolved too; a symbolic
    // link on the way to it would otherwise match nothing. The closing slash keeps a sibling such
    // as banco2 from counting as banco.
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
        count += fd.symLinkTarget().startsWith(prefix) ? 1 : 0;
    return count;
}

// Each test gets a new database with two accounts and no movements, adds what it needs through
// move(), and reads the results through the SQL functions.
class BalanceFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        c = database.connect();
        // Account 1 opens at 1000.00 and takes the movements; account 2 opens at 250.00 and stays
        // without them. Index 2 is quoted on 2 and 5 January with a gap between, index 1 has a
        // single quotation of 1, and index 3 has none: the cases the index test tells apart.
        c->execute(QStringLiteral(
            "INSERT INTO kavro_fin.banco VALUES (1, 'Banco do Brasil S.A.');"
            "INSERT INTO kavro_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia,"
            " nome_agencia) VALUES (1, 1, '1234', 'AG. CENTRO');"
            "INSERT INTO kavro_fin.indice VALUES (1, 'REAL', 'R$'), (2, 'DÓLAR', 'US$'),"
            " (3, 'SEM COTAÇÃO', 'X');"
            "INSERT INTO kavro_fin.cotacao_indice VALUES (2, '2026-01-02', 5.10),"
            " (2, '2026-01-05', 5.20), (1, '2025-01-01', 1);"
            "INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa,"
            " sequencial_agencia, numero_conta, nome_conta, codigo_indice, saldo_inicial) VALUES"
            " (1, 1, 1, '10001', 'MOVIMENTO', NULL, 1000.00),"
            " (2, 1, 1, '10002', 'PARADA', NULL, 250.00);"
            "INSERT INTO kavro_fin.especie_movimento VALUES (1, 'CRÉDITO', 'C'), (2, 'DÉBITO', "
            "'D');"
            "INSERT INTO kavro_fin.historico_bancario (codigo_historico_bancario, descricao)"
            " VALUES (1, 'LANÇAMENTO')"));
    }

    // Writes to account 1. Species 1 adds the value and species 2 takes it off, so the tests pass
    // positive values. The date is text so that it can carry a time of day.
    void move(int seq, const QString& date, int species, double value) {
        c->execute(QStringLiteral("INSERT INTO kavro_fin.movimento_bancario"
                                  " (sequencial_movimento_bancario, codigo_empresa,"
                                  "  sequencial_conta_corrente, data, codigo_historico,"
                                  "  codigo_especie_movimento, valor)"
                                  " VALUES (:seq, 1, 1, :data, 1, :especie, :valor)"),
                   {{"seq", seq}, {"data", date}, {"especie", species}, {"valor", value}});
    }

    // The day is a QVariant so that a test can pass a date, a text or null.
    QVariant balance(int account, const QVariant& day) {
        return scalar(*c, QStringLiteral("SELECT kavro_saldo_anterior(:conta, :dia)"),
                      {{"conta", account}, {"dia", day}});
    }

    void expectBalances(const std::vector<std::pair<QDate, double>>& expected) {
        for (const auto& [day, value] : expected)
            EXPECT_DOUBLE_EQ(balance(1, day).toDouble(), value) << day.toString().toStdString();
    }

    // Declared before the connection and so destroyed after it: the session closes while its
    // database object still exists.
    KavroTestDatabase database;
    std::unique_ptr<dbe::HostConnection> c;
};

TEST_F(BalanceFunctionsTest, BalanceAtTheEndOfEachDayFollowsEveryChangeOfTheLedger) {
    // On the 5th, 1000 + 200 - 50 = 1150; the 6th has no movement and repeats it; on the 7th, 1150
    // - 300 = 850; the 10th adds 0.10 and 0.20.
    move(1, QStringLiteral("2026-01-05"), 1, 200.00);
    move(2, QStringLiteral("2026-01-05 10:30:00"), 2, 50.00); // a time of day stays on its day
    move(3, QStringLiteral("2026-01-07"), 2, 300.00);
    move(4, QStringLiteral("2026-01-10"), 1, 0.10);
    move(5, QStringLiteral("2026-01-10"), 1, 0.20);
    // Worked by hand from the opening balance 1000.00:
    expectBalances({{QDate(2026, 1, 4), 1000.00},
                    {QDate(2026, 1, 5), 1150.00},
                    {QDate(2026, 1, 6), 1150.00},
                    {QDate(2026, 1, 7), 850.00},
                    {QDate(2026, 1, 10), 850.30},
                    {QDate(2026, 3, 31), 850.30}}); // long after the last movement

    move(6, QStringLiteral("2026-01-06"), 1, 25.00); // written after later days exist
    // This was the only movement of the 7th, which must then read the same as the 6th.
    c->execute(QStringLiteral("DELETE FROM kavro_fin.movimento_bancario"
                              " WHERE sequencial_movimento_bancario = 3"));
    c->execute(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET valor = 250.00"
                              " WHERE sequencial_movimento_bancario = 1"));
    // The opening balance shifts each day, even the 4th, which comes before the first movement.
    c->execute(QStringLiteral("UPDATE kavro_fin.conta_corrente SET saldo_inicial = 2000.00"
                              " WHERE sequencial_conta_corrente = 1"));
    // 2000 + 250 - 50 = 2200 on the 5th; + 25 = 2225 on the 6th; + 0.30 on the 10th.
    expectBalances({{QDate(2026, 1, 4), 2000.00},
                    {QDate(2026, 1, 5), 2200.00},
                    {QDate(2026, 1, 6), 2225.00},
                    {QDate(2026, 1, 7), 2225.00},
                    {QDate(2026, 1, 10), 2225.30}});

    // A changed date touches two days: the 25.00 leaves the 6th, 2225 - 25 = 2200, and arrives on
    // the 9th, 2200 + 25 = 2225.
    c->execute(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET data = '2026-01-09'"
                              " WHERE sequencial_movimento_bancario = 6"));
    expectBalances({{QDate(2026, 1, 6), 2200.00}, {QDate(2026, 1, 9), 2225.00}});
}

// An unknown account and a null day give null, while a date written in another form fails the
// statement. A time of day in the argument is accepted and does not change the result.
TEST_F(BalanceFunctionsTest, BalanceEdgeArguments) {
    EXPECT_DOUBLE_EQ(balance(2, QDate(2026, 1, 1)).toDouble(), 250.00); // never moved
    EXPECT_TRUE(balance(99, QDate(2026, 1, 1)).isNull());               // no such account
    EXPECT_TRUE(balance(1, QVariant()).isNull());
    EXPECT_DOUBLE_EQ(balance(1, QStringLiteral("2026-01-01 23:59:59")).toDouble(), 1000.00);
    EXPECT_THROW(balance(1, QStringLiteral("01/01/2026")), dbe::DbError);
}

TEST_F(BalanceFunctionsTest, IndexValueIsTheLastQuotationKnownOnTheDay) {
    const struct {
        // Index and expected value are QVariants because null has a meaning in both: no index
        // given, which is worth 1.0, and no value found.
        QVariant index;
        QDate day;
        QVariant expected;
    } cases[] = {
        {2, QDate(2026, 1, 2), 5.10},       {2, QDate(2026, 1, 3), 5.10}, // Saturday keeps Friday's
        {2, QDate(2026, 1, 5), 5.20},       {2, QDate(2026, 6, 1), 5.20},
        {2, QDate(2025, 12, 31), 5.10}, // before the first quotation, the first one
        {1, QDate(2026, 1, 5), 1.0},        {QVariant(), QDate(2026, 1, 5), 1.0}, // reais
        {3, QDate(2026, 1, 5), QVariant()},                                       // never quoted
    };
    for (const auto& t : cases) {
        const QVariant value = scalar(*c, QStringLiteral("SELECT kavro_valor_indice(:i, :d)"),
                                      {{"i", t.index}, {"d", t.day}});
        if (t.expected.isNull())
            EXPECT_TRUE(value.isNull()) << t.day.toString().toStdString();
        else
            EXPECT_DOUBLE_EQ(value.toDouble(), t.expected.toDouble())
                << t.index.toString().toStdString() << " " << t.day.toString().toStdString();
    }
}

TEST_F(BalanceFunctionsTest, ConnectionLetsGoOfItsFilesOnceTheFunctionsHaveRun) {
    move(1, QStringLiteral("2026-01-05"), 1, 200.00);
    c.reset();
    // Counted after the fixture's own connection is gone, so that only the session opened below
    // can change the number.
    const int before = openFilesIn(database.folder());
    {
        const auto session = database.connect();
        // Shows that the count does see a session's files; without this the last comparison could
        // hold with nothing ever counted.
        ASSERT_GT(openFilesIn(database.folder()), before);
        // Twice each, so that the second call runs the statements kept from the first.
        for (int i = 0; i < 2; ++i) {
            EXPECT_DOUBLE_EQ(scalar(*session, QStringLiteral("SELECT kavro_saldo_anterior(1, "
                                                             "'2026-01-05')"))
                                 .toDouble(),
                             1200.00);
            EXPECT_DOUBLE_EQ(scalar(*session, QStringLiteral("SELECT kavro_saldo_anterior(2, "
                                                             "'2025-01-01')"))
                                 .toDouble(),
                             250.00); // no daily balance: the opening one
            EXPECT_DOUBLE_EQ(scalar(*session, QStringLiteral("SELECT kavro_valor_indice(2, "
                                                             "'2026-01-03')"))
                                 .toDouble(),
                             5.10);
        }
    }
    // A statement left open would keep the connection, and its files, alive after its close.
    EXPECT_EQ(openFilesIn(database.folder()), before);
}

} // namespace
