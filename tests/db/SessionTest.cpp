// The session side of the SQLite server objects: private session tables, session state,
// permitted companies, the application role and the connection set-up itself.

#include "KavroTestDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <dbe/DbError.h>
#include <dbe/Messages.h>
#include <gtest/gtest.h>
#include <kavro/sqlite_server/SqliteServer.h>
#include <sqlite3.h>

using kavro::test::KavroTestDatabase;
using kavro::test::scalar;

namespace {

// The table name is pasted into the statement, because an SQL parameter can stand for a value but
// not for an identifier. Callers pass literals of this file.
qint64 count(dbe::HostConnection& c, const QString& table) {
    return scalar(c, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

// The code and the name are bound, while the state is fixed at 'SP'. codigo_empresa is unique, so
// a second call with the same code in one test throws a DbError; the error text test uses that
// very collision.
void addCompany(dbe::HostConnection& c, int code, const QString& name) {
    c.execute(QStringLiteral("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, uf)"
                             " VALUES (:codigo, :nome, 'SP')"),
              {{QStringLiteral("codigo"), code}, {QStringLiteral("nome"), name}});
}

// GoogleTest builds a new fixture object for each TEST_F, so a test gets a database of its own and
// may rely on exact row counts. Connections held by a test body are destroyed before this member,
// since the body's locals go first.
class SessionTest : public ::testing::Test {
protected:
    KavroTestDatabase database;
};

// Both sessions write under the same key, and the sums are chosen so that a leak in either
// direction changes a result.
TEST_F(SessionTest, SessionTablesArePrivateToEachConnection) {
    auto first = database.connect();
    auto second = database.connect();

    first->execute(QStringLiteral("INSERT INTO kavro.kavro_session (name, n_value, c_value)"
                                  " VALUES ('*BDE*LANGUAGE', 1, '3')"));
    first->execute(QStringLiteral("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 5)"));
    first->execute(QStringLiteral("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 12)"));
    // The key is again 1 on purpose. If the table were shared, the sum read by the second session
    // would be 5 + 12 + 30 = 47 instead of 30.
    second->execute(QStringLiteral("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 30)"));

    // The second session has written nothing to this table, so a row here could only be the first
    // one's.
    EXPECT_EQ(count(*second, QStringLiteral("kavro.kavro_session")), 0);
    EXPECT_EQ(scalar(*second, QStringLiteral("SELECT sum(numero) FROM kavro.clausula_in"
                                             " WHERE chave = 1"))
                  .toDouble(),
              30.0);

    // The other session's deletes reach only its own rows.
    second->execute(QStringLiteral("DELETE FROM kavro.kavro_session WHERE name LIKE '*BDE*%'"));
    // This is also the key of the first session's rows. Had the delete reached them, the sum below
    // would no longer be 5 + 12 = 17.
    second->execute(QStringLiteral("DELETE FROM kavro.clausula_in WHERE chave = 1"));
    EXPECT_EQ(count(*first, QStringLiteral("kavro.kavro_session")), 1);
    EXPECT_EQ(
        scalar(*first, QStringLiteral("SELECT sum(numero) FROM kavro.clausula_in")).toDouble(),
        17.0);

    // ... while the persistent tables are one database for both.
    addCompany(*first, 7, QStringLiteral("Empresa Sete"));
    // No explicit commit stands between the insert on one connection and this read on the other,
    // so execute() must not leave the row in an open transaction.
    EXPECT_EQ(count(*second, QStringLiteral("kavro_fis.empresa")), 1);
}

// Values go in as the text a Brazilian user types and must come back typed according to the column
// that received them. Each insert uses its own key, so a single value can be read back alone.
TEST_F(SessionTest, SelectionListTakesValuesWrittenWithNationalFormats) {
    auto c = database.connect();
    // The column name is filled in by arg(), while the value stays a bound text in each call. The
    // test itself converts nothing, so the conversion has to happen below this statement.
    const QString insert =
        QStringLiteral("INSERT INTO kavro.clausula_in (chave, %1) VALUES (:chave, :dados)");
    // Day 15 cannot be a month, so only the day-first reading gives a date.
    c->execute(insert.arg(QStringLiteral("data")), {{"chave", 2}, {"dados", "15/01/2026"}});
    c->execute(insert.arg(QStringLiteral("data")),
               {{"chave", 3}, {"dados", "31/12/2025 13:45:00"}});
    // The comma is the decimal separator here, so this has to be stored as 10.5, neither cut to 10
    // nor kept as text.
    c->execute(insert.arg(QStringLiteral("numero")), {{"chave", 4}, {"dados", "10,5"}});
    c->execute(insert.arg(QStringLiteral("numero")), {{"chave", 5}, {"dados", "10"}});
    // The same kind of text goes into the character column and must stay as typed: the column
    // decides the conversion, not the look of the value.
    c->execute(insert.arg(QStringLiteral("caracter")), {{"chave", 6}, {"dados", "1,5"}});

    const QString value = QStringLiteral("SELECT %1 FROM kavro.clausula_in WHERE chave = %2");
    EXPECT_EQ(scalar(*c, value.arg("data").arg(2)).toDate(), QDate(2026, 1, 15));
    // The time part survives as well, and the seconds given as 00 match the QTime built without
    // seconds.
    EXPECT_EQ(scalar(*c, value.arg("data").arg(3)).toDateTime(),
              QDateTime(QDate(2025, 12, 31), QTime(13, 45)));
    // An exact comparison of doubles is fine, as 10.5 has an exact binary form.
    EXPECT_EQ(scalar(*c, value.arg("numero").arg(4)).toDouble(), 10.5);
    EXPECT_EQ(scalar(*c, value.arg("numero").arg(5)).toDouble(), 10.0);
    EXPECT_EQ(scalar(*c, value.arg("caracter").arg(6)).toString(), QStringLiteral("1,5"));
    // A list of numbers compares with the codes of the finance tables.
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT count(*) FROM kavro.clausula_in"
                                        " WHERE chave = 5 AND numero IN (10)"))
                  .toLongLong(),
              1);
}

