// The Kavro server objects on PostgreSQL, installed into a database of their own on the test
// server: session privacy, session state, permissions, error texts, balances and the install.
#include "kavro/postgres_server/PostgresServer.h"

#include "PostgresTestDatabase.h"
#include "Scalar.h"
#include "TempDir.h"
#include "dbe/AccentFolding.h"
#include "dbe/DbError.h"
#include "dbe/HostConnection.h"
#include "kavro/sqlite_server/SqliteServer.h"

#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

namespace {

namespace pg = kavro::postgres_server;

const QString driver = QStringLiteral("POSTGRES");

// Roles and databases are named server-wide, so a random number keeps runs that share a server
// from colliding.
QString randomSuffix() {
    return QString::number(QRandomGenerator::global()->bounded(100000000));
}

// The database is shared by the suite, while each test gets a new session in db. Session state
// therefore starts empty, but table rows left by an earlier test remain, so tests that need exact
// contents truncate first.
class PostgresServerTest : public ::testing::Test {
protected:
    // GoogleTest also calls this for the suite derived from this class. Both use the same static
    // members, one after the other, and each builds its own database.
    static void SetUpTestSuite() {
        if (const auto conninfo = kavro::test::postgresConninfo()) {
            try {
                database_ = std::make_unique<kavro::test::PostgresTestDatabase>(*conninfo);
            } catch (const std::exception& e) {
                // A failure here must fail every test, not pass for a skip.
                setUpError_ = QString::fromUtf8(e.what());
            }
        }
    }
    static void TearDownTestSuite() { database_.reset(); }

    void SetUp() override {
        if (!kavro::test::driverAvailable(kavro::test::TestDriver::Postgres))
            return;
        // Being fatal, this stops the test before db or the body could use a database that was
        // never created.
        ASSERT_TRUE(setUpError_.isEmpty())
            << "setting up the database failed: " << setUpError_.toStdString();
        db = std::make_unique<dbe::HostConnection>(driver, params());
    }

    static dbe::ParamList params() { return database_->params(); }

    // The shared scalar() on another session, and on this test's own.
    static QVariant scalar(dbe::HostConnection& c, const QString& sql, const QVariantMap& p = {}) {
        // The qualified name is needed: inside the class, scalar finds the member functions, and
        // the call would come back to this one.
        return kavro::test::scalar(c, sql, p);
    }
    QVariant scalar(const QString& sql, const QVariantMap& p = {}) { return scalar(*db, sql, p); }

    // Returns the message of the DbError that the action must throw. If it throws nothing, a
    // failure is recorded and an empty text returned, so the caller carries on; other exceptions
    // pass through.
    static QString errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const dbe::DbError& e) {
            return e.message();
        }
        ADD_FAILURE() << "expected a DbError";
        return {};
    }

    static inline std::unique_ptr<kavro::test::PostgresTestDatabase> database_;
    static inline QString setUpError_;
    std::unique_ptr<dbe::HostConnection> db;
};

