// The C interface on both database servers, in one process as a C host uses it: open the
// session, bind the module to it, open a report, and the failures as statuses and messages.

#include "DriverTest.h"
#include "KavroTestDatabase.h"
#include "PostgresTestDatabase.h"
#include "base/MessageLanguage.h"
#include "kavro/host_c.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using kavro::test::TestDriver;

// A call's status and message, the message freed by the library's own function.
struct Result {
    int status = -1;
    // Empty when the call left its message pointer null, which is kept apart from a message that
    // is present but blank.
    std::optional<QString> message;
};

// Hands body the address of a null pointer, so a message seen afterwards can only come from that
// call. The text is copied into a QString before the C buffer is released; the release runs on
// success as well, when the pointer may still be null.
template <typename Call> Result call(Call&& body) {
    char* message = nullptr;
    Result result;
    result.status = body(&message);
    if (message)
        result.message = QString::fromUtf8(message);
    kavro_host_free_message(message);
    return result;
}

// Runs each case against one server, chosen by the test parameter. The cases branch on whether
// postgres_ is set, not on the parameter itself.
class HostInterfaceTest : public kavro::test::DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        // Without a ready driver neither database is made and both pointers stay null.
        if (!kavro::test::driverReady())
            return;
        if (GetParam() == TestDriver::Postgres)
            postgres_ = std::make_unique<kavro::test::PostgresTestDatabase>(
                *kavro::test::postgresConninfo());
        else
            sqlite_ = std::make_unique<kavro::test::KavroTestDatabase>();
    }

    // Unloads the module before closing the session whose handle it may be bound to. It also runs
    // after a fatal assertion, so each handle is tested first: a case that stopped early may have
    // opened the session and not loaded the module.
    void TearDown() override {
        if (module_) {
            EXPECT_EQ(call([&](char** m) { return kavro_host_unload_module(module_, m); }).status,
                      KAVRO_HOST_OK);
        }
        if (connection_) {
            EXPECT_EQ(call([&](char** m) { return kavro_host_close(connection_, m); }).status,
                      KAVRO_HOST_OK);
        }
    }

    // Passes the language on unchecked, so that a case can offer a value the interface must
    // refuse. On success the library stores the session in connection_, which TearDown then
    // closes.
    Result open(int language) {
        return call([&](char** m) {
            if (postgres_) {
                // The fixture's own database is selected by adding its dbname to the server's
                // connection string. The bytes stay in a named local because constData() points
                // into them and must remain valid until the call returns.
                const QByteArray conninfo =
                    (postgres_->params().valueOr(QStringLiteral("CONNINFO"), {}) +
                     QStringLiteral(" dbname=") + postgres_->name())
                        .toUtf8();
                return kavro_host_open_postgres(conninfo.constData(), nullptr, 1, language,
                                                &connection_, m);
            }
            const QByteArray folder = sqlite_->folder().toUtf8();
            const QByteArray password = sqlite_->rolePassword().toUtf8();
            return kavro_host_open_sqlite(folder.constData(), "kavro", password.constData(), 1,
                                          language, &connection_, m);
        });
    }

    // Yields null when the library refuses, with the failure recorded by EXPECT: the ASSERT macros
    // return without a value and so cannot stand in a function that returns one.
    KavroConnectionHandle handle() {
        KavroConnectionHandle handle = nullptr;
        EXPECT_EQ(call([&](char** m) {
                      return kavro_host_connection_handle(connection_, &handle, m);
                  }).status,
                  KAVRO_HOST_OK);
        return handle;
    }

    // Stores the module in module_, which makes TearDown responsible for unloading it.
    void loadModule() {
        ASSERT_EQ(call([&](char** m) {
                      return kavro_host_load_module(KAVRO_TEST_MODULE_PATH, &module_, m);
                  }).status,
                  KAVRO_HOST_OK);
    }

    // At most one of the two is set. As members they are destroyed after TearDown, so the database
    // outlives the session opened on it.
    std::unique_ptr<kavro::test::KavroTestDatabase> sqlite_;
    std::unique_ptr<kavro::test::PostgresTestDatabase> postgres_;
    // Filled in by the library through its address; null tells TearDown that there is nothing to
    // close.
    KavroHostConnection* connection_ = nullptr;
    KavroHostModule* module_ = nullptr;
};

TEST_P(HostInterfaceTest, BindsTheModuleToTheSessionAndOpensReports) {
    const Result opened = open(KAVRO_HOST_PORTUGUESE);
    ASSERT_EQ(opened.status, KAVRO_HOST_OK) << opened.message.value_or(QString()).toStdString();
    loadModule();
    // handle() makes a call of its own inside this one; each has a separate message pointer, so
    // the inner result cannot overwrite the outer.
    const Result bound = call([&](char** m) { return kavro_host_dbsync(module_, handle(), m); });
    ASSERT_EQ(bound.status, KAVRO_HOST_OK) << bound.message.value_or(QString()).toStdString();
    EXPECT_FALSE(bound.message) << "no message on success";
    EXPECT_EQ(call([&](char** m) { return kavro_host_open_report(module_, 0, m); }).status,
              KAVRO_HOST_OK);
    // Ends the module's work while the session is still open; TearDown unloads the module and
    // closes the session afterwards.
    EXPECT_EQ(call([&](char** m) { return kavro_host_lib_exit(module_, m); }).status,
              KAVRO_HOST_OK);
}

