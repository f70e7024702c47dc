// An account's balance while its days wait for the summing: what the balance function gives
// follows every write as soon as the asking session can see it (its own writes inside an open
// transaction, their rollback, another session's commit, the summing itself), also when the
// same session asked for the same balance just before.
#include "CashFlowFixture.h"
#include "Scalar.h"
#include "SummaryWriters.h"
#include "kavro/maintenance/SummaryMaintenance.h"

#include <dbe/HostConnection.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;

// Compares two answers for one account, both taken through the same connection: the database's
// balance function and a sum made straight from the movements. The sum doesn't use the function,
// so a stale answer from the function shows up as a difference between the two.
class MarkedDayBalanceTest : public kavro::test::DriverTest {
protected:
    bool postgres() const { return GetParam() == TestDriver::Postgres; }

    // The function has a different name on each driver, but takes the same account and day.
    double balance(dbe::HostConnection& c, int account, const QString& day) const {
        return kavro::test::scalar(
                   c,
                   QStringLiteral("SELECT %1(:conta, :dia)")
                       .arg(postgres() ? QStringLiteral("kavro_fin.saldo_anterior")
                                       : QStringLiteral("kavro_saldo_anterior")),
                   {{QStringLiteral("conta"), account}, {QStringLiteral("dia"), day}})
            .toDouble();
    }

    // The same balance summed here from the movements, as the session sees them.
    double fromMovements(dbe::HostConnection& c, int account, const QString& day) const {
        // The time of day is cut off before comparing, so a movement at any hour of the asked day
        // counts.
        const QString dayOf = postgres() ? QStringLiteral("m.data::date <= CAST(:dia AS date)")
                                         : QStringLiteral("date(m.data) <= :dia");
        // Opening balance plus the 'C' movements minus all others, rounded to cents. The coalesce
        // keeps an account without movements at its opening balance, where the bare sum would give
        // null.
        return kavro::test::scalar(
                   c,
                   QStringLiteral("SELECT round(c.saldo_inicial + coalesce((SELECT sum(CASE e.tipo"
                                  " WHEN 'C' THEN m.valor ELSE -m.valor END)"
                                  " FROM kavro_fin.movimento_bancario m"
                                  " JOIN kavro_fin.especie_movimento e"
                                  " ON e.codigo_especie_movimento = m.codigo_especie_movimento"
                                  " WHERE m.sequencial_conta_corrente = c.sequencial_conta_corrente"
                                  " AND %1), 0), 2)"
                                  " FROM kavro_fin.conta_corrente c"
                                  " WHERE c.sequencial_conta_corrente = :conta")
                       .arg(dayOf),
                   {{QStringLiteral("conta"), account}, {QStringLiteral("dia"), day}})
            .toDouble();
    }
};

// Inserts for account 1, the account the test asks about. The key must be new for each insert, and
// the rolled back 71 is not used again.
QString movement(int key, const char* day, double value) {
    return QStringLiteral("INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario,"
                          " codigo_empresa, sequencial_conta_corrente, data, codigo_historico,"
                          " codigo_especie_movimento, codigo_empenho, valor)"
                          " VALUES (%1, 5, 1, '%2', 1, 1, 101, %3)")
        .arg(key)
        .arg(QString::fromLatin1(day))
        .arg(value);
}

// One reader session stays open through all steps, so each question follows an earlier one in the
// same session. The other writes come through separate connections.
TEST_P(MarkedDayBalanceTest, ABalanceAskedAgainFollowsEveryWriteTheSessionCanSee) {
    CashFlowDatabase database(GetParam());
    const auto reader = database.ownerConnection();
    const auto other = database.ownerConnection();
    const auto writer = kavro::test::outsideWriter(GetParam(), database);
    // The day is marked first, so the later writes find their day marked already.
    writer->execute(movement(70, "2026-03-10", 10));

    // A step is one write or maintenance run; movesBalance says whether the balance must differ
    // from the one before it.
    struct Step {
        const char* name;
        std::function<void()> run;
        bool movesBalance;
    };
    // The order matters, as each step builds on the last. The balance shifts by 250, back by 250,
    // then by 37.5, by 2 (10 becomes 12), by nothing at the summing, and by 5.
    const std::vector<Step> steps{
        {"the session's own write in an open transaction",
         [&] {
             // Left open on purpose: the checks after this step run inside the transaction, and
             // the next step rolls it back.
             reader->beginTransaction();
             reader->execute(movement(71, "2026-03-10", 250));
         },
         true},
        {"the rollback of that transaction", [&] { reader->rollback(); }, true},
        {"another session's commit on the marked day",
         [&] { other->execute(movement(72, "2026-03-10", 37.5)); }, true},
        {"an outside writer's update of a value on the marked day",
         [&] {
             writer->execute(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET valor = 12"
                                            " WHERE sequencial_movimento_bancario = 70"));
         },
         true},
        {"the summing of the marked days",
         [&] { kavro::maintenance::SummaryMaintenance(*other).refresh(); }, false},
        {"a write after the summing", [&] { other->execute(movement(73, "2026-03-10", 5)); }, true},
    };

    const QString day = QStringLiteral("2026-03-10");
    const QString later = QStringLiteral("2026-03-31");
    // This first question also gives the session an earlier answer that it could wrongly repeat
    // after the first step. The assert stops the test if the two sums already disagree here.
    double before = balance(*reader, 1, later);
    ASSERT_DOUBLE_EQ(before, fromMovements(*reader, 1, later));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        // Asks for the marked day itself and for a later date whose balance has to include that
        // day.
        for (const QString& asked : {day, later}) {
            EXPECT_DOUBLE_EQ(balance(*reader, 1, asked), fromMovements(*reader, 1, asked))
                << asked.toStdString();
        }
        const double now = balance(*reader, 1, later);
        // Agreement alone would also hold if a write never reached the reader, so the balance must
        // also be seen to move, or to stay put after the summing.
        if (step.movesBalance) {
            EXPECT_NE(now, before);
        } else {
            EXPECT_DOUBLE_EQ(now, before);
        }
        // Each step is measured against the one before it, not against the start; the rollback
        // returns to the starting balance and still counts as a move.
        before = now;
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, MarkedDayBalanceTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