// Two sessions write the same names and keys, then read, delete and update. Afterwards one of them
// ends, and its leftover rows must be cleared by the other.
TEST_F(PostgresServerTest, SessionTablesArePrivateToEachSession) {
    dbe::HostConnection other(driver, params());
    const QString writeSession = QStringLiteral(
        "INSERT INTO kavro.kavro_session (name, n_value, c_value) VALUES (:name, :n, :value)");
    // Upper-case names and odd spacing are deliberate: the server folds unquoted names, and the
    // driver must find the parameters in this spelling too.
    const QString writeList = QStringLiteral(
        "INSERT INTO KAVRO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )");
    // LANGUAGE gets n_value 2 and SERVER NAME below gets 1, so ordering by n_value puts 'X' in the
    // first row.
    db->execute(writeSession, {{QStringLiteral("name"), QStringLiteral("*BDE*LANGUAGE")},
                               {QStringLiteral("n"), 2},
                               {QStringLiteral("value"), QStringLiteral("3")}});
    db->execute(writeSession, {{QStringLiteral("name"), QStringLiteral("*BDE*SERVER NAME")},
                               {QStringLiteral("n"), 1},
                               {QStringLiteral("value"), QStringLiteral("X")}});
    // The number travels as text and must arrive in numero as 7.
    db->execute(writeList,
                {{QStringLiteral("CHAVE"), 1}, {QStringLiteral("DADOS"), QStringLiteral("7")}});
    // The same name is already stored by the first session, so names must not be unique across
    // sessions.
    other.execute(writeSession, {{QStringLiteral("name"), QStringLiteral("*BDE*LANGUAGE")},
                                 {QStringLiteral("n"), 1},
                                 {QStringLiteral("value"), QStringLiteral("2")}});
    other.execute(writeList,
                  {{QStringLiteral("CHAVE"), 1}, {QStringLiteral("DADOS"), QStringLiteral("8")}});

    const dbe::ResultSet mine = db->execute(QStringLiteral(
        "select * from kavro.kavro_session where name like '*BDE*%' order by n_value"));
    ASSERT_EQ(mine.rowCount(), 2);
    ASSERT_EQ(mine.columnCount(), 3) << "the session identity stays hidden";
    EXPECT_EQ(mine.value(0, mine.columnIndex(QStringLiteral("c_value"))),
              QVariant(QStringLiteral("X")));
    // Both sessions used key 1; a shared list would give 7 + 8 = 15.
    EXPECT_EQ(scalar(QStringLiteral("select sum(numero) from kavro.clausula_in where chave = 1")),
              QVariant(7.0));

    // Deleting and updating reach only the session's own rows.
    EXPECT_EQ(
        db->execute(QStringLiteral("delete from kavro.kavro_session where name like '*BDE*%'"))
            .rowsAffected(),
        2);
    // The update has no condition, yet it must report one row although two sessions hold a row.
    EXPECT_EQ(db->execute(QStringLiteral("update kavro.clausula_in set numero = 0")).rowsAffected(),
              1);
    // The other session still sees its own values, "2" here and 8 below, and neither a deleted row
    // nor a 0.
    EXPECT_EQ(scalar(other, QStringLiteral("select c_value from kavro.kavro_session")),
              QVariant(QStringLiteral("2")));
    EXPECT_EQ(scalar(other, QStringLiteral("select numero from kavro.clausula_in")), QVariant(8.0));

    // Rows of a session that ended go at the next clearing of any session.
    const qint64 otherPid = scalar(other, QStringLiteral("select pg_backend_pid()")).toLongLong();
    // The process id had to be read before this, since a closed session can no longer be asked for
    // it.
    other.close();
    // Waits at most 500 times 10 ms, about five seconds, until the server no longer lists the
    // process. Before that the session still counts as alive, and its rows would rightly be kept.
    for (int wait = 0; wait < 500; ++wait) { // the server ends a backend shortly after its client
        if (scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = :p"),
                   {{QStringLiteral("p"), otherPid}})
                .toLongLong() == 0)
            break;
        QThread::msleep(10);
    }
    db->execute(QStringLiteral("delete from kavro.clausula_in where chave = 1"));
    // The tables behind the views are counted directly, because the views would hide another
    // session's rows whether or not they had been removed. A single delete on clausula_in has to
    // clear both tables.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from kavro.clausula_in_linha where sessao_pid = :p"),
               {{QStringLiteral("p"), otherPid}}),
        QVariant(qint64(0)));
    EXPECT_EQ(scalar(QStringLiteral(
                         "select count(*) from kavro.kavro_session_linha where sessao_pid = :p"),
                     {{QStringLiteral("p"), otherPid}}),
              QVariant(qint64(0)));
}

// The server may give a new session the process id of an old one, so the id alone cannot say who
// owns a row.
TEST_F(PostgresServerTest, RowsLeftByAnEarlierSessionWithTheSameProcessIdStayHidden) {
    // Imitates such a leftover by writing to the underlying table directly, with this session's
    // process id but a start time one hour too early.
    db->execute(QStringLiteral(
        "insert into kavro.kavro_session_linha (sessao_pid, sessao_inicio, name, c_value)"
        " values (pg_backend_pid(), kavro.inicio_sessao() - interval '1 hour', '*BDE*LANGUAGE', "
        "'3')"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kavro.kavro_session")),
              QVariant(qint64(0)));
    // The view shows no row to delete, but the clearing must still remove the stale one behind it,
    // as the direct count below confirms.
    db->execute(QStringLiteral("delete from kavro.kavro_session where name like '*BDE*%'"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kavro.kavro_session_linha"
                                    " where sessao_pid = pg_backend_pid()")),
              QVariant(qint64(0)));
}