// Walks through setting, replacing, clearing and refusing the company, with a second session
// watching that nothing crosses over.
TEST_F(SessionTest, CurrentCompanyIsSessionStateThatStartsUnset) {
    auto first = database.connect();
    auto second = database.connect();
    const QString get = QStringLiteral("SELECT kavro_get_empresa() AS empresa");

    EXPECT_TRUE(scalar(*first, get).isNull());
    // The company is bound as the double 5.0 and read back as 5, so a whole number in floating
    // form is accepted. The 2.5 further down is not.
    first->execute(QStringLiteral("SELECT kavro_set_empresa(:empresa)"), {{"empresa", 5.0}});
    EXPECT_EQ(scalar(*first, get).toLongLong(), 5);
    EXPECT_TRUE(scalar(*second, get).isNull());

    // The second session picks another company after the first did. With shared state the first
    // would now read 12.
    second->execute(QStringLiteral("SELECT kavro_set_empresa(12)"));
    EXPECT_EQ(scalar(*first, get).toLongLong(), 5);
    EXPECT_EQ(scalar(*second, get).toLongLong(), 12);

    // NULL is a valid argument that clears the company, unlike the text and the fraction below,
    // which are errors.
    first->execute(QStringLiteral("SELECT kavro_set_empresa(NULL)"));
    EXPECT_TRUE(scalar(*first, get).isNull());

    // A refused value must not become the company either, which is why the state is read once more
    // after both failures.
    EXPECT_THROW(first->execute(QStringLiteral("SELECT kavro_set_empresa('abc')")), dbe::DbError);
    EXPECT_THROW(first->execute(QStringLiteral("SELECT kavro_set_empresa(2.5)")), dbe::DbError);
    EXPECT_TRUE(scalar(*first, get).isNull());
}

