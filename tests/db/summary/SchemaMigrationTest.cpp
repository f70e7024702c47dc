// The schema migrations: a database of an earlier build (no summary, balances kept the old way)
// upgraded gives the figures of a new one, the migrations run once and again without harm, and
// the classification view reads the same on both servers.
#include "CashFlowFixture.h"
#include "Scalar.h"
#include "kavro/maintenance/SummaryMaintenance.h"
#include "kavro/schema/MigrationScripts.h"
#include "kavro/schema/Migrations.h"

#include <QRegularExpression>
#include <dbe/Database.h>
#include <dbe/HostConnection.h>
#include <gtest/gtest.h>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;

const QString extraMovement = QStringLiteral(
    "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa,"
    " sequencial_conta_corrente, data, codigo_historico, codigo_especie_movimento,"
    " codigo_empenho, valor) VALUES (70, 5, 1, '2026-03-18', 1, 2, 101, 45.5)");

QStringList lines(const dbe::ResultSet& rows) {
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << rows.value(r, c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// What the report can read: the summary's rows and every account's balance on every day.
QStringList figures(dbe::HostConnection& c, bool postgres) {
    QStringList out = lines(c.execute(
        QStringLiteral(
            "SELECT %1, extrato, codigo_empresa, codigo_empresa_local, codigo_especie_movimento,"
            " origem, codigo_empenho, empenho_caixa, round(valor, 2) FROM kavro_fin.fluxo_caixa_dia"
            " ORDER BY 1, 2, 3, 4, 5, 6, 7, 8")
            .arg(postgres ? QStringLiteral("to_char(data, "
                                           "'YYYY-MM-DD HH24:MI')")
                          : QStringLiteral("substr(data || ' 00:00', "
                                           "1, 16)"))));
    for (int day = 1; day <= 31; ++day) {
        const QString date = QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0'));
        out << lines(c.execute(
            QStringLiteral("SELECT sequencial_conta_corrente, %1(sequencial_conta_corrente, '%2')"
                           " FROM kavro_fin.conta_corrente ORDER BY 1")
                .arg(postgres ? QStringLiteral("kavro_fin.saldo_anterior")
                              : QStringLiteral("kavro_saldo_anterior"),
                     date)));
    }
    return out;
}

// Takes the database back to what an earlier build made: no summary nor its triggers, the
// balances as closing balances kept by row triggers (here: filled once, with their triggers
// gone), no record of migrations.
void makeItAnEarlierBuild(dbe::HostConnection& owner, bool postgres) {
    if (postgres) {
        owner.execute(QStringLiteral(
            "DROP FUNCTION kavro_fin.fluxo_caixa_dias_alterados(),"
            " kavro_fin.fluxo_caixa_tabela_esvaziada(), kavro_fin.saldo_diario_lanca(),"
            " kavro_fin.saldo_diario_esvazia(), kavro_fin.atualiza_fluxo_caixa_dia(),"
            " kavro_fin.reconstroi_fluxo_caixa_dia(), kavro_fin.compacta_saldo_diario(),"
            " kavro_fin.reconstroi_saldo_diario() CASCADE;"
            " DROP VIEW kavro_fin.fluxo_caixa_movimento;"
            " DROP TABLE kavro_fin.fluxo_caixa_dia, kavro_fin.fluxo_caixa_pendente,"
            " kavro_fin.saldo_diario, kavro.kavro_migracao CASCADE;"
            " CREATE TABLE kavro_fin.saldo_diario (sequencial_conta_corrente bigint NOT NULL,"
            "   data date NOT NULL, saldo numeric NOT NULL,"
            "   PRIMARY KEY (sequencial_conta_corrente, data))"));
    } else {
        const dbe::ResultSet triggers = owner.execute(
            QStringLiteral("SELECT name FROM kavro_fin.sqlite_master WHERE type = 'trigger'"
                           " AND name <> 'especie_movimento_tipo_fixo'"));
        for (int r = 0; r < triggers.rowCount(); ++r)
            owner.execute(
                QStringLiteral("DROP TRIGGER kavro_fin.%1").arg(triggers.value(r, 0).toString()));
        for (const char* view :
             {"fluxo_caixa_movimento", "fluxo_caixa_atualiza", "fluxo_caixa_marca"})
            owner.execute(QStringLiteral("DROP VIEW kavro_fin.%1").arg(QString::fromLatin1(view)));
        for (const char* table : {"kavro_fin.fluxo_caixa_dia", "kavro_fin.fluxo_caixa_pendente",
                                  "kavro_fin.saldo_diario", "main.kavro_migracao"})
            owner.execute(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(table)));
        owner.execute(QStringLiteral(
            "CREATE TABLE kavro_fin.saldo_diario (sequencial_conta_corrente INTEGER NOT NULL,"
            " data DATE NOT NULL, saldo NUMERIC NOT NULL,"
            " PRIMARY KEY (sequencial_conta_corrente, data)) WITHOUT ROWID"));
    }
    // A balance table of the earlier kind, with rows of its own.
    owner.execute(
        QStringLiteral("INSERT INTO kavro_fin.saldo_diario (sequencial_conta_corrente, data, saldo)"
                       " SELECT sequencial_conta_corrente, '2026-03-02', saldo_inicial + 1"
                       "   FROM kavro_fin.conta_corrente"));
}

class SchemaMigrationTest : public kavro::test::DriverTest {};

TEST_P(SchemaMigrationTest, AnEarlierBuildsDatabaseUpgradedGivesTheFiguresOfANewOne) {
    const bool postgres = GetParam() == TestDriver::Postgres;
    CashFlowDatabase fresh(GetParam());
    QStringList expected;
    {
        const auto owner = fresh.ownerConnection();
        owner->execute(extraMovement);
        kavro::maintenance::SummaryMaintenance(*owner).refresh();
        expected = figures(*owner, postgres);
    }

    CashFlowDatabase earlier(GetParam());
    const auto owner = earlier.ownerConnection();
    makeItAnEarlierBuild(*owner, postgres);
    owner->execute(extraMovement); // written while no trigger kept anything

    dbe::Database database;
    database.adopt(owner->handle());
    const QList<kavro::schema::Migration> known = kavro::schema::knownMigrations(database);
    ASSERT_GE(known.size(), 2);
    EXPECT_EQ(known[0].name, QStringLiteral("resumo_fluxo_caixa_dia"));
    EXPECT_TRUE(kavro::schema::appliedMigrations(database).isEmpty());
    EXPECT_EQ(kavro::schema::pendingMigrations(database), known);

    EXPECT_EQ(kavro::schema::upgrade(database), known.size());
    EXPECT_EQ(kavro::schema::appliedMigrations(database), known);
    EXPECT_TRUE(kavro::schema::pendingMigrations(database).isEmpty());
    EXPECT_EQ(kavro::schema::upgrade(database), 0);
    EXPECT_EQ(figures(*owner, postgres), expected);

    // The triggers are back: a change after the upgrade is kept as on a new database.
    owner->execute(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET valor = 60"
                                  " WHERE sequencial_movimento_bancario = 70"));
    kavro::maintenance::SummaryMaintenance maintenance(*owner);
    maintenance.refresh();
    EXPECT_TRUE(maintenance.check().clean());

    // Run again over themselves (a record lost), the migrations change no figure.
    const QStringList upgraded = figures(*owner, postgres);
    owner->execute(postgres ? QStringLiteral("DELETE FROM kavro.kavro_migracao")
                            : QStringLiteral("DELETE FROM main.kavro_migracao"));
    EXPECT_EQ(kavro::schema::upgrade(database), known.size());
    EXPECT_EQ(figures(*owner, postgres), upgraded);
    database.release();
}

INSTANTIATE_TEST_SUITE_P(Drivers, SchemaMigrationTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

// The movement classification is one text on both servers: the two views' bodies are equal
// once schema names, casts and spacing are set aside.
TEST(ClassificationViewTest, BothServersViewsAreOneText) {
    const auto body = [](const QString& driver) {
        for (const auto& script : kavro::schema::migrationScripts(driver)) {
            const QString start = QStringLiteral("CREATE VIEW kavro_fin.fluxo_caixa_movimento AS");
            const qsizetype at = script.sql.indexOf(start);
            if (at < 0)
                continue;
            QString text = script.sql.mid(at, script.sql.indexOf(QLatin1Char(';'), at) - at);
            text.remove(QStringLiteral("kavro_fin."));
            text.remove(QRegularExpression(QStringLiteral("::\\w+")));
            return text.simplified();
        }
        return QString();
    };
    const QString sqlite = body(QStringLiteral("SQLITE"));
    ASSERT_GT(sqlite.size(), 1000);
    EXPECT_EQ(body(QStringLiteral("POSTGRES")), sqlite);
}

} // namespace