// Sets, refuses and clears the company in one session while a second one is checked for staying
// unset.
TEST_F(PostgresServerTest, TheCurrentCompanyBelongsToTheSession) {
    dbe::HostConnection other(driver, params());
    // An SQL NULL arrives as an invalid QVariant, which is how these tests recognise an unset
    // value.
    EXPECT_FALSE(scalar(QStringLiteral("select kavro.get_empresa() EMPRESA")).isValid());
    // A whole number in floating form is accepted and comes back as the 64-bit integer 5.
    db->execute(QStringLiteral("SELECT kavro.set_empresa(:empresa)"),
                {{QStringLiteral("empresa"), 5.0}});
    EXPECT_EQ(scalar(QStringLiteral("select kavro.get_empresa() EMPRESA")), QVariant(qint64(5)));
    EXPECT_FALSE(scalar(other, QStringLiteral("select kavro.get_empresa()")).isValid());

    const QString refused = errorOf([&] {
        db->execute(QStringLiteral("SELECT kavro.set_empresa(:empresa)"),
                    {{QStringLiteral("empresa"), 2.5}});
    });
    EXPECT_EQ(refused, QStringLiteral("Código de empresa inválido: 2.5"));
    // The refused 2.5 must leave the earlier company in place, neither clearing nor rounding it.
    EXPECT_EQ(scalar(QStringLiteral("select kavro.get_empresa()")), QVariant(qint64(5)));

    // An empty QVariant is bound as NULL, and this clears the company.
    db->execute(QStringLiteral("SELECT kavro.set_empresa(:empresa)"),
                {{QStringLiteral("empresa"), QVariant()}});
    EXPECT_FALSE(scalar(QStringLiteral("select kavro.get_empresa()")).isValid());
}

TEST_F(PostgresServerTest, TheSelectionListTakesTextsInTheNationalFormats) {
    // The statement is put together from several lines, so the parameters also have to be
    // recognised in text with line breaks.
    const QStringList insertDate{QStringLiteral("INSERT INTO KAVRO.CLAUSULA_IN ( CHAVE , "),
                                 QStringLiteral("DATA )"),
                                 QStringLiteral("VALUES ( :CHAVE , :DADOS )")};
    const QString insert = insertDate.join(QLatin1Char('\n'));
    // Without the national settings a day-first date is refused rather than misread.
    db->execute(QStringLiteral("set datestyle to 'ISO, MDY'"));
    // Under month-first settings 15 would be the month, so the server has to reject the text.
    EXPECT_FALSE(errorOf([&] {
                     db->execute(insert, {{QStringLiteral("CHAVE"), 2},
                                          {QStringLiteral("DADOS"), QStringLiteral("15/12/2026")}});
                 }).isEmpty());

    // Switches this session to the national formats; the inserts below depend on it.
    db->execute(QStringLiteral("SELECT kavro.set_nls_parameters()"));
    // This date can be read both ways. The check below expects 1 February, not 2 January, which
    // proves the day-first order.
    db->execute(insert, {{QStringLiteral("CHAVE"), 2},
                         {QStringLiteral("DADOS"), QStringLiteral("01/02/2026")}});
    db->execute(insert, {{QStringLiteral("CHAVE"), 2},
                         {QStringLiteral("DADOS"), QStringLiteral("15/12/2026 10:30:00")}});
    const dbe::ResultSet rows = db->execute(
        QStringLiteral("select data from kavro.clausula_in where chave = 2 order by data"));
    ASSERT_EQ(rows.rowCount(), 2);
    // A text without a time is stored as midnight of that day.
    EXPECT_EQ(rows.value(0, 0).toDateTime(), QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    EXPECT_EQ(rows.value(1, 0).toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    db->execute(QStringLiteral("delete from kavro.clausula_in where chave = 2"));
}

// The view and the function must agree: a company counts as permitted when the login has a row for
// it and the company exists.
TEST_F(PostgresServerTest, PermittedCompaniesAreTheLoginsOwn) {
    // Earlier tests may have left rows in the shared database. CASCADE also empties the tables
    // that refer to these two, which the server would otherwise refuse.
    db->execute(QStringLiteral("truncate kavro_ger.usuario_empresa, kavro_fis.empresa cascade"));
    db->execute(QStringLiteral("insert into kavro_fis.empresa (codigo_empresa, razao_social, uf)"
                               " values (1, 'Um', 'SP'), (2, 'Dois', 'RJ'), (3, 'Três', 'MG')"));
    // The rows are made for whichever login runs the test, in upper case as the user column
    // expects. 99 has no company, and company 2 is given to another user.
    db->execute(QStringLiteral("insert into kavro_ger.usuario_empresa (usuario, codigo_empresa)"
                               " values (upper(session_user), 1), (upper(session_user), 3),"
                               " (upper(session_user), 99), ('OUTRO', 2)"));
    const dbe::ResultSet rows = db->execute(
        QStringLiteral("select codigo_empresa from kavro.empresas_permitidas order by 1"));
    ASSERT_EQ(rows.rowCount(), 2) << "company 99 does not exist";
    EXPECT_EQ(rows.value(0, 0), QVariant(qint64(1)));
    EXPECT_EQ(rows.value(1, 0), QVariant(qint64(3)));

    // Company 2 exists but belongs to OUTRO, and 99 is assigned but does not exist, so both give
    // 0. The codes are bound as doubles, and the answer is still an integer.
    const std::map<double, qint64> expected{{1, 1}, {2, 0}, {3, 1}, {99, 0}};
    for (const auto& [code, permitted] : expected)
        EXPECT_EQ(scalar(QStringLiteral("select kavro.permissao_empresa(:c)"),
                         {{QStringLiteral("c"), code}}),
                  QVariant(permitted))
            << code;
}

struct ErrorCase {
    const char* statement; // run on a table t (a int primary key, b int not null check (b > 0))
    const char* message;
};

// Adds a parameter to the fixture, so each error case runs as a test with its own session.
class PostgresErrorTextTest : public PostgresServerTest,
                              public ::testing::WithParamInterface<ErrorCase> {};

// GoogleTest finds this function through the namespace of ErrorCase, so it has to stay beside the
// type. Failures then show the statement instead of the raw struct.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.statement;
}

// The raw message of a real failure is fed back to the server for translation. Both steps use one
// connection, so the failed statement must not leave it in an aborted transaction.
TEST_P(PostgresErrorTextTest, ServerErrorsBecomeTheUsersMessages) {
    // Temporary tables belong to the session, so each case can create them afresh under the same
    // names. The row (1, 1) is there for the duplicate case, and p stays empty so that any
    // non-null e breaks the foreign key.
    db->execute(
        QStringLiteral("create temp table p (id int primary key);"
                       "create temp table t (a int primary key, b int not null check (b > 0),"
                       " e int references p (id));"
                       "insert into t (a, b) values (1, 1)"));
    const QString raw = errorOf([&] { db->execute(QString::fromUtf8(GetParam().statement)); });
    // Stops when there is no text to translate, either because the statement succeeded or because
    // its message was empty.
    ASSERT_FALSE(raw.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select kavro.mensagem_erro(:texto)"),
                     {{QStringLiteral("texto"), raw}}),
              QVariant(QString::fromUtf8(GetParam().message)))
        << raw.toStdString();
}