// Permission needs two things at once: a row for the session's user in usuario_empresa and an
// existing company. The data holds a case where each of them is missing.
TEST_F(SessionTest, PermittedCompaniesAreThoseOfTheSessionUser) {
    {
        // The inner block closes this connection before the sessions under test are opened.
        auto admin = database.connect();
        for (int code : {1, 2, 3})
            addCompany(*admin, code, QStringLiteral("Empresa %1").arg(code));
        // ANA gets 1 and 3 plus 99, for which no company was added. Company 2 belongs to BRUNO and
        // KAVRO, so ANA must not see it.
        admin->execute(
            QStringLiteral("INSERT INTO kavro_ger.usuario_empresa (usuario, codigo_empresa) VALUES"
                           " ('ANA', 1), ('ANA', 3), ('ANA', 99), ('BRUNO', 2), ('KAVRO', 2)"));
    }
    // The name is given in lower case while the permission rows hold 'ANA', so without the
    // upper-casing no row would match.
    auto ana = database.connect(QStringLiteral("ana")); // user names are upper-cased
    EXPECT_EQ(scalar(*ana, QStringLiteral("SELECT kavro_user()")).toString(),
              QStringLiteral("ANA"));
    // Of ANA's three rows only 1 and 3 have a company behind them, which leaves two rows in the
    // order asserted below.
    const dbe::ResultSet permitted = ana->execute(
        QStringLiteral("SELECT codigo_empresa FROM kavro.empresas_permitidas ORDER BY 1"));
    ASSERT_EQ(permitted.rowCount(), 2); // company 99 does not exist
    EXPECT_EQ(permitted.value(0, 0).toLongLong(), 1);
    EXPECT_EQ(permitted.value(1, 0).toLongLong(), 3);

    // Company 2 exists but is not ANA's, and 99 is assigned to her but does not exist; both give
    // 0. A missing code gives 0 too, while the text "1" counts as the number 1.
    const struct {
        QVariant code;
        int expected;
    } cases[] = {{1, 1}, {3, 1}, {2, 0}, {99, 0}, {QVariant(), 0}, {QStringLiteral("1"), 1}};
    for (const auto& c : cases)
        EXPECT_EQ(
            scalar(*ana, QStringLiteral("SELECT kavro_permissao_empresa(:c)"), {{"c", c.code}})
                .toInt(),
            c.expected)
            << c.code.toString().toStdString();

    // Without a user name the session belongs to the default user.
    auto anonymous = database.connect();
    // The 'KAVRO' row inserted above has to name this default user. If the constant changes, that
    // row must follow, or the check for company 2 gives 0.
    EXPECT_EQ(scalar(*anonymous, QStringLiteral("SELECT kavro_user()")).toString(),
              QString::fromLatin1(kavro::sqlite_server::defaultUserName));
    EXPECT_EQ(scalar(*anonymous, QStringLiteral("SELECT kavro_permissao_empresa(2)")).toInt(), 1);
    EXPECT_EQ(scalar(*anonymous, QStringLiteral("SELECT kavro_permissao_empresa(1)")).toInt(), 0);
}

// Covers the right password, three kinds of wrong one and an unknown role, then looks for the
// password in the file on disk.
TEST_F(SessionTest, RoleIsEnabledOnlyWithItsPassword) {
    auto c = database.connect();
    const QString setRole = QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)");
    EXPECT_EQ(scalar(*c, setRole, {{"senha", database.rolePassword()}}).toInt(), 1);

    // A wrong text, an empty text and NULL must end in the same message, so an absent password is
    // treated as a wrong one.
    for (const QVariant& wrong :
         {QVariant(QStringLiteral("senha-errada")), QVariant(QString()), QVariant()}) {
        // EXPECT_THROW would not give access to the message, hence the try block. ADD_FAILURE
        // marks the case where the call returns normally.
        try {
            c->execute(setRole, {{"senha", wrong}});
            ADD_FAILURE() << "a wrong password enabled the role";
        } catch (const dbe::DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Senha inválida para o papel KAVRO_USER."));
        }
    }
    EXPECT_THROW(c->execute(QStringLiteral("SELECT kavro_set_role('OUTRO', 'x')")), dbe::DbError);
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT kavro_set_nls_parameters()")).toInt(), 1);

    // Only a digest is stored: the password is nowhere in the catalogue file.
    c->close();
    // The connection is closed first, then the main database file is read as plain bytes, past
    // SQLite.
    QFile catalogue(kavro::sqlite_server::mainFile(database.folder()));
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    // A byte search is enough, because SQLite writes text to its pages uncompressed. The password
    // is compared in its UTF-8 form.
    EXPECT_FALSE(catalogue.readAll().contains(database.rolePassword().toUtf8()));
}