// Binds in English, fails a binding on purpose, writes the session again in another language and
// binds once more. The language of each refusal shows which successful binding is in force.
TEST_P(HostInterfaceTest, ABindingTakesTheSessionRowsAndNeedsThemWrittenAgain) {
    ASSERT_EQ(open(KAVRO_HOST_ENGLISH).status, KAVRO_HOST_OK);
    loadModule();
    ASSERT_EQ(call([&](char** m) { return kavro_host_dbsync(module_, handle(), m); }).status,
              KAVRO_HOST_OK);
    // Bound in English: the engine's messages follow.
    const KavroConnectionHandle invented = reinterpret_cast<KavroConnectionHandle>(0x7e57);
    // A handle that no session gave out has to come back as a status and a message. The text is
    // English because the last binding that succeeded was.
    const Result english = call([&](char** m) { return kavro_host_dbsync(module_, invented, m); });
    EXPECT_EQ(english.status, KAVRO_HOST_DATABASE_ERROR);
    EXPECT_TRUE(english.message && english.message->startsWith("Invalid connection handle"))
        << english.message.value_or(QString()).toStdString();

    // Puts the session rows back before the second binding, this time with language 2, which the
    // Spanish refusal below confirms.
    ASSERT_EQ(call([&](char** m) { return kavro_host_write_session(connection_, 2, m); }).status,
              KAVRO_HOST_OK);
    ASSERT_EQ(call([&](char** m) { return kavro_host_dbsync(module_, handle(), m); }).status,
              KAVRO_HOST_OK);
    // Same invented handle as before, so the changed wording can only come from the new binding.
    const Result spanish = call([&](char** m) { return kavro_host_dbsync(module_, invented, m); });
    EXPECT_TRUE(spanish.message &&
                spanish.message->startsWith("Identificador de conexión no válido"))
        << spanish.message.value_or(QString()).toStdString();
    EXPECT_EQ(call([&](char** m) { return kavro_host_lib_exit(module_, m); }).status,
              KAVRO_HOST_OK);
}

TEST_P(HostInterfaceTest, RefusesLanguagesOutsideTheThreeAndOpensNothing) {
    // The refusal speaks the language messages are in now; earlier cases may have changed it.
    base::setMessageLanguage(1);
    // 0 and 4 lie directly beside the accepted range 1 to 3, which catches a bound that is off by
    // one; -3 and 1000 lie well outside it.
    for (const int language : {0, 4, -3, 1000}) {
        const Result refused = open(language);
        EXPECT_EQ(refused.status, KAVRO_HOST_INVALID_ARGUMENT) << language;
        // The refused number is part of the text: language 4 must give a message beginning "Idioma
        // inválido: 4". Only the beginning is compared, so more may follow.
        EXPECT_TRUE(refused.message && refused.message->startsWith(
                                           QStringLiteral("Idioma inválido: %1").arg(language)))
            << refused.message.value_or(QString()).toStdString();
        // Has to hold after every refusal, since the next pass hands over the same pointer again.
        EXPECT_EQ(connection_, nullptr) << language;
    }
}

// Each server is made to fail in its own way, and both must report the same status and leave no
// session behind.
TEST_P(HostInterfaceTest, AServerThatRefusesTheLoginIsADatabaseError) {
    if (postgres_) {
        // A host that starts with a slash is a socket folder to libpq, so this attempt fails
        // without depending on a network or on the running test server.
        const Result refused = call([&](char** m) {
            return kavro_host_open_postgres("host=/nonexistent-socket-folder dbname=kavro", nullptr,
                                            1, 1, &connection_, m);
        });
        EXPECT_EQ(refused.status, KAVRO_HOST_DATABASE_ERROR);
        EXPECT_TRUE(refused.message && !refused.message->isEmpty());
    } else {
        // The folder is the real one and only the password is wrong, so a missing database cannot
        // be the cause of the refusal.
        const QByteArray folder = sqlite_->folder().toUtf8();
        const Result refused = call([&](char** m) {
            return kavro_host_open_sqlite(folder.constData(), "kavro", "not the password", 1, 1,
                                          &connection_, m);
        });
        EXPECT_EQ(refused.status, KAVRO_HOST_DATABASE_ERROR);
        EXPECT_TRUE(refused.message && !refused.message->isEmpty());
    }
    // Shared by both branches: a session left here after a failed login would be closed by
    // TearDown as if it were open.
    EXPECT_EQ(connection_, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Drivers, HostInterfaceTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