// PostgreSQL names the constraint in its message and not the column, hence t_pkey and t_b_check,
// the names it gives to unnamed constraints. The last case shows a data error without a wording of
// its own, whose server text is carried along.
INSTANTIATE_TEST_SUITE_P(
    Errors, PostgresErrorTextTest,
    ::testing::Values(
        ErrorCase{"insert into t (a, b) values (1, 2)",
                  "Registro duplicado: já existe um registro com o mesmo valor em t_pkey."},
        ErrorCase{"insert into t (a) values (2)", "O campo b é obrigatório e não foi informado."},
        ErrorCase{"insert into t (a, b, e) values (2, 1, -7)",
                  "Operação não permitida: o registro faz referência a um registro inexistente "
                  "ou é referenciado por outros registros."},
        ErrorCase{"insert into t (a, b) values (2, -1)",
                  "Valor inválido: a regra de validação t_b_check não foi atendida."},
        ErrorCase{"select * from kavro_fin.nao_existe",
                  "A tabela ou visão kavro_fin.nao_existe não existe."},
        ErrorCase{"select t.zz from t", "A coluna t.zz não existe."},
        ErrorCase{"insert into t (zz) values (1)", "A coluna zz não existe."},
        ErrorCase{"select kavro.nada(1)", "A função kavro.nada(integer) não existe."},
        ErrorCase{"select 'x'::integer", "Tipo de dado incompatível com o campo."},
        ErrorCase{"selec 1", "Erro de sintaxe no comando SQL, próximo de \"selec\"."},
        ErrorCase{"select 1/0", "Valor recusado pelo banco de dados: division by zero"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) {
        // Test names may hold only letters, digits and underscores, so the statements cannot serve
        // as names. The index gives Case0 to Case10.
        return "Case" + std::to_string(param.index);
    });

TEST_F(PostgresServerTest, AnUnknownOrMissingTextComesBackAsItIs) {
    // A text that matches no known server error must come back unchanged, so that messages written
    // by the application's own triggers stay readable.
    EXPECT_EQ(scalar(QStringLiteral("select kavro.mensagem_erro(:t)"),
                     {{QStringLiteral("t"), QStringLiteral("CTB_ONLINE: algo")}}),
              QVariant(QStringLiteral("CTB_ONLINE: algo")));
    EXPECT_FALSE(scalar(QStringLiteral("select kavro.mensagem_erro(null)")).isValid());
}

// The accent folding of the lookups' searches: the letters the module's SQLite connection folds,
// immutable so that an expression index can hold it.
TEST_F(PostgresServerTest, AccentFoldingIsImmutableAndFoldsLikeTheModule) {
    const QString typed = QStringLiteral("Ação DÉBITO Ñandú Ünïcø");
    // The server is compared with the module's function, and the next check ties that function to
    // a written result. Together they notice a change on either side.
    EXPECT_EQ(scalar(QStringLiteral("select kavro.sem_acento(:t)"), {{QStringLiteral("t"), typed}}),
              QVariant(dbe::accentFolded(typed)));
    // The ø stays: its stroke is part of the letter and not an accent that can be taken off.
    EXPECT_EQ(dbe::accentFolded(typed), QStringLiteral("Acao DEBITO Nandu Unicø"));
    EXPECT_FALSE(scalar(QStringLiteral("select kavro.sem_acento(null)")).isValid());
    // pg_proc keeps the volatility as a single letter, with "i" for immutable.
    EXPECT_EQ(scalar(QStringLiteral("select p.provolatile from pg_proc p join pg_namespace n on "
                                    "n.oid = p.pronamespace where n.nspname = 'kavro' and "
                                    "p.proname = 'sem_acento'"))
                  .toString(),
              QStringLiteral("i"));
}

// Inserts, changes, deletes and moves movements, and compares a week of balances after each round.
// The stored daily balances must follow without being rebuilt.
TEST_F(PostgresServerTest, DailyBalancesFollowEveryChangeOfTheMovements) {
    // Account 10 starts at 100; kind 1 is a credit and kind 2 a debit. The inserts go from parent
    // to child, as the foreign keys demand.
    db->execute(QStringLiteral(
        "truncate kavro_fin.banco, kavro_fin.especie_movimento, kavro_fin.historico_bancario,"
        " kavro_fin.indice, kavro_fin.saldo_diario cascade;"
        "insert into kavro_fin.banco values (1, 'Banco');"
        "insert into kavro_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia,"
        " nome_agencia) values (1, 1, '0001', 'Centro');"
        "insert into kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa,"
        " sequencial_agencia, numero_conta, nome_conta, saldo_inicial)"
        " values (10, 1, 1, '123', 'Conta', 100);"
        "insert into kavro_fin.especie_movimento values (1, 'Crédito', 'C'), (2, 'Débito', 'D');"
        "insert into kavro_fin.historico_bancario (codigo_historico_bancario, descricao)"
        " values (1, 'Hist');"));
    const QString move = QStringLiteral(
        "insert into kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa,"
        " sequencial_conta_corrente, data, codigo_historico, codigo_especie_movimento, valor)"
        " values (:id, 1, 10, :data, 1, :especie, :valor)");
    // The date is a QVariant, so that a movement can be written with or without a time of day.
    const auto add = [&](int id, const QVariant& when, int especie, double valor) {
        db->execute(move, {{QStringLiteral("id"), id},
                           {QStringLiteral("data"), when},
                           {QStringLiteral("especie"), especie},
                           {QStringLiteral("valor"), valor}});
    };
    const QDate d0(2026, 3, 1);
    add(1, d0.addDays(1), 1, 50);
    // The time of 10:00 must not matter: the movement belongs to the whole of the fifth day.
    add(2, QDateTime(d0.addDays(4), QTime(10, 0)), 2, 30.25);
    add(3, d0.addDays(2), 1, 10); // written after a later day
    // Asks for seven consecutive days starting at d0. The balance of a day includes that day's own
    // movements.
    const auto balances = [&] {
        std::vector<double> out;
        for (int day = 0; day < 7; ++day)
            out.push_back(
                scalar(QStringLiteral("select kavro_fin.saldo_anterior(:conta, :dia)"),
                       {{QStringLiteral("conta"), 10}, {QStringLiteral("dia"), d0.addDays(day)}})
                    .toDouble());
        return out;
    };
    // The start is 100; 50 on the second day gives 150, 10 on the third gives 160, and the debit
    // of 30.25 on the fifth leaves 129.75 for the days after it.
    EXPECT_EQ(balances(), (std::vector<double>{100, 150, 160, 160, 129.75, 129.75, 129.75}));

    db->execute(QStringLiteral("update kavro_fin.movimento_bancario set valor = 40 where "
                               "sequencial_movimento_bancario = 2"));
    db->execute(QStringLiteral(
        "delete from kavro_fin.movimento_bancario where sequencial_movimento_bancario = 3"));
    db->execute(QStringLiteral("update kavro_fin.conta_corrente set saldo_inicial = 105"));
    // The opening balance is now 105 and the 10 is gone, so the second to fourth days stand at
    // 155. The debit, raised to 40, brings the fifth to 115.
    EXPECT_EQ(balances(), (std::vector<double>{105, 155, 155, 155, 115, 115, 115}));

    // Moving a movement touches two days. The 50 has to leave the second day, which falls back to
    // 105, and arrive on the sixth: 105 - 40 = 65 on the fifth day, then 115.
    db->execute(QStringLiteral("update kavro_fin.movimento_bancario set data = :d where "
                               "sequencial_movimento_bancario = 1"),
                {{QStringLiteral("d"), d0.addDays(5)}});
    EXPECT_EQ(balances(), (std::vector<double>{105, 105, 105, 105, 65, 115, 115}));

    // An unknown account gives NULL and not 0, which would look like a real balance.
    EXPECT_FALSE(
        scalar(QStringLiteral("select kavro_fin.saldo_anterior(999, current_date)")).isValid());
    // Movement 2 uses this kind. Turning it into a credit would change the sign of amounts already
    // counted in the daily balances, so the server refuses with a message of its own.
    EXPECT_EQ(errorOf([&] {
                  db->execute(QStringLiteral("update kavro_fin.especie_movimento set tipo = 'C' "
                                             "where codigo_especie_movimento = 2"));
              }),
              QStringLiteral("O tipo de uma espécie com movimentos não pode ser alterado"));
}

TEST_F(PostgresServerTest, IndexValuesComeFromTheLastQuotationOfTheDay) {
    // Index 1 has quotations on 2 and 4 March, which leaves a day before, a gap between and days
    // after them to ask for. Index 2 has none at all.
    db->execute(QStringLiteral(
        "truncate kavro_fin.indice cascade;"
        "insert into kavro_fin.indice values (1, 'Dólar', 'USD'), (2, 'Vazio', 'VZ');"
        "insert into kavro_fin.cotacao_indice values (1, '2026-03-02', 5.0), (1, '2026-03-04', "
        "5.5);"));
    const auto value = [&](const QVariant& index, const QVariant& day) {
        return scalar(QStringLiteral("select kavro_fin.valor_indice(:i, :d)"),
                      {{QStringLiteral("i"), index}, {QStringLiteral("d"), day}});
    };
    EXPECT_EQ(value(QVariant(), QDate(2026, 3, 1)), QVariant(1.0)) << "no index: national currency";
    EXPECT_EQ(value(1, QDate(2026, 3, 1)), QVariant(5.0)) << "before the first quotation";
    // 3 March has no quotation, so the one of the day before is used.
    EXPECT_EQ(value(1, QDate(2026, 3, 3)), QVariant(5.0));
    // A late hour on the day of the quotation still gets that day's value of 5.5.
    EXPECT_EQ(value(1, QDateTime(QDate(2026, 3, 4), QTime(23, 0))), QVariant(5.5));
    // The last quotation stays in force however much later the day is.
    EXPECT_EQ(value(1, QDate(2027, 1, 1)), QVariant(5.5));
    EXPECT_FALSE(value(2, QDate(2026, 3, 1)).isValid()) << "an index without quotations";
}

// The pending rows are common to the sessions, while each session records a list of its own from
// them.
TEST_F(PostgresServerTest, InconsistenciesAreRecordedForTheSessionAndReset) {
    dbe::HostConnection other(driver, params());
    db->execute(QStringLiteral("truncate kavro_fis.inconsistencia_pendente;"
                               "insert into kavro_fis.inconsistencia_pendente values"
                               " (1, '2026-03-01', 10, 'NF', '123', 'Conta sem plano'),"
                               " (1, '2026-03-02', 11, 'NF', '124', 'Valor zerado');"));
    const QString recorded =
        QStringLiteral("select count(*) from kavro_fis.inconsistencia_contabilizacao");
    EXPECT_EQ(scalar(QStringLiteral("select kavro_fis.grava_inconsistencia()")),
              QVariant(qint64(2)));
    // The second session gets both rows too, so recording must copy the pending rows and not use
    // them up.
    EXPECT_EQ(scalar(other, QStringLiteral("select kavro_fis.grava_inconsistencia()")),
              QVariant(qint64(2)));
    const dbe::ResultSet rows = db->execute(
        QStringLiteral("select codigo_empresa, data, chave, especie, documento, descricao_erro"
                       " from kavro_fis.inconsistencia_contabilizacao order by chave"));
    // The rows are ordered by chave, so 10 comes first with its date, and 11 second with 'Valor
    // zerado'.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, 1), QVariant(QDate(2026, 3, 1)));
    EXPECT_EQ(rows.value(1, 5), QVariant(QStringLiteral("Valor zerado")));

    // The error window's reset empties the session's list only.
    db->execute(QStringLiteral("SELECT kavro_fis.zera_inconsistencia();"
                               "  DELETE FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;"));
    EXPECT_EQ(scalar(recorded), QVariant(qint64(0)));
    // The reset also empties the pending rows, which the sessions share.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kavro_fis.inconsistencia_pendente")),
              QVariant(qint64(0)));
    // What the other session had already recorded survives the reset.
    EXPECT_EQ(scalar(other, recorded), QVariant(qint64(2)));
}