// The format is checked before the value, since the parsing below depends on it.
TEST_F(SessionTest, ServerClockIsLocalTimeAsIsoText) {
    auto c = database.connect();
    const QString text = scalar(*c, QStringLiteral("SELECT kavro_sysdate()")).toString();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    // Text without a zone is parsed as local time. If the function returned UTC, the difference
    // below would amount to hours on a machine in a zone away from UTC.
    const QDateTime server = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The clock moves on between the two readings, so up to a minute of difference in either
    // direction is accepted.
    EXPECT_LE(std::abs(server.secsTo(QDateTime::currentDateTime())), 60);
}

// Rows wait in inconsistencia_pendente; one function copies them to the recorded list and the
// other clears them. Both report how many rows they handled.
TEST_F(SessionTest, InconsistenciesAreRecordedThenReset) {
    auto c = database.connect();
    // The row with the later date is inserted first. Ordering by date therefore turns the rows
    // round, and company 2 with 'Período fechado' comes out as row 0.
    c->execute(
        QStringLiteral("INSERT INTO kavro_fis.inconsistencia_pendente"
                       " (codigo_empresa, data, chave, especie, documento, descricao_erro) VALUES"
                       " (1, '2026-01-10', 10, 'NF', '123', 'Conta não cadastrada'),"
                       " (2, '2026-01-09', 11, 'DUP', '124', 'Período fechado')"));
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT kavro_grava_inconsistencia()")).toInt(), 2);
    // The column order matters to the checks below, which read data as column 1 and descricao_erro
    // as column 5.
    const dbe::ResultSet recorded = c->execute(
        QStringLiteral("SELECT codigo_empresa, data, chave, especie, documento, descricao_erro"
                       "  FROM kavro_fis.inconsistencia_contabilizacao ORDER BY data"));
    ASSERT_EQ(recorded.rowCount(), 2);
    EXPECT_EQ(recorded.value(0, 1).toDate(), QDate(2026, 1, 9));
    EXPECT_EQ(recorded.value(0, 5).toString(), QStringLiteral("Período fechado"));

    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT kavro_zera_inconsistencia()")).toInt(), 2);
    EXPECT_EQ(count(*c, QStringLiteral("kavro_fis.inconsistencia_pendente")), 0);
    // With nothing pending any more, recording again handles 0 rows and is not an error.
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT kavro_grava_inconsistencia()")).toInt(), 0);
}

