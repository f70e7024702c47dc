/*
 * Drives library::bindToHostSession with a host connection's handle and checks what it leaves on
 * DataModule_Library: Database1's parameter lines and handle, and the language of the dispatcher.
 * A case writes its rows to the session table first, because the bind reads and deletes them, then
 * binds. The later tests cover what remains after a refused language, a second handle, a forged
 * handle and a dropped table. The exception handler sits in the Application singleton and outlives
 * a fixture, so the tests clear it at their end.
 */
#include "library/SessionBinding.h"

#include "LibraryFixture.h"
#include "app/Application.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/Engine.h"
#include "l10n/LanguageDispatcher.h"

#include <gtest/gtest.h>

using kavro::test::LibraryFixture;

namespace {

struct SessionRow {
    const char* name;
    // Decides the place in the parameter list: rows written as 2, 1 are expected back as 1, 2.
    int order;
    const char* value;
};

struct BindingCase {
    const char* label;
    std::vector<SessionRow> rows;
    QStringList expectedLines;
    // Cases whose rows carry no LANGUAGE expect 1.
    int expectedLanguage;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BindingCase. Without it a failing case would print as raw bytes.
void PrintTo(const BindingCase& c, std::ostream* os) {
    *os << c.label;
}

class DBSyncTest : public ::testing::TestWithParam<BindingCase> {
protected:
    // Runs after a fatal assertion too. A handler left over from one case would let the
    // hasExceptionHandler check of the next pass without a bind having installed it.
    void TearDown() override { app::Application::instance().setExceptionHandler({}); }

    static int activeLanguage() {
        return DataModule_Library->siLangDispatcher_Main->activeLanguage();
    }

    LibraryFixture fixture;
};

TEST_P(DBSyncTest, ReadsTheHostsRowsInOrderDeletesThemAndSetsTheLanguage) {
    const BindingCase& c = GetParam();
    for (const SessionRow& row : c.rows)
        fixture.writeSessionRow(QString::fromUtf8(row.name), row.order,
                                QString::fromUtf8(row.value));
    // A row that is not the library's stays.
    fixture.writeSessionRow(QStringLiteral("OTHER"), 0, QStringLiteral("kept"));

    library::bindToHostSession(fixture.host().handle());

    dbe::Database& database = *DataModule_Library->Database1;
    EXPECT_EQ(database.params().lines(), c.expectedLines);
    EXPECT_EQ(activeLanguage(), c.expectedLanguage);
    EXPECT_TRUE(database.isAdopted());
    EXPECT_EQ(database.handle(), fixture.host().handle());
    // The rows of the case are gone and only OTHER is left, hence 1 whatever the number of rows
    // written.
    EXPECT_EQ(fixture.sessionRowCount(), 1) << "only the *BDE* rows are consumed";
    EXPECT_TRUE(app::Application::instance().hasExceptionHandler());
}

// The marker goes wherever it stands in a name, so *BDE*A*BDE*B becomes AB. LANGUAGE is matched
// without regard to case and its value may start with blanks, yet the line keeps the text as
// written: "  3" selects 3 and stays "LANGUAGE=  3". Duplicates both stay in the list, and the
// lower order decides the language.
const BindingCase bindingCases[] = {
    {"RowsInNValueOrder",
     {{"*BDE*LANGUAGE", 2, "3"}, {"*BDE*SERVER NAME", 1, "X"}},
     {"SERVER NAME=X", "LANGUAGE=3"},
     3},
    {"EveryMarkerRemoved", {{"*BDE*A*BDE*B", 1, "v"}}, {"AB=v"}, 1},
    {"EmptyValue", {{"*BDE*USER NAME", 1, ""}}, {"USER NAME="}, 1},
    {"NoRows", {}, {}, 1},
    {"LanguageNameInLowerCase", {{"*BDE*language", 1, "2"}}, {"language=2"}, 2},
    {"LanguageWithLeadingBlanks", {{"*BDE*LANGUAGE", 1, "  3"}}, {"LANGUAGE=  3"}, 3},
    {"FirstDuplicateWins",
     {{"*BDE*LANGUAGE", 1, "2"}, {"*BDE*LANGUAGE", 2, "3"}},
     {"LANGUAGE=2", "LANGUAGE=3"},
     2},
};

// The label becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, DBSyncTest, ::testing::ValuesIn(bindingCases),
                         [](const auto& param) { return std::string(param.param.label); });

// A LANGUAGE the module does not have is the host's mistake: DBSync says so in the language the
// module speaks now and stays unbound, instead of showing the report in Portuguese unasked.
TEST(DBSyncLanguageTest, AValueOutsideTheModulesLanguagesIsRefusedAndLeavesItUnbound) {
    // 0 and 4 are the neighbours of the accepted 1 to 3. A trailing blank is refused, although
    // leading blanks pass in the cases above.
    const char* const refusedValues[] = {"7", "0", "-1", "4", "x", "2 ", "2x", "", "1.0"};
    struct Lead {
        int language;
        const char* start;
    };
    // The refusal is worded in the language active before the failing bind. For "7" under language
    // 3 it has to start with "Invalid language in the session parameters: LANGUAGE=7 (".
    const Lead leads[] = {{1, "Idioma inválido nos parâmetros da sessão: LANGUAGE="},
                          {2, "Idioma no válido en los parámetros de la sesión: LANGUAGE="},
                          {3, "Invalid language in the session parameters: LANGUAGE="}};
    // One fixture serves all 27 rounds, so each round after the first also shows that a bind works
    // again after a refusal.
    LibraryFixture fixture;
    for (const Lead& lead : leads) {
        for (const char* value : refusedValues) {
            SCOPED_TRACE(std::string(value) + " in language " + std::to_string(lead.language));
            // Bound first in the language the refusal is then said in.
            fixture.writeSessionRow(QStringLiteral("*BDE*LANGUAGE"), 1,
                                    QString::number(lead.language));
            library::bindToHostSession(fixture.host().handle());
            // Gives the refused bind something to undo; otherwise the isAdopted check after it
            // would prove nothing.
            ASSERT_TRUE(DataModule_Library->Database1->isAdopted());

            fixture.writeSessionRow(QStringLiteral("*BDE*LANGUAGE"), 1, QString::fromUtf8(value));
            // Stays empty if nothing is thrown, and the startsWith check then fails.
            QString message;
            try {
                library::bindToHostSession(fixture.host().handle());
            } catch (const dbe::DbError& e) {
                message = e.message();
            }
            EXPECT_TRUE(message.startsWith(QString::fromUtf8(lead.start) +
                                           QString::fromUtf8(value) + QStringLiteral(" (")))
                << message.toStdString();
            EXPECT_FALSE(DataModule_Library->Database1->isAdopted());
            EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), lead.language);
            EXPECT_EQ(fixture.sessionRowCount(), 0) << "the refused rows are consumed all the same";
        }
    }
    app::Application::instance().setExceptionHandler({});
}