// Uses a login that has nothing but the application role, because the test's own login may have
// wider rights that would hide a missing grant or an excessive one.
TEST_F(PostgresServerTest, TheApplicationRoleReachesTheViewsButNotTheTablesBehindThem) {
    const QString login = QStringLiteral("kavro_login_") + randomSuffix();
    // A role name cannot be bound as a parameter, so it is pasted in; it consists of a fixed
    // prefix and digits.
    db->execute(QStringLiteral("create role %1 login in role kavro_user").arg(login));
    {
        // The block ends the login's session before its role is dropped.
        dbe::ParamList asLogin = params();
        asLogin.append(QStringLiteral("USER NAME"), login);
        dbe::HostConnection user(driver, asLogin);
        // From here on the rights of kavro_user are the ones that count.
        user.execute(QStringLiteral("SET ROLE kavro_user"));
        user.execute(QStringLiteral("insert into kavro.kavro_session (name, c_value)"
                                    " values ('*BDE*LANGUAGE', '2')"));
        EXPECT_EQ(scalar(user, QStringLiteral("select c_value from kavro.kavro_session")),
                  QVariant(QStringLiteral("2")));
        user.execute(QStringLiteral("delete from kavro.kavro_session"));
        // These calls have no check of their own: a missing grant throws a DbError, which fails
        // the test.
        user.execute(QStringLiteral("select count(*) from kavro_fin.movimento_bancario"));
        user.execute(QStringLiteral("SELECT kavro_fis.grava_inconsistencia()"));
        user.execute(QStringLiteral("SELECT kavro_fis.zera_inconsistencia();"
                                    "  DELETE FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;"));
        // The tables behind the session views would show other sessions' rows, so reading them
        // directly must fail, and so must deleting companies.
        for (const char* forbidden :
             {"select * from kavro.kavro_session_linha", "select * from kavro.clausula_in_linha",
              "select * from kavro_fis.inconsistencia_contabilizacao_linha",
              "delete from kavro_fis.empresa"}) {
            // Looking for this wording keeps another error, such as a misspelt table, from passing
            // as a refusal. It needs a server that reports in English.
            EXPECT_TRUE(errorOf([&] {
                            user.execute(QString::fromLatin1(forbidden));
                        }).contains(QStringLiteral("permission denied")))
                << forbidden;
        }
    }
    db->execute(QStringLiteral("drop role %1").arg(login));
}