// The statements are really run, so the translation is tested against the text the engine produces
// and not against a copy of it.
TEST_F(SessionTest, ErrorTextOfRealEngineErrorsBecomesAUserMessage) {
    auto c = database.connect();
    // Company 1 serves two cases: the first insert collides with it, and the account insert refers
    // to it, so that agency 999 is the only missing parent there.
    addCompany(*c, 1, QStringLiteral("Empresa Um"));
    // Each statement breaks a single rule, in this order: unique key, required field, foreign key,
    // check constraint and unknown table. The expected text keeps the names the engine reports,
    // such as empresa.codigo_empresa.
    const struct {
        const char* statement;
        const char* expected;
    } cases[] = {
        {"INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, uf) VALUES (1, 'X', 'SP')",
         "Registro duplicado: já existe um registro com o mesmo valor em "
         "empresa.codigo_empresa."},
        {"INSERT INTO kavro_fis.empresa (codigo_empresa, uf) VALUES (2, 'SP')",
         "O campo empresa.razao_social é obrigatório e não foi informado."},
        {"INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa,"
         " sequencial_agencia, numero_conta, nome_conta) VALUES (1, 1, 999, '1', 'X')",
         "Operação não permitida: o registro faz referência a um registro inexistente ou é "
         "referenciado por outros registros."},
        {"INSERT INTO kavro_fin.especie_movimento VALUES (1, 'X', 'Z')",
         "Valor inválido: a regra de validação tipo IN ('C', 'D') não foi atendida."},
        {"SELECT * FROM kavro_fin.nao_existe",
         "A tabela ou visão kavro_fin.nao_existe não existe."},
    };
    for (const auto& testCase : cases) {
        QString raw;
        try {
            c->execute(QString::fromUtf8(testCase.statement));
        } catch (const dbe::DbError& e) {
            raw = e.message();
        }
        // An empty text means that the statement did not fail with a message, and there would be
        // nothing to translate, so the test stops here.
        ASSERT_FALSE(raw.isEmpty()) << testCase.statement;
        EXPECT_EQ(
            scalar(*c, QStringLiteral("SELECT kavro_mensagem_erro(:1) mensagem"), {{"1", raw}})
                .toString(),
            QString::fromUtf8(testCase.expected))
            << raw.toStdString();
    }
    // Texts that are not engine errors, such as a trigger's own message, pass unchanged.
    const QString own =
        QStringLiteral("O tipo de uma espécie com movimentos não pode ser alterado");
    // The text goes in and must come out character for character, because the application shows
    // such messages as they are written.
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT kavro_mensagem_erro(:1)"), {{"1", own}}).toString(),
              own);
    EXPECT_TRUE(scalar(*c, QStringLiteral("SELECT kavro_mensagem_erro(NULL)")).isNull());
}

// A session that has not enabled the role is refused, then tries a wrong password, then enables
// the role and reads, all on one connection.
TEST_F(SessionTest, FinanceDataIsClosedToASessionWithoutTheRole) {
    {
        // This session may write finance data straight away, so connect() without arguments must
        // already have the role enabled. Its row is the one read at the end.
        auto owner = database.connect();
        owner->execute(QStringLiteral("INSERT INTO kavro_fin.banco (codigo_banco, nome_banco)"
                                      " VALUES (1, 'BANCO UM')"));
    }
    // The second argument, false, leaves the role disabled; the refusals below depend on it.
    auto c = database.connect(QString(), false);
    // Several ways to the same data: reading a column, counting without naming one, inserting,
    // deleting, and a function that works on finance data behind the scenes. A check on column
    // reads alone would miss some of them.
    const QString statements[] = {
        QStringLiteral("SELECT nome_banco FROM kavro_fin.banco"),
        QStringLiteral("SELECT count(*) FROM kavro_fin.banco"),
        QStringLiteral("INSERT INTO kavro_fin.banco (codigo_banco, nome_banco) VALUES (2, 'X')"),
        QStringLiteral("DELETE FROM kavro_fin.banco"),
        QStringLiteral("SELECT kavro_saldo_anterior(1, '2026-01-31')"),
    };
    // Returns the error message, or an empty text when the statement went through. Callers
    // therefore read "empty" as "allowed".
    const auto refused = [&](const QString& sql) {
        try {
            c->execute(sql);
            return QString();
        } catch (const dbe::DbError& e) {
            return e.message();
        }
    };
    for (const QString& sql : statements)
        EXPECT_FALSE(refused(sql).isEmpty()) << sql.toStdString();

    // The error window's text says what is missing.
    const QString raw = refused(statements[0]);
    // The table name in the message is taken from the refused statement, which reads
    // kavro_fin.banco.
    EXPECT_EQ(scalar(*c, QStringLiteral("SELECT kavro_mensagem_erro(:1)"), {{"1", raw}}).toString(),
              QStringLiteral("Permissão negada para ler kavro_fin.banco: o papel KAVRO_USER não "
                             "foi habilitado nesta sessão."))
        << raw.toStdString();

    // Other data and the catalogue stay readable; a wrong password opens nothing; the right one
    // opens it.
    EXPECT_EQ(count(*c, QStringLiteral("kavro_fis.empresa")), 0);
    // The schema table of kavro_fin can be read even while its data is closed.
    EXPECT_GT(count(*c, QStringLiteral("kavro_fin.sqlite_master")), 0);
    EXPECT_THROW(c->execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', 'errada')")),
                 dbe::DbError);
    // The failed attempt just before must not have changed the session's rights.
    EXPECT_FALSE(refused(statements[0]).isEmpty());
    // The role takes effect on the open connection, without connecting again.
    c->execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
               {{QStringLiteral("senha"), database.rolePassword()}});
    // Finding the row also proves that the DELETE tried earlier removed nothing.
    EXPECT_EQ(scalar(*c, statements[0]).toString(), QStringLiteral("BANCO UM"));
    // The role is the session's own: a second session still has to enable it.
    EXPECT_THROW(database.connect(QString(), false)->execute(statements[1]), dbe::DbError);
}

