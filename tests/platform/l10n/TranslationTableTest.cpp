/*
 * Exercises a translation table that writes the texts of one language into widget properties and
 * message texts, mostly driven by a dispatcher it is linked to. The fixture builds a fresh
 * dispatcher, window and filled table for each test but leaves them unlinked, so a test decides
 * when and how the link is made. A switch on the dispatcher then has to show up in the widgets, in
 * the table's own state and in the program-wide message texts. The remaining tests cover refused
 * languages, broken links, deleted targets and bad entries.
 */
#include "l10n/TranslationTable.h"

#include "app/MessageBox.h"
#include "l10n/LanguageDispatcher.h"

#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using l10n::LanguageDispatcher;
using l10n::MessageDialogText;
using l10n::TranslationTable;

// The order matters: language numbers are positions in this list counted from 1, so 1 is
// Portuguese and 3 is English. Each list of texts given to the fixture's table follows the same
// order.
const QStringList kLanguages{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                             QStringLiteral("English")};

// A report window's tool strip with its translation table, as a report parameter window has it.
class TranslationTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher = std::make_unique<LanguageDispatcher>(kLanguages);
        // The object name is what setDispatcherName and LanguageDispatcher::find search for, so it
        // must match the name used in the tests.
        dispatcher->setObjectName(QStringLiteral("siLangDispatcher_Main"));
        window = std::make_unique<QMainWindow>();
        // The window is the parent of the buttons and deletes them, which is why the fixture holds
        // them as plain pointers.
        view = new QPushButton(window.get());
        print = new QPushButton(window.get());
        quit = new QPushButton(window.get());
        table = new TranslationTable(kLanguages, window.get());
        table->addProperty(
            window.get(), "windowTitle",
            {QStringLiteral("Relatorio"), QStringLiteral("Reporte"), QStringLiteral("Report")});
        table->addProperty(
            view, "text",
            {QStringLiteral("&Visualiza"), QStringLiteral("&Ver"), QStringLiteral("&View")});
        table->addProperty(
            print, "text",
            {QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")});
        table->addProperty(
            quit, "text",
            {QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
        // A second property on a widget that already has an entry for its text: the two entries
        // must both follow a switch.
        table->addProperty(view, "toolTip",
                           {QStringLiteral("Exibir o relatório em vídeo"),
                            QStringLiteral("Vea el informe en video"),
                            QStringLiteral("View the report on video")});
        table->setMessageDialogText(
            MessageDialogText::Warning,
            {QStringLiteral("Warning"), QStringLiteral("Advertencia"), QStringLiteral("Warning")});
        table->setMessageDialogText(
            MessageDialogText::Yes,
            {QStringLiteral("&Yes"), QStringLiteral("&Sí"), QStringLiteral("&Yes")});
        table->setMessageDialogText(
            MessageDialogText::Retry,
            {QStringLiteral("&Retry"), QStringLiteral("&Reintente"), QStringLiteral("&Retry")});
    }
    // The message texts are shared by the whole program, so a Spanish title left behind by one
    // test would reach the next.
    void TearDown() override { app::resetMessageTexts(); }

    std::unique_ptr<LanguageDispatcher> dispatcher;
    std::unique_ptr<QMainWindow> window;
    QPushButton* view = nullptr;
    QPushButton* print = nullptr;
    QPushButton* quit = nullptr;
    TranslationTable* table = nullptr;
};

// What each target must show once the language with this number is active. The strings are UTF-8
// and are converted with fromUtf8 when compared.
struct LanguageCase {
    int language;
    const char* caption;
    const char* view;
    const char* print;
    const char* quit;
    const char* viewHint;
    const char* warningTitle;
    const char* yesButton;
    const char* retry;
};

TEST_F(TranslationTableTest, DispatcherSwitchesTheLinkedTableAmongItsLanguages) {
    // Links by object name instead of by pointer; the next check proves that the name led to this
    // very dispatcher.
    ASSERT_TRUE(table->setDispatcherName(QStringLiteral("siLangDispatcher_Main")));
    EXPECT_EQ(table->dispatcher(), dispatcher.get());

    // Starts with 2 because the table begins in language 1: the first step is then a real change,
    // and the last one shows that the way back works.
    const LanguageCase cases[] = {
        {2, "Reporte", "&Ver", "&Imprime", "&Salir", "Vea el informe en video", "Advertencia",
         "&Sí", "&Reintente"},
        {3, "Report", "&View", "&Print", "E&xit", "View the report on video", "Warning", "&Yes",
         "&Retry"},
        {1, "Relatorio", "&Visualiza", "&Imprime", "&Sair", "Exibir o relatório em vídeo",
         "Warning", "&Yes", "&Retry"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(dispatcher->setActiveLanguage(c.language));
        EXPECT_EQ(table->activeLanguage(), c.language);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(view->text(), QString::fromUtf8(c.view));
        EXPECT_EQ(print->text(), QString::fromUtf8(c.print));
        EXPECT_EQ(quit->text(), QString::fromUtf8(c.quit));
        EXPECT_EQ(view->toolTip(), QString::fromUtf8(c.viewHint));
        EXPECT_EQ(app::messageTexts().title(app::MessageIcon::Warning),
                  QString::fromUtf8(c.warningTitle));
        EXPECT_EQ(app::messageTexts().button(app::MessageButton::Yes),
                  QString::fromUtf8(c.yesButton));
        // Retry is read from the table itself, while the Warning title and the Yes button above
        // are read from the program's message texts.
        EXPECT_EQ(table->messageDialogText(MessageDialogText::Retry), QString::fromUtf8(c.retry));
    }
}

TEST_F(TranslationTableTest, MessageTextsTheTableDoesNotCarryStayBuiltIn) {
    // The built-in texts are taken from a clean state and before the link, so the later comparison
    // has a base that the table hasn't touched.
    app::resetMessageTexts();
    const QString builtInError = app::messageTexts().title(app::MessageIcon::Error);
    const QString builtInNo = app::messageTexts().button(app::MessageButton::No);
    table->setDispatcher(dispatcher.get());
    dispatcher->setActiveLanguage(2);
    EXPECT_EQ(app::messageTexts().title(app::MessageIcon::Error), builtInError);
    EXPECT_EQ(app::messageTexts().button(app::MessageButton::No), builtInNo);
    // Help was given no texts in SetUp, and the table answers with an empty string instead of
    // failing.
    EXPECT_TRUE(table->messageDialogText(MessageDialogText::Help).isEmpty());
}

TEST_F(TranslationTableTest, LinkingTakesTheDispatcherLanguageAtOnce) {
    // The table isn't linked yet, so this switch passes it by and the button keeps its first text.
    // Linking afterwards must fetch language 3 without waiting for another change.
    dispatcher->setActiveLanguage(3);
    EXPECT_EQ(view->text(), QStringLiteral("&Visualiza"));
    table->setDispatcher(dispatcher.get());
    EXPECT_EQ(view->text(), QStringLiteral("&View"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Report"));
}

TEST_F(TranslationTableTest, UnknownDispatcherNameLeavesTheTableUnlinked) {
    // A failed lookup by name reports false and leaves no link, so the dispatcher's switch to 2
    // below has no effect on the button.
    EXPECT_FALSE(table->setDispatcherName(QStringLiteral("siLangDispatcher_Other")));
    EXPECT_EQ(table->dispatcher(), nullptr);
    dispatcher->setActiveLanguage(2);
    EXPECT_EQ(view->text(), QStringLiteral("&Visualiza"));
}

TEST_F(TranslationTableTest, UnlinkedOrDestroyedDispatcherNoLongerSwitches) {
    table->setDispatcher(dispatcher.get());
    // Passing null ends the link, and the table keeps the texts it had.
    table->setDispatcher(nullptr);
    dispatcher->setActiveLanguage(2);
    EXPECT_EQ(view->text(), QStringLiteral("&Visualiza"));

    // The dispatcher moved to language 2 while the table was unlinked, so linking again brings the
    // Spanish text at once.
    table->setDispatcher(dispatcher.get());
    EXPECT_EQ(view->text(), QStringLiteral("&Ver"));
    // Destroying the dispatcher must clear the table's pointer to it and take its name out of the
    // lookup. The table then still switches when told directly.
    dispatcher.reset();
    EXPECT_EQ(table->dispatcher(), nullptr);
    EXPECT_EQ(LanguageDispatcher::find(QStringLiteral("siLangDispatcher_Main")), nullptr);
    EXPECT_TRUE(table->setActiveLanguage(3));
    EXPECT_EQ(view->text(), QStringLiteral("&View"));
}

TEST_F(TranslationTableTest, LanguageNumbersOutsideTheListAreRefused) {
    table->setDispatcher(dispatcher.get());
    QSignalSpy changed(dispatcher.get(), &LanguageDispatcher::activeLanguageChanged);
    // With three languages the valid numbers run from 1 to 3, so 0 and 4 are the nearest misses on
    // either side. A refusal changes neither the language nor the texts, and sends no signal.
    for (const int number : {0, 4, -1}) {
        EXPECT_FALSE(dispatcher->setActiveLanguage(number));
        EXPECT_FALSE(table->setActiveLanguage(number));
    }
    EXPECT_EQ(dispatcher->activeLanguage(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(view->text(), QStringLiteral("&Visualiza"));

    // Names match in any case, but the name read back is spelled as in the list: "english" selects
    // 3 and returns "English". An unknown name leaves the active language alone.
    EXPECT_TRUE(dispatcher->setActiveLanguageName(QStringLiteral("english")));
    EXPECT_EQ(dispatcher->activeLanguage(), 3);
    EXPECT_EQ(dispatcher->activeLanguageName(), QStringLiteral("English"));
    EXPECT_EQ(view->text(), QStringLiteral("&View"));
    EXPECT_FALSE(dispatcher->setActiveLanguageName(QStringLiteral("French")));
    EXPECT_EQ(dispatcher->activeLanguage(), 3);
}

TEST_F(TranslationTableTest, ATableWithFewerLanguagesKeepsItsTexts) {
    QPushButton button;
    // Declared after the button, so it is destroyed first and its target outlives it.
    TranslationTable twoLanguages({QStringLiteral("Portuguese"), QStringLiteral("Spanish")});
    twoLanguages.addProperty(&button, "text", {QStringLiteral("&Sair"), QStringLiteral("&Salir")});
    twoLanguages.setDispatcher(dispatcher.get());
    dispatcher->setActiveLanguage(2);
    EXPECT_EQ(button.text(), QStringLiteral("&Salir"));
    // The dispatcher accepts 3, but this table has only two languages. It stays at 2 with its
    // Spanish text, instead of going blank or back to the first.
    dispatcher->setActiveLanguage(3);
    EXPECT_EQ(button.text(), QStringLiteral("&Salir"));
    EXPECT_EQ(twoLanguages.activeLanguage(), 2);
}

TEST_F(TranslationTableTest, DestroyedTargetIsSkipped) {
    table->setDispatcher(dispatcher.get());
    // The table's entries for this button are not removed beforehand, so the switch below meets a
    // target that is gone and must still reach the others.
    delete quit;
    quit = nullptr;
    EXPECT_TRUE(dispatcher->setActiveLanguage(2));
    EXPECT_EQ(view->text(), QStringLiteral("&Ver"));
}

TEST_F(TranslationTableTest, BadEntriesAreRejected) {
    // The number of texts must equal the number of languages, here one against three. The other
    // refusals are a null target, a property the button doesn't have, an empty list of texts, and
    // a table or dispatcher without languages.
    EXPECT_THROW(table->addProperty(view, "text", {QStringLiteral("only one")}),
                 std::invalid_argument);
    EXPECT_THROW(table->addProperty(nullptr, "text", kLanguages), std::invalid_argument);
    EXPECT_THROW(table->addProperty(view, "caption", kLanguages), std::invalid_argument);
    EXPECT_THROW(table->setMessageDialogText(MessageDialogText::Ok, {}), std::invalid_argument);
    EXPECT_THROW(TranslationTable(QStringList{}), std::invalid_argument);
    EXPECT_THROW(LanguageDispatcher(QStringList{}), std::invalid_argument);
}

} // namespace