// Installs over an existing Kavro database without and with replacement, and in between tries a
// database whose kavro_fin schema is someone else's.
TEST_F(PostgresServerTest, InstallingAgainNeedsReplaceAndNeverDropsForeignSchemas) {
    EXPECT_TRUE(pg::hasKavroSchemas(*db));
    EXPECT_EQ(errorOf([&] { pg::createSchemas(*db); }),
              QStringLiteral("O banco de dados já contém os esquemas Kavro."));

    const QString foreign = QStringLiteral("kavro_foreign_") + randomSuffix();
    {
        // Connects with the server's own parameters, since the new database does not exist yet.
        // CREATE DATABASE cannot run inside a transaction block, so the driver must send it
        // outside one.
        dbe::HostConnection admin(driver, database_->serverParams());
        admin.execute(QStringLiteral("CREATE DATABASE %1").arg(foreign));
    }
    {
        dbe::ParamList otherParams = database_->serverParams();
        otherParams.append(QStringLiteral("DATABASE"), foreign);
        dbe::HostConnection other(driver, otherParams);
        other.execute(
            QStringLiteral("create schema kavro_fin; create table kavro_fin.dados (x int)"));
        // One schema with a Kavro name is not enough to count as an installation.
        EXPECT_FALSE(pg::hasKavroSchemas(other));
        // Replacement is allowed here, yet the call must still refuse, since dropping the schema
        // would destroy data that is not Kavro's.
        EXPECT_TRUE(errorOf([&] {
                        pg::createSchemas(other, {.replace = true});
                    }).endsWith(QStringLiteral("nada foi apagado.")));
        // The table is empty, so 0 is the expected count; had it been dropped, the query itself
        // would throw.
        EXPECT_EQ(scalar(other, QStringLiteral("select count(*) from kavro_fin.dados")),
                  QVariant(qint64(0)))
            << "the foreign table is still there";
    }
    {
        // A database cannot be dropped from a connection to itself, hence the separate one. FORCE
        // ends sessions that the server has not yet finished closing.
        dbe::HostConnection admin(driver, database_->serverParams());
        admin.execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(foreign));
    }

    // A marker row: once the schemas have been replaced it must be gone. The same connection is
    // used throughout and has to survive the replacement.
    db->execute(QStringLiteral("insert into kavro_fin.banco values (77, 'Antigo')"));
    pg::createSchemas(*db, {.replace = true});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kavro_fin.banco")), QVariant(qint64(0)));
    EXPECT_TRUE(pg::hasKavroSchemas(*db));
}