// One connection stays open while the language changes, so the texts must be chosen when a message
// is made and not when the connection is set up.
TEST_F(SessionTest, ServerMessagesFollowTheModulesLanguage) {
    auto c = database.connect();
    struct Case {
        int language;
        const char* duplicate;
        const char* wrongPassword;
    };
    // The constraint x.y exists in no table. The translation works on the text alone, so made-up
    // names will do.
    const Case cases[] = {
        {1, "Registro duplicado: já existe um registro com o mesmo valor em x.y.",
         "Senha inválida para o papel KAVRO_USER."},
        {2, "Registro duplicado: ya existe un registro con el mismo valor en x.y.",
         "Contraseña no válida para el rol KAVRO_USER."},
        {3, "Duplicate record: a record with the same value already exists in x.y.",
         "Invalid password for the role KAVRO_USER."},
    };
    for (const Case& l : cases) {
        // The call takes no connection: the language is a setting of the module, and the server
        // functions have to look it up there.
        dbe::setMessageLanguage(l.language);
        EXPECT_EQ(scalar(*c, QStringLiteral("SELECT kavro_mensagem_erro(:1)"),
                         {{"1", QStringLiteral("UNIQUE constraint failed: x.y")}})
                      .toString(),
                  QString::fromUtf8(l.duplicate));
        // Errors raised by a function itself follow the language too, not just the texts that pass
        // through kavro_mensagem_erro.
        try {
            c->execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', 'errada')"));
            ADD_FAILURE() << "a wrong password enabled the role";
        } catch (const dbe::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(l.wrongPassword));
        }
    }
    // Other tests expect the Portuguese texts, so language 1 is put back. The checks in the loop
    // are non-fatal, which lets a failed one still get here.
    dbe::setMessageLanguage(1);
}

