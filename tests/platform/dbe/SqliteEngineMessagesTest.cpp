// SQLite's own error texts reach the user only as the detail after a lead in the message
// language, chosen by the engine's primary result code; what the application raises itself
// stays as it was written.
#include "TempDir.h"
#include "dbe/DbError.h"
#include "dbe/HostConnection.h"
#include "dbe/Messages.h"

#include <QFile>
#include <array>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Leads = std::array<const char*, 3>; // Portuguese, Spanish, English

// One way to make SQLite fail, with the code and the message expected from it.
struct EngineCase {
    const char* label;
    // Statements that must succeed before the failing one.
    std::vector<const char*> setup;
    const char* statement;
    // The low byte of the result code. SQLite's extended codes add detail in the bits above it.
    int primaryCode;
    // Indexed by message language minus 1.
    Leads leads;
    const char* detail; // SQLite's own text, kept after the lead
};

// These three leads are shared by several cases; a lead that only one case needs is written in its
// row.
const Leads refusedStatement{"O banco de dados recusou o comando",
                             "La base de datos rechazó el comando",
                             "The database refused the statement"};
const Leads refusedWrite{"O banco de dados recusou a gravação",
                         "La base de datos rechazó la grabación", "The database refused the write"};
const Leads refusedValue{"Valor recusado pelo banco de dados",
                         "Valor rechazado por la base de datos", "Value refused by the database"};

// Two rows depend on sizes. The blob of 2,000,000,000 bytes is over SQLite's default limit of
// 1,000,000,000. The "full" insert needs about 100,000 bytes, while four pages of the default 4096
// bytes hold 16,384.
const EngineCase engineCases[] = {
    {"no such table",
     {},
     "SELECT * FROM nao_existe",
     SQLITE_ERROR,
     refusedStatement,
     "no such table: nao_existe"},
    {"syntax", {}, "SELEC 1", SQLITE_ERROR, refusedStatement, "near \"SELEC\": syntax error"},
    {"unique",
     {"CREATE TABLE u (x UNIQUE)", "INSERT INTO u VALUES (1)"},
     "INSERT INTO u VALUES (1)",
     SQLITE_CONSTRAINT,
     refusedWrite,
     "UNIQUE constraint failed: u.x"},
    {"not null",
     {"CREATE TABLE n (x NOT NULL)"},
     "INSERT INTO n VALUES (NULL)",
     SQLITE_CONSTRAINT,
     refusedWrite,
     "NOT NULL constraint failed: n.x"},
    {"datatype",
     {"CREATE TABLE m (id INTEGER PRIMARY KEY)"},
     "INSERT INTO m VALUES ('x')",
     SQLITE_MISMATCH,
     refusedValue,
     "datatype mismatch"},
    {"too big",
     {},
     "SELECT zeroblob(2000000000)",
     SQLITE_TOOBIG,
     refusedValue,
     "string or blob too big"},
    {"read-only",
     {"PRAGMA query_only = 1"},
     "CREATE TABLE r (x)",
     SQLITE_READONLY,
     {"O banco de dados está aberto somente para leitura",
      "La base de datos está abierta solo para lectura", "The database is open read-only"},
     "attempt to write a readonly database"},
    {"full",
     {"CREATE TABLE f (x)", "PRAGMA max_page_count = 4"},
     "INSERT INTO f SELECT randomblob(1000) FROM (WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
     "SELECT i + 1 FROM c WHERE i < 100) SELECT i FROM c)",
     SQLITE_FULL,
     {"Não há espaço para gravar no banco de dados",
      "No hay espacio para grabar en la base de datos",
      "There is no room left to write to the database"},
     "database or disk is full"},
};

class SqliteEngineMessagesTest : public ::testing::Test {
protected:
    // The message language is set globally, not per connection, so it goes back to 1 for the tests
    // that follow.
    void TearDown() override { dbe::setMessageLanguage(1); }

    // Returns empty text when the statement succeeds, so a missing error fails the caller's
    // comparison.
    static QString errorOf(dbe::HostConnection& connection, const char* statement) {
        try {
            connection.execute(QString::fromUtf8(statement));
        } catch (const dbe::DbError& e) {
            return e.message();
        }
        return {};
    }

    kavro::test::TempDir dir;
};