// Every table of the embedded database exists here with the same columns in the same order.
TEST_F(PostgresServerTest, TablesAndColumnsMatchTheEmbeddedDatabase) {
    // A fresh embedded database in a temporary folder supplies the reference structure, so no list
    // of tables has to be kept here.
    kavro::test::TempDir dir;
    kavro::sqlite_server::createDatabase(dir.path(), {.rolePassword = QStringLiteral("x")});
    dbe::HostConnection sqlite(QStringLiteral("SQLITE"),
                               kavro::sqlite_server::connectionParams(dir.path()));

    // Maps "schema.table" to its column names in declared order, in the same form as the server's
    // map below.
    std::map<QString, QStringList> embedded;
    for (const char* schema : {"kavro", "kavro_fis", "kavro_fin", "kavro_ger"}) {
        const QString s = QString::fromLatin1(schema);
        const dbe::ResultSet rows =
            sqlite.execute(QStringLiteral("select m.name, p.name from %1.sqlite_master m,"
                                          " pragma_table_info(m.name, '%1') p"
                                          " where m.type = 'table' order by m.name, p.cid")
                               .arg(s));
        for (int r = 0; r < rows.rowCount(); ++r)
            embedded[s + QLatin1Char('.') + rows.value(r, 0).toString()]
                << rows.value(r, 1).toString();
    }
    // If the catalogue query found nothing, the loop at the end would have nothing to compare and
    // would pass.
    ASSERT_GT(embedded.size(), 20u);

    std::map<QString, QStringList> server;
    // This view of the catalogue lists the columns of views as well as tables, so an embedded
    // table may be matched by a view on the server.
    const dbe::ResultSet rows = db->execute(QStringLiteral(
        "select table_schema || '.' || table_name, column_name from information_schema.columns"
        " where table_schema in ('kavro', 'kavro_fis', 'kavro_fin', 'kavro_ger')"
        " order by table_schema, table_name, ordinal_position"));
    for (int r = 0; r < rows.rowCount(); ++r)
        server[rows.value(r, 0).toString()] << rows.value(r, 1).toString();

    // The comparison runs from the embedded side, so extra server tables are not reported. A table
    // missing on the server gives an empty list through operator[] and shows up as a mismatch.
    for (const auto& [table, columns] : embedded)
        EXPECT_EQ(server[table], columns) << table.toStdString();
}

} // namespace
