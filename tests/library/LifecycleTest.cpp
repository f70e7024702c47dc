/*
 * Follows the library's global objects from start-up to release, then the windows that modeless
 * reports leave behind, and finally the fixed date format. The lifecycle cases work on
 * process-wide globals, so each one has to undo what it set up. The first runs without any
 * reachable database, the second on a session lent by the fixture.
 */
#include "library/Lifecycle.h"

#include "LibraryFixture.h"
#include "app/Application.h"
#include "app/DateFormat.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/Database.h"
#include "forms/U_Erro.h"
#include "library/LibraryGlobals.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "ui/ControlPack.h"

#include <QLocale>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST(LifecycleTest, StartUpCreatesTheGlobalsAndLibExitReleasesThemWithoutADatabase) {
    // A library configuration that points nowhere: nothing may try to connect.
    qputenv("KAVRO_DB_DATABASE", "/nonexistent/kavro.db");
    library::startUp();
    ASSERT_NE(F_PesquisaGlobal, nullptr);
    ASSERT_NE(F_PesquisaGlobal2, nullptr);
    ASSERT_NE(F_PesquisaGlobal5, nullptr);
    ASSERT_NE(F_PesquisaGlobal5Report, nullptr);
    ASSERT_NE(F_Erro, nullptr);
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_TRUE(F_Erro->isHidden());
    EXPECT_TRUE(ui::ControlPack::instance().isInitialized());
    // Start-up must only prepare the connection; opening it here would fail on the path set above.
    EXPECT_FALSE(DataModule_Library->Database1->isConnected());

    library::libExit();
    // Removed again so that later tests in this process do not inherit the dead path.
    qunsetenv("KAVRO_DB_DATABASE");
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_NE(F_PesquisaGlobal5Report, nullptr) << "left to the application object until unload";
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_FALSE(ui::ControlPack::instance().isInitialized());
}

TEST(LifecycleTest, EveryModelessReportCallMakesOneMoreWindowLeftToTheApplication) {
    kavro::test::LibraryFixture fixture;
    // Gives the library the fixture's open session, so the report has a server to read from.
    DataModule_Library->Database1->adopt(fixture.host().handle());
    library::openCashFlowReport(false);
    // Taken before the next call, which points the global at another window.
    QPointer<QDialog> first(F_RFluxoCaixaDiarioRealizado);
    library::openCashFlowReport(false);
    QPointer<QDialog> second(F_RFluxoCaixaDiarioRealizado);

    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first.data(), second.data()) << "the global names the newest window";
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Relatório Fluxo de Caixa Realizado"));
    const QList<QWidget*> owned = app::Application::instance().ownedWindows();
    EXPECT_TRUE(owned.contains(first.data()) && owned.contains(second.data()));
    // The windows are still alive, so they are deleted here, before the fixture goes out of scope.
    delete first.data();
    delete second.data();
}

// Under the US locale 4 March would be written month first. Day and month are both below 13, so a
// swap would still be a valid date and only the exact text reveals it.
TEST(DateFormatTest, DatesReadDayMonthYearWhateverTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(app::dateToText(QDate(2026, 3, 4)), QStringLiteral("04/03/2026"));
    EXPECT_EQ(app::dateTimeToText(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 1))),
              QStringLiteral("04/03/2026 09:05:01"));
    // A date without a time is read as the start of that day, while year-first text gives an
    // invalid value.
    EXPECT_EQ(app::textToDateTime(QStringLiteral("04/03/2026")), QDate(2026, 3, 4).startOfDay());
    EXPECT_FALSE(app::textToDateTime(QStringLiteral("2026-03-04")).isValid());
    // The default locale is shared by the process; the EXPECT checks above do not leave the test
    // on failure, so this line is still reached.
    QLocale::setDefault(saved);
}

} // namespace