TEST(DBSyncRebindTest, ASecondHandleReleasesTheFirstWithoutClosingIt) {
    LibraryFixture fixture;
    // Declared after the fixture, so it is destroyed before the fixture whose parameters it was
    // opened with.
    dbe::HostConnection second(QStringLiteral("SQLITE"), fixture.hostParams());
    fixture.writeSessionRow(QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("2"));
    library::bindToHostSession(fixture.host().handle());
    EXPECT_EQ(DataModule_Library->Database1->params().lines(), QStringList{"LANGUAGE=2"});

    // Called again without fresh rows (the rows were written on the first session only).
    library::bindToHostSession(second.handle());
    EXPECT_EQ(DataModule_Library->Database1->handle(), second.handle());
    // The list is replaced and not merged: LANGUAGE=2 from the first bind is gone.
    EXPECT_TRUE(DataModule_Library->Database1->params().isEmpty());
    // The first handle still belongs to the host, so letting go of it must leave the connection
    // valid and able to run statements.
    EXPECT_TRUE(dbe::Engine::instance().isValid(fixture.host().handle()));
    EXPECT_NO_THROW(fixture.host().execute(QStringLiteral("select 1")));
    app::Application::instance().setExceptionHandler({});
}

TEST(DBSyncFailureTest, AnInvalidHandleFailsAfterTheHandlerIsInstalled) {
    LibraryFixture fixture;
    // Non-null but made from a plain integer, so a null check alone would not catch it.
    auto* forged = reinterpret_cast<dbe::ConnectionHandle>(std::uintptr_t{0x7777});
    EXPECT_THROW(library::bindToHostSession(forged), dbe::DbError);
    EXPECT_TRUE(app::Application::instance().hasExceptionHandler());
    EXPECT_FALSE(DataModule_Library->Database1->isConnected());
    app::Application::instance().setExceptionHandler({});
}

TEST(DBSyncFailureTest, AMissingSessionTableLeavesTheComponentAttachedWithItsOldParameters) {
    LibraryFixture fixture;
    // A copy and not a reference, so the comparison below is with the state before the bind.
    const dbe::ParamList before = DataModule_Library->Database1->params();
    fixture.host().execute(QStringLiteral("drop table kavro.kavro_session"));
    EXPECT_THROW(library::bindToHostSession(fixture.host().handle()), dbe::DbError);
    // The handle is adopted before the rows are read, and the parameters change only after a
    // successful read. A read that fails therefore leaves the new handle with the old list.
    EXPECT_TRUE(DataModule_Library->Database1->isAdopted());
    EXPECT_EQ(DataModule_Library->Database1->params(), before);
    app::Application::instance().setExceptionHandler({});
}

} // namespace