// The same connection attempt is made against a locked, a released and an overwritten catalogue,
// and the message has to tell these cases apart.
TEST(ConnectionSetupTest, ALockedOrForeignCatalogueIsSaidAsSuch) {
    KavroTestDatabase database;
    const QString catalogue = kavro::sqlite_server::mainFile(database.folder());
    dbe::ParamList params = kavro::sqlite_server::connectionParams(database.folder());
    // A short wait for the lock, so that the locked case fails soon instead of holding up the run.
    params.append(QStringLiteral("BUSY TIMEOUT"), QStringLiteral("50"));
    // Opens a connection and drops it at once. An empty text means that the set-up succeeded.
    const auto connectError = [&] {
        try {
            dbe::HostConnection c(QStringLiteral("SQLITE"), params);
            return QString();
        } catch (const dbe::DbError& e) {
            return e.message();
        }
    };

    // The lock is taken through the plain SQLite API, as another program would do it, without the
    // set-up being tested.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(catalogue.toUtf8().constData(), &holder), SQLITE_OK);
    // The transaction is left open on purpose, because it holds the lock while connectError()
    // runs. The table never comes to exist, as the transaction is rolled back below.
    ASSERT_EQ(
        sqlite3_exec(holder, "BEGIN EXCLUSIVE; CREATE TABLE outra (x)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    QString message = connectError();
    EXPECT_TRUE(message.contains(QStringLiteral("está bloqueado por outro programa")))
        << message.toStdString();
    // The message must also say which file is locked.
    EXPECT_TRUE(message.contains(catalogue));
    // After the rollback the catalogue is unchanged, and the connection that follows shows that
    // the lock was the only obstacle.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(connectError(), QString());

    {
        // The file object lives in a block of its own, so the bytes are flushed and the file is
        // closed before the next attempt. The filler replaces the header that SQLite looks for.
        QFile file(catalogue);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, '\x5a'));
    }
    message = connectError();
    EXPECT_TRUE(message.contains(QStringLiteral("não é um banco de dados SQLite")))
        << message.toStdString();
    // The cause is the file itself, so the message must not blame a function of the set-up.
    EXPECT_FALSE(message.contains(QStringLiteral("kavro_set_role")));
}

// Checks the Unix permission bits after creating and again after moving: 0700 for the folder and
// 0600 for the files.
TEST(CreateDatabaseTest, TheFolderAndFilesAreTheOwnersAlone) {
    kavro::test::TempDir dir;
    // Neither "novo" nor "banco" exists yet, so createDatabase() has to make both levels.
    const QString folder = dir.filePath(QStringLiteral("novo/banco"));
    kavro::sqlite_server::createDatabase(folder, {QStringLiteral("senha"), false});
    EXPECT_EQ(kavro::test::fileMode(folder), 0700);
    // Hidden and system entries are listed too, so a leftover helper file would show up in the
    // comparison. Sorting by name gives the list a fixed order.
    const QStringList files =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    EXPECT_EQ(files, (QStringList{"kavro.db", "kavro_fin.db", "kavro_fis.db", "kavro_ger.db"}));
    for (const QString& file : files)
        EXPECT_EQ(kavro::test::fileMode(QDir(folder).filePath(file)), 0600) << file.toStdString();

    // Moved into a new folder, the database stays private.
    const QString moved = dir.filePath(QStringLiteral("movido"));
    kavro::sqlite_server::moveDatabase(folder, moved);
    EXPECT_EQ(kavro::test::fileMode(moved), 0700);
    EXPECT_EQ(kavro::test::fileMode(kavro::sqlite_server::mainFile(moved)), 0600);
}

// A plain SQLite file opened through the same driver must work normally and get none of the Kavro
// additions.
TEST(ConnectionSetupTest, LeavesOtherSqliteFilesAlone) {
    kavro::test::TempDir dir;
    dbe::ParamList params;
    params.append(QStringLiteral("DATABASE"), dir.filePath(QStringLiteral("outro.db")));
    // The file does not exist yet, and this parameter lets the driver create it.
    params.append(QStringLiteral("CREATE"), QStringLiteral("TRUE"));
    dbe::HostConnection plain(QStringLiteral("SQLITE"), params);
    plain.execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    plain.execute(QStringLiteral("INSERT INTO t VALUES (42)"));
    EXPECT_EQ(scalar(plain, QStringLiteral("SELECT x FROM t")).toLongLong(), 42);
    // SQLite lists the main database and each attached one here. The temp entry is left out, as it
    // may or may not be present, so 1 means that nothing was attached.
    EXPECT_EQ(scalar(plain, QStringLiteral("SELECT count(*) FROM pragma_database_list"
                                           " WHERE name <> 'temp'"))
                  .toLongLong(),
              1);
    // Neither the functions nor the session tables may be there, as they belong to Kavro
    // catalogues.
    EXPECT_THROW(plain.execute(QStringLiteral("SELECT kavro_get_empresa()")), dbe::DbError);
    EXPECT_THROW(plain.execute(QStringLiteral("SELECT * FROM kavro.clausula_in")), dbe::DbError);
}