TEST_F(SqliteEngineMessagesTest, AnEngineTextComesAfterALeadInTheMessageLanguage) {
    for (int language = 1; language <= 3; ++language) {
        dbe::setMessageLanguage(language);
        for (const EngineCase& c : engineCases) {
            SCOPED_TRACE(std::string(c.label) + ", language " + std::to_string(language));
            dbe::HostConnection connection(QStringLiteral("SQLITE"),
                                           dbe::ParamList({QStringLiteral("DATABASE=:memory:")}));
            // The setup runs outside the try block, so a failure in it ends the test instead of
            // passing for the expected error.
            for (const char* setup : c.setup)
                connection.execute(QString::fromUtf8(setup));
            QString message;
            // Zero is SQLITE_OK, so a statement that wrongly succeeds fails the code check below.
            int code = 0;
            try {
                connection.execute(QString::fromUtf8(c.statement));
            } catch (const dbe::DbError& e) {
                message = e.message();
                code = e.nativeCode();
            }
            // The mask reduces an extended code to its primary one: a unique violation is 2067,
            // and 2067 & 0xFF is 19, SQLITE_CONSTRAINT.
            EXPECT_EQ(code & 0xFF, c.primaryCode) << message.toStdString();
            EXPECT_EQ(message, QString::fromUtf8(c.leads[size_t(language - 1)]) +
                                   QStringLiteral(": ") + QString::fromUtf8(c.detail));
        }
    }
}

// A damaged file is found only when a query reaches the damaged page.
TEST_F(SqliteEngineMessagesTest, ADamagedPageIsSaidAsSuch) {
    const QString path = dir.filePath(QStringLiteral("damaged.db"));
    {
        // The inner block closes this connection before the file is overwritten, so no open
        // connection holds the pages or writes them back.
        dbe::HostConnection maker(
            QStringLiteral("SQLITE"),
            dbe::ParamList({QStringLiteral("DATABASE=") + path, QStringLiteral("CREATE=TRUE")}));
        // The page size has to be set before the first table is created, because it is fixed once
        // the database has content. The offsets used below rely on 1024.
        maker.execute(QStringLiteral("PRAGMA page_size = 1024"));
        maker.execute(QStringLiteral("CREATE TABLE t (x)"));
        // 200 rows of 300 random bytes come to about 60,000 bytes, well over the 8 KB checked
        // below.
        maker.execute(QStringLiteral(
            "INSERT INTO t SELECT randomblob(300) FROM (WITH RECURSIVE c(i) AS (SELECT 1 UNION "
            "ALL SELECT i + 1 FROM c WHERE i < 200) SELECT i FROM c)"));
    }
    {
        // Page 1 (the catalogue) stays whole; the table's pages after it become noise.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 8 * 1024);
        // Skips page 1. The 4096 bytes written next cover pages 2 to 5, offsets 1024 to 5119. The
        // file is closed at the end of the block, before any connection opens it again.
        ASSERT_TRUE(file.seek(1024));
        file.write(QByteArray(4 * 1024, '\xA5'));
    }
    const Leads damaged{"O arquivo do banco de dados está danificado ou não é um banco de dados",
                        "El archivo de la base de datos está dañado o no es una base de datos",
                        "The database file is damaged or is not a database"};
    for (int language = 1; language <= 3; ++language) {
        dbe::setMessageLanguage(language);
        dbe::HostConnection connection(QStringLiteral("SQLITE"),
                                       dbe::ParamList({QStringLiteral("DATABASE=") + path}));
        // Opening still works because page 1 is whole. Adding up the length of every x makes the
        // query scan the table and so reach the noise.
        const QString message = errorOf(connection, "SELECT sum(length(x)) FROM t");
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(damaged[size_t(language - 1)]) +
                                       QStringLiteral(": ")))
            << message.toStdString();
        // This word comes from SQLite's own text and shows that the detail is kept after the lead,
        // whatever the language.
        EXPECT_TRUE(message.contains(QStringLiteral("malformed"))) << message.toStdString();
    }
}

// A trigger's RAISE speaks for the application: its text reaches the user as written, in any
// message language.
TEST_F(SqliteEngineMessagesTest, TheApplicationsOwnTextStaysAsWritten) {
    for (int language = 1; language <= 3; ++language) {
        dbe::setMessageLanguage(language);
        dbe::HostConnection connection(QStringLiteral("SQLITE"),
                                       dbe::ParamList({QStringLiteral("DATABASE=:memory:")}));
        connection.execute(QStringLiteral("CREATE TABLE g (x)"));
        // RAISE(ABORT) fails with the same primary code as a unique violation, SQLITE_CONSTRAINT,
        // yet no lead may be added here. The primary code alone therefore cannot decide whether a
        // message gets one.
        connection.execute(QStringLiteral("CREATE TRIGGER g_check BEFORE INSERT ON g BEGIN "
                                          "SELECT RAISE(ABORT, 'Texto da aplicação'); END"));
        EXPECT_EQ(errorOf(connection, "INSERT INTO g VALUES (1)"),
                  QStringLiteral("Texto da aplicação"))
            << language;
    }
}

} // namespace
