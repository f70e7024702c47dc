// A database file that cannot be used is reported as what it is, naming the file, in the
// language of the engine's messages.

#include "TempDir.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/Engine.h"
#include "dbe/Messages.h"
#include "dbe/Query.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Both tests go through dbe::Engine's process-wide instance, so whatever they change there
// outlasts the test unless it is undone.
class SqliteFileTest : public ::testing::Test {
protected:
    // The message language is global to the process. The language test ends on 3, so without this
    // reset a later test that expects Portuguese texts would read English ones.
    void TearDown() override { dbe::setMessageLanguage(1); }

    // Returns the message of the DbError raised while connecting, or an empty string when the
    // connection worked. A successful handle is disconnected at once so that it does not keep the
    // file open; other exception types pass through and fail the test.
    QString connectError(const QString& path) {
        try {
            const dbe::ConnectionHandle handle = dbe::Engine::instance().connect(
                QStringLiteral("SQLITE"), dbe::ParamList({QStringLiteral("DATABASE=") + path,
                                                          QStringLiteral("BUSY TIMEOUT=50")}));
            dbe::Engine::instance().disconnect(handle);
            return {};
        } catch (const dbe::DbError& e) {
            return e.message();
        }
    }

    kavro::test::TempDir dir;
};

TEST_F(SqliteFileTest, ALockedUnreadableOrForeignFileIsSaidAsSuch) {
    const QString foreign = dir.filePath(QStringLiteral("notes.db"));
    {
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A SQLite database starts with a fixed header text, so 4096 bytes of 'x' have a plausible
        // size but cannot be taken for one.
        file.write(QByteArray(4096, 'x'));
    }
    const QString folder = dir.filePath(QStringLiteral("folder.db"));
    // The path exists but is a directory, which has to be told apart from a path that is missing.
    ASSERT_TRUE(QDir().mkpath(folder));

    // A file whose whole database another connection holds exclusively.
    const QString locked = dir.filePath(QStringLiteral("locked.db"));
    // The lock is taken through the plain C API, on a connection the engine knows nothing about,
    // just as another program would hold it.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(locked.toUtf8().constData(), &holder), SQLITE_OK);
    // "create table" commits by itself before the transaction begins, so the file is already a
    // valid database. The transaction is left open on purpose: the exclusive lock lasts until the
    // holder closes.
    ASSERT_EQ(sqlite3_exec(holder, "create table t (x); begin exclusive; insert into t values (1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    struct Case {
        QString path;
        const char* expected;
    };
    const Case cases[] = {
        {foreign, "não é um banco de dados SQLite"},
        {folder, "Não foi possível ler o arquivo de banco de dados"},
        {locked, "está bloqueado por outro programa"},
        {dir.filePath(QStringLiteral("missing.db")), "não existe"},
    };
    for (const Case& c : cases) {
        const QString message = connectError(c.path);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.path)) << message.toStdString();
    }
    // Closing rolls back the open transaction and frees the lock. The inserted row is lost, but
    // the table stays, so the same path must now connect and give an empty message.
    sqlite3_close(holder);
    EXPECT_EQ(connectError(locked), QString()) << "usable once the lock is gone";
}

TEST_F(SqliteFileTest, TheEngineSpeaksTheChosenLanguage) {
    struct Case {
        int language;
        const char* closedConnection;
        const char* unknownAlias;
    };
    const Case cases[] = {
        {1, "A conexão do banco de dados 'Data_Base' foi fechada.",
         "O apelido de banco de dados 'Nenhum' não está definido"},
        {2, "La conexión de la base de datos 'Data_Base' fue cerrada.",
         "El alias de base de datos 'Nenhum' no está definido"},
        {3, "The connection of database 'Data_Base' has been closed.",
         "Database alias 'Nenhum' is not defined"},
    };
    for (const Case& c : cases) {
        dbe::setMessageLanguage(c.language);
        dbe::Database db;
        db.setDatabaseName(QStringLiteral("Data_Base"));
        db.setDriverName(QStringLiteral("SQLITE"));
        db.setParams(dbe::ParamList({QStringLiteral("DATABASE=:memory:")}));
        // The connection is closed directly, without telling the Database object. The next call to
        // connection() must notice this and throw instead of returning the closed one.
        db.connection()->close();
        try {
            db.connection();
            // ADD_FAILURE records the failure and goes on, so the remaining languages are still
            // tried.
            ADD_FAILURE() << "a closed connection was handed out";
        } catch (const dbe::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.closedConnection));
        }
        dbe::Query query(QStringLiteral("Nenhum"));
        query.setSql(QStringLiteral("select 1"));
        try {
            query.open();
            ADD_FAILURE() << "an unknown alias was accepted";
        } catch (const dbe::DbError& e) {
            // Only the beginning is compared, which leaves room for further text after the alias.
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.unknownAlias)))
                << e.message().toStdString();
        }
    }
}

// Values outside 1 to 3 leave the setting as it was: after 3, the calls with 0 and 4 change
// nothing. This test has no fixture to restore the language, so it sets 1 again itself.
TEST(MessageLanguageTest, OnlyTheThreeLanguagesAreTaken) {
    dbe::setMessageLanguage(3);
    dbe::setMessageLanguage(0);
    dbe::setMessageLanguage(4);
    EXPECT_EQ(dbe::messageLanguage(), 3);
    EXPECT_EQ(dbe::localized("pt", "es", "en"), QStringLiteral("en"));
    dbe::setMessageLanguage(1);
    EXPECT_EQ(dbe::localized("pt", "es", "en"), QStringLiteral("pt"));
}

} // namespace