// The main file is intact and one attached file is gone. The connection must fail and name that
// file.
TEST(ConnectionSetupTest, RefusesAKavroDatabaseWithAMissingFile) {
    KavroTestDatabase database;
    ASSERT_TRUE(QFile::remove(database.folder() + QStringLiteral("/kavro_fin.db")));
    try {
        // SQLite's ATTACH can create a missing file as an empty database, which would hide the
        // loss of the finance data. The check after this block looks for such a file.
        database.connect();
        ADD_FAILURE() << "the connection opened without kavro_fin";
    } catch (const dbe::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("kavro_fin.db")))
            << e.message().toStdString();
    }
    // Nothing was created in its place.
    EXPECT_FALSE(QFile::exists(database.folder() + QStringLiteral("/kavro_fin.db")));
}

// Goes through the cases in order: no password, new folder, existing database without and with
// replacement, and a foreign file. The later steps need the database made by the earlier ones.
TEST(CreateDatabaseTest, ReplacesOnlyKavroDatabases) {
    kavro::test::TempDir dir;
    const QString folder = dir.filePath(QStringLiteral("banco"));
    const kavro::sqlite_server::CreateOptions noReplace{QStringLiteral("senha"), false};
    // An empty role password is refused. The creation below succeeds without replacement, so this
    // call must not leave a database behind.
    EXPECT_THROW(kavro::sqlite_server::createDatabase(folder, {QString(), false}), dbe::DbError);

    kavro::sqlite_server::createDatabase(folder, noReplace);
    {
        // The block closes the connection before the folder is created again. The role is not
        // enabled here, which is enough for the kavro_fis tables.
        auto c = dbe::HostConnection(QStringLiteral("SQLITE"),
                                     kavro::sqlite_server::connectionParams(folder));
        c.execute(QStringLiteral("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, uf)"
                                 " VALUES (1, 'X', 'SP')"));
    }
    // Without permission to replace, an existing database is an error.
    EXPECT_THROW(kavro::sqlite_server::createDatabase(folder, noReplace), dbe::DbError);
    kavro::sqlite_server::createDatabase(folder, {QStringLiteral("senha"), true});
    {
        auto c = dbe::HostConnection(QStringLiteral("SQLITE"),
                                     kavro::sqlite_server::connectionParams(folder));
        // The company inserted above serves as a marker: a count of 0 shows that the files were
        // made anew and not just kept.
        EXPECT_EQ(scalar(c, QStringLiteral("SELECT count(*) FROM kavro_fis.empresa")).toLongLong(),
                  0);
    }

    // A kavro.db that is someone else's database is never deleted.
    const QString foreign = dir.filePath(QStringLiteral("alheio"));
    {
        dbe::ParamList params;
        // SQLite creates a file but not its folder, so the folder is made first.
        QDir().mkpath(foreign);
        params.append(QStringLiteral("DATABASE"), kavro::sqlite_server::mainFile(foreign));
        params.append(QStringLiteral("CREATE"), QStringLiteral("TRUE"));
        // The connection is a temporary and closes at the end of this statement, leaving a
        // kavro.db without any Kavro table.
        dbe::HostConnection(QStringLiteral("SQLITE"), params)
            .execute(QStringLiteral("CREATE TABLE dados (x)"));
    }
    // Permission to replace covers Kavro databases only, so the call fails here even with true.
    EXPECT_THROW(kavro::sqlite_server::createDatabase(foreign, {QStringLiteral("senha"), true}),
                 dbe::DbError);
    // Moving a database onto the foreign file is refused as well.
    EXPECT_THROW(kavro::sqlite_server::moveDatabase(folder, foreign), dbe::DbError);
    EXPECT_TRUE(QFile::exists(kavro::sqlite_server::mainFile(foreign)));
}

} // namespace
