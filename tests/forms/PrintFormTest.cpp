/*
 * Exercises the report window TF_Print_Form5 with simulated clicks, language switches and modal
 * dialogs. The button tests use a descendant that writes field exits and report actions into one
 * log, so the order of entries shows what ran, when, and which clicks were dropped. The language
 * tests switch a dispatcher that windows look up by object name, then compare texts on the window,
 * in message boxes and in the print dialog. The preview tests swap in a fake window through a
 * factory. Message texts and the factory outlive a single test, so tests that change them put them
 * back.
 */
#include "FormTestSupport.h"
#include "ModalAnswers.h"
#include "TempDir.h"
#include "app/MessageBox.h"
#include "app/SilentAbort.h"
#include "dbe/Database.h"
#include "dbe/Query.h"
#include "forms/C_Print_Form5.h"
#include "forms/FormLifecycle.h"
#include "forms/preview/PreviewWindow.h"
#include "l10n/LanguageDispatcher.h"
#include "l10n/QtTranslations.h"
#include "report/Report.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <array>
#include <gtest/gtest.h>
#include <stdexcept>

using kavro::test::ExceptionLog;
using kavro::test::showActive;

namespace {

// Notes when a field loses the focus, as a field's exit validation would run.
class ExitWatcher : public QObject {
public:
    // The field becomes the parent and deletes the watcher along with itself, so callers can
    // create one with new and keep no pointer. The log is held by reference and has to exist for
    // as long as focus events can arrive.
    ExitWatcher(QWidget* field, QStringList& log)
        : QObject(field)
        , log_(log) {
        field->installEventFilter(this);
    }
    // Returning false lets the event go on to the field, which still handles its focus loss
    // normally.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            log_ << QStringLiteral("exit");
        return false;
    }

private:
    QStringList& log_;
};

// A report window as descendants write them: a parameter field with an exit handler, and the
// report actions in B_VisualizaClick / B_ImprimeClick. With `oneHandler` both buttons are
// bound to B_VisualizaClick, as the cash-flow report does.
class ReportProbe : public TF_Print_Form5 {
public:
    explicit ReportProbe(bool oneHandler = false) {
        edEspecie = new QLineEdit(this);
        edEspecie->setObjectName(QStringLiteral("edEspecie"));
        edEspecie->setGeometry(106, 60, 68, 21);
        new ExitWatcher(edEspecie, log);
        // Rebinding passes the clicked button on as Sender, so the log can still tell the buttons
        // apart: a click on B_Imprime is then noted as "visualiza:B_Imprime".
        if (oneHandler)
            B_Imprime->setOnClick([this](QObject* Sender) { B_VisualizaClick(Sender); });
    }

    // The inherited handler goes first and the entry is noted after it, so a field exit that
    // happens during the inherited part stands earlier in the log than the report.
    void B_VisualizaClick(QObject* Sender) override {
        TF_Print_Form5::B_VisualizaClick(Sender);
        run(QStringLiteral("visualiza:") + Sender->objectName());
    }
    void B_ImprimeClick(QObject* Sender) override {
        TF_Print_Form5::B_ImprimeClick(Sender);
        run(QStringLiteral("imprime:") + Sender->objectName());
    }

    // The report actions noted, without the exits of the field.
    QStringList actions() const {
        QStringList noted = log;
        noted.removeAll(QStringLiteral("exit"));
        return noted;
    }

    // What the next report action does besides noting itself; used once.
    std::function<void()> action;
    QStringList log;
    QLineEdit* edEspecie;

private:
    // The entry is written before the action runs, so an action that throws still leaves its
    // trace. std::exchange empties `action` before the call, which means a nested or later click
    // notes itself without repeating the pumping or the failure.
    void run(const QString& entry) {
        log << entry;
        if (const std::function<void()> once = std::exchange(action, {}))
            once();
    }
};

class ReportButtons : public ::testing::Test {
protected:
    // Puts a new window with an empty log into `form`, so loops that call this once per case don't
    // count entries of the case before.
    void make(bool oneHandler = false) {
        form = forms::createForm<ReportProbe>(oneHandler);
        ASSERT_TRUE(showActive(*form));
    }
    void click(forms::SpeedButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Declared before `form`, so it is destroyed after the window and is there for as long as the
    // window lives.
    ExceptionLog errors;
    forms::FormPtr<ReportProbe> form;
};

TEST_F(ReportButtons, EachClickReachesItsHandlerWithTheClickedButton) {
    // In the expected entry the part before the colon names the handler that ran and the part
    // after it the button clicked. Only the last row has them differ: with one handler, B_Imprime
    // ends up in B_VisualizaClick.
    const struct {
        bool oneHandler;
        const char* button;
        const char* expected;
    } cases[] = {
        {false, "B_Visualiza", "visualiza:B_Visualiza"},
        {false, "B_Imprime", "imprime:B_Imprime"},
        {true, "B_Visualiza", "visualiza:B_Visualiza"},
        {true, "B_Imprime", "visualiza:B_Imprime"},
    };
    for (const auto& c : cases) {
        make(c.oneHandler);
        click(form->findChild<forms::SpeedButton*>(QString::fromLatin1(c.button)));
        EXPECT_EQ(form->actions(), QStringList{QString::fromLatin1(c.expected)})
            << c.button << (c.oneHandler ? " (one handler)" : "");
    }
    EXPECT_TRUE(errors.messages.isEmpty());
}

TEST_F(ReportButtons, TheFieldsExitHandlingRunsBeforeTheReport) {
    make();
    form->edEspecie->setFocus();
    // Without the focus in the field there would be no exit to log, so the test stops here if
    // setFocus did not take effect.
    ASSERT_EQ(QApplication::focusWidget(), form->edEspecie);
    click(form->B_Visualiza);
    // The whole log is compared, not actions(), because the position of "exit" is the point: it
    // must come once, and before the report entry.
    EXPECT_EQ(form->log, (QStringList{"exit", "visualiza:B_Visualiza"}));
    EXPECT_NE(QApplication::focusWidget(), form->edEspecie);
}

TEST_F(ReportButtons, ClicksWhileAnActionRunsAreDroppedSilently) {
    make();
    bool runningInside = false;
    form->action = [this, &runningInside] {
        // Read inside the action, since the flag is expected to be false again by the time the
        // outer click returns.
        runningInside = form->reportActionRunning();
        // The action pumps messages (a long query, an open preview): clicks arrive meanwhile.
        QTimer::singleShot(0, form.get(), [this] {
            click(form->B_Imprime);
            click(form->B_Visualiza);
        });
        // Runs the event loop so the zero-delay timer fires while the first action is still on the
        // stack. Both inner clicks therefore arrive during the report, and the log must keep its
        // single entry.
        kavro::test::pumpEvents(100);
    };
    click(form->B_Visualiza);
    EXPECT_TRUE(runningInside);
    EXPECT_EQ(form->actions(), QStringList{"visualiza:B_Visualiza"});
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join(',').toStdString();
    EXPECT_FALSE(form->reportActionRunning());

    // Shows that the guard drops clicks only for the duration of the action: the next click after
    // it is noted as usual.
    click(form->B_Imprime);
    EXPECT_EQ(form->actions(), (QStringList{"visualiza:B_Visualiza", "imprime:B_Imprime"}));
}

TEST_F(ReportButtons, BothButtonsWorkAgainAfterAnActionFails) {
    const struct {
        const char* label;
        std::function<void()> failure;
        // Messages expected in the error log. A runtime_error is reported with its text, while a
        // silent abort must release the buttons just the same but report nothing.
        QStringList reported;
    } cases[] = {
        {"error", [] { throw std::runtime_error("Espécie inválida !"); }, {"Espécie inválida !"}},
        {"silent abort", [] { app::abortSilently(); }, {}},
    };
    for (const auto& c : cases) {
        make();
        // The error log belongs to the fixture and is shared by both cases, unlike the window,
        // which make() replaces.
        errors.messages.clear();
        form->action = c.failure;
        click(form->B_Visualiza);
        EXPECT_EQ(errors.messages, c.reported) << c.label;
        EXPECT_FALSE(form->reportActionRunning()) << c.label;
        click(form->B_Imprime);
        click(form->B_Visualiza);
        // The first entry comes from the failed click, which run() notes before the action throws.
        // The other two prove that both buttons react again.
        EXPECT_EQ(form->actions(), (QStringList{"visualiza:B_Visualiza", "imprime:B_Imprime",
                                                "visualiza:B_Visualiza"}))
            << c.label;
    }
}

TEST_F(ReportButtons, AWindowMadeDirectlyIsGuardedFromItsFirstShowing) {
    // Built on the stack without forms::createForm, so the guard against nested clicks has to be
    // in place by the time the window is shown, not depend on the factory function.
    ReportProbe direct;
    ASSERT_TRUE(showActive(direct));
    direct.action = [&direct] {
        QTimer::singleShot(0, &direct, [&direct] { direct.B_Imprime->click(); });
        kavro::test::pumpEvents(50);
    };
    direct.B_Visualiza->click();
    EXPECT_EQ(direct.actions(), QStringList{"visualiza:B_Visualiza"});
}

// The translation table follows the shared dispatcher of the data module.
class PrintFormLanguages : public ::testing::Test {
protected:
    // Windows find the dispatcher by this object name, so it must be set before a test creates its
    // form.
    void SetUp() override { dispatcher.setObjectName(QStringLiteral("siLangDispatcher_Main")); }
    // The message texts are shared by the whole application and follow the language switch.
    // Without the reset, a test ending in English would hand its texts to the next one.
    void TearDown() override { app::resetMessageTexts(); }

    // The texts of one language; buttons and hints in the order Visualiza, Imprime, Envia, Sair.
    struct Expected {
        int language;
        const char* title;
        std::array<const char*, 4> buttons;
        std::array<const char*, 4> hints;
        const char* warning;
        const char* yes;
        // Follows from the mnemonic in the last button text, as Qt derives a button's shortcut
        // from its ampersand: "&Salir" gives Alt+S, "E&xit" gives Alt+X.
        QKeySequence sairShortcut;
    };

    static void expectTexts(const TF_Print_Form5& form, const Expected& e) {
        const auto u = [](const char* text) { return QString::fromUtf8(text); };
        SCOPED_TRACE(e.language);
        EXPECT_EQ(form.windowTitle(), u(e.title));
        // Must keep the order of Expected::buttons and Expected::hints, because the loop pairs
        // them by index.
        const QAbstractButton* buttons[] = {form.B_Visualiza, form.B_Imprime, form.B_Envia,
                                            form.B_Sair};
        for (size_t i = 0; i < e.buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->text(), u(e.buttons[i]));
            EXPECT_EQ(buttons[i]->toolTip(), u(e.hints[i]));
        }
        EXPECT_EQ(app::messageTexts().title(app::MessageIcon::Warning), u(e.warning));
        EXPECT_EQ(app::messageTexts().button(app::MessageButton::Yes), u(e.yes));
        EXPECT_EQ(form.B_Sair->shortcut(), e.sairShortcut);
        // Never translated.
        EXPECT_EQ(form.B_Exportar->text(), QStringLiteral("E&xportar"));
    }

    const Expected portuguese{
        1,
        "Relatorio",
        {"&Visualiza", "&Imprime", "&Envia", "&Sair"},
        {"Exibir o relatório em vídeo", "Imprimir o relatório", "Enviar E-mail", "Fechar a janela"},
        "Aviso",
        "&Sim",
        QKeySequence(Qt::ALT | Qt::Key_S)};
    const Expected spanish{
        2,
        "Reporte",
        {"&Ver", "&Imprime", "&Envia", "&Salir"},
        {"Vea el informe en video", "Imprimir el informe", "Enviar correo", "Cierre la ventana"},
        "Advertencia",
        "&Sí",
        QKeySequence(Qt::ALT | Qt::Key_S)};
    const Expected english{
        3,
        "Report",
        {"&View", "&Print", "&Send", "E&xit"},
        {"View the report on video", "Print the report", "Send E-mail", "Close the window"},
        "Warning",
        "&Yes",
        QKeySequence(Qt::ALT | Qt::Key_X)};

    // Language numbers count from 1 in the order of this list, so setActiveLanguage(3) selects
    // English. A reordering would have to be matched in the Expected tables.
    l10n::LanguageDispatcher dispatcher{
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}};
};

TEST_F(PrintFormLanguages, TextsFollowTheDispatcher) {
    auto form = forms::createForm<TF_Print_Form5>();
    expectTexts(*form, portuguese);
    // Portuguese comes last to check that the original texts return after a translation, not just
    // that they are there at the start.
    for (const Expected* e : {&spanish, &english, &portuguese}) {
        ASSERT_TRUE(dispatcher.setActiveLanguage(e->language));
        expectTexts(*form, *e);
    }
}

TEST_F(PrintFormLanguages, AWindowWithACaptionOfItsOwnKeepsItInEveryLanguage) {
    for (const int opening : {1, 3}) {
        ASSERT_TRUE(dispatcher.setActiveLanguage(opening));
        auto form = forms::createForm<TF_Print_Form5>();
        // Set after creation and different from the table's titles, "Relatorio", "Reporte" and
        // "Report", so a switch that overwrote it would show.
        form->setWindowTitle(QStringLiteral("Relatório Fluxo de Caixa Realizado"));
        for (const int language : {2, 3, 1}) {
            ASSERT_TRUE(dispatcher.setActiveLanguage(language));
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Relatório Fluxo de Caixa Realizado"))
                << "opened in " << opening << ", switched to " << language;
            // Proves that the switch did reach this window; otherwise an unchanged caption could
            // simply mean that nothing was translated.
            EXPECT_EQ(form->B_Sair->text(), language == 1   ? QStringLiteral("&Sair")
                                            : language == 2 ? QStringLiteral("&Salir")
                                                            : QStringLiteral("E&xit"));
        }
    }
}

TEST_F(PrintFormLanguages, AWindowOpensInTheActiveLanguage) {
    // The language is chosen before the window exists and not changed afterwards, so the texts
    // must be taken over during creation.
    ASSERT_TRUE(dispatcher.setActiveLanguage(3));
    auto form = forms::createForm<TF_Print_Form5>();
    expectTexts(*form, english);
}

// What the print dialog showed, read while it was open.
struct PrintDialogSeen {
    bool shown = false;
    QStringList buttons;
    QStringList captions; // titles of its groups and texts of its labels
};

// B_ConfiguraClick blocks while its dialog is open, so the dialog is read from a timer that keeps
// firing in the dialog's own event loop. Rejecting the dialog lets the call return. If no print
// dialog appears, `shown` stays false.
PrintDialogSeen showPrintDialog(TF_Print_Form5& form) {
    PrintDialogSeen seen;
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            seen.shown = true;
            for (auto* box : dialog->findChildren<QDialogButtonBox*>()) {
                for (QAbstractButton* button : box->buttons())
                    seen.buttons << button->text();
            }
            for (auto* group : dialog->findChildren<QGroupBox*>())
                seen.captions << group->title();
            for (auto* label : dialog->findChildren<QLabel*>())
                seen.captions << label->text();
            dialog->reject();
        } else if (modal && ++ticks > 150) {
            static_cast<QDialog*>(modal)->reject(); // not the dialog expected: do not hang
        }
    });
    poll.start(20);
    form.B_ConfiguraClick(&form);
    return seen;
}

TEST_F(PrintFormLanguages, ThePrintDialogSpeaksTheModulesLanguage) {
    // As the data module does: Qt's own texts follow the shared language switch.
    l10n::QtTranslations qtTexts;
    qtTexts.setDispatcher(&dispatcher);
    auto form = forms::createForm<TF_Print_Form5>();
    struct Case {
        int language;
        const char* options;
        const char* cancel;
        const char* printer;
    };
    // "Cancelar" is the same in Portuguese and Spanish, so the options button and "Impressora"
    // against "Impresora" tell those two apart. The repeated first row checks the way back from
    // English.
    const Case cases[] = {
        {1, "&Opções >>", "Cancelar", "Impressora"},
        {2, "&Opciones >>", "Cancelar", "Impresora"},
        {3, "&Options >>", "Cancel", "Printer"},
        {1, "&Opções >>", "Cancelar", "Impressora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(dispatcher.setActiveLanguage(c.language));
        const PrintDialogSeen seen = showPrintDialog(*form);
        ASSERT_TRUE(seen.shown);
        EXPECT_TRUE(seen.buttons.contains(QString::fromUtf8(c.options)))
            << seen.buttons.join('|').toStdString();
        EXPECT_TRUE(seen.buttons.contains(QString::fromUtf8(c.cancel)))
            << seen.buttons.join('|').toStdString();
        EXPECT_TRUE(seen.captions.contains(QString::fromUtf8(c.printer)))
            << seen.captions.join('|').toStdString();
    }
}

// A plain TEST, because the PrintFormLanguages fixture would bring a dispatcher with it. The
// assertion confirms that none is registered before the window is created.
TEST(PrintFormWithoutDispatcher, KeepsItsPortugueseTexts) {
    ASSERT_EQ(l10n::LanguageDispatcher::find(QStringLiteral("siLangDispatcher_Main")), nullptr);
    auto form = forms::createForm<TF_Print_Form5>();
    EXPECT_EQ(form->B_Visualiza->text(), QStringLiteral("&Visualiza"));
    EXPECT_EQ(app::messageTexts().title(app::MessageIcon::Error), QStringLiteral("Erro"));
    app::resetMessageTexts();
}

TEST_F(PrintFormLanguages, ExportsRunThroughTheWindowInItsLanguage) {
    // Declared first and therefore destroyed last, after the query and database that use the file
    // inside it.
    kavro::test::TempDir dir;
    dbe::Database database;
    database.setDatabaseName(QStringLiteral("Q_Exporta"));
    database.setDriverName(QStringLiteral("SQLITE"));
    database.setParams(
        dbe::ParamList({QStringLiteral("DATABASE=") + dir.filePath(QStringLiteral("e.db")),
                        QStringLiteral("CREATE=TRUE")}));
    // Carries the same name as the database above, which is the one link between the two in this
    // test.
    dbe::Query query(QStringLiteral("Q_Exporta"));
    query.setSql(QStringLiteral("select 1 as codigo, 'Caixa' as nome"));
    query.open();

    ASSERT_TRUE(dispatcher.setActiveLanguage(3));
    auto form = forms::createForm<TF_Print_Form5>();
    // The answer has to be waiting before the export starts, as the export shows a message box
    // that would otherwise have nobody to close it.
    kavro::test::MessageBoxAnswers answers({kavro::test::kOk});
    const QString path = dir.filePath(QStringLiteral("contas.xlsx"));
    form->exportar_excel(query, path, 0);

    // QFileInfo reports size 0 for a missing file too, so this covers both a file never written
    // and an empty one.
    EXPECT_GT(QFileInfo(path).size(), 0);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().front().caption, QStringLiteral("Information"));
}

// Stands in for the preview window and notes what the report window asked of it.
class FakePreview : public PreviewWindow {
public:
    FakePreview(QStringList& log, bool fail)
        : log_(log)
        , fail_(fail) {}
    // Logging from the destructor makes the moment of release visible in the same list as the
    // calls before it.
    ~FakePreview() override { log_ << QStringLiteral("released"); }
    void Execute(report::Report& Report) override {
        // Noted before the possible throw, so the failing case shows the same "execute" entry as
        // the successful one.
        log_ << QStringLiteral("execute:") + Report.objectName();
        if (fail_)
            throw std::runtime_error("falha ao gerar as páginas");
    }

private:
    QStringList& log_;
    bool fail_;
};

class PreviewHandOff : public ::testing::Test {
protected:
    void SetUp() override {
        report.setObjectName(QStringLiteral("ppReport"));
        // Gives the report a known device type, so a test can check that it is still the printer
        // after the preview has closed.
        report.setDeviceType(report::kDevicePrinter);
    }
    // The registered factory captures the fixture, so it must not stay behind once the fixture is
    // destroyed. An empty function also restores the state in which no preview window is
    // available.
    void TearDown() override { setPreviewWindowFactory({}); }

    void registerFake(bool fail) {
        setPreviewWindowFactory([this, fail](QWidget* owner) {
            // Records whether an owner was passed. The tests expect plain "made", so Preview has
            // to call the factory with a null owner even though it is given the form.
            log << (owner ? QStringLiteral("made for a window") : QStringLiteral("made"));
            return std::make_unique<FakePreview>(log, fail);
        });
    }

    QStringList log;
    report::Report report;
    forms::FormPtr<TF_Print_Form5> form = forms::createForm<TF_Print_Form5>();
};

TEST_F(PreviewHandOff, ShowsTheReportAndReleasesTheWindow) {
    registerFake(false);
    form->Preview(form.get(), report);
    // "released" is already in the log when Preview returns, so the preview window lives no longer
    // than the call.
    EXPECT_EQ(log, (QStringList{"made", "execute:ppReport", "released"}));
    EXPECT_EQ(report.deviceType(), report::kDevicePrinter);
}

TEST_F(PreviewHandOff, ReleasesTheWindowWhenShowingFails) {
    registerFake(true);
    // The exception must reach the caller, and the window must still be released on the way out.
    EXPECT_THROW(form->Preview(form.get(), report), std::runtime_error);
    EXPECT_EQ(log, (QStringList{"made", "execute:ppReport", "released"}));
}

TEST_F(PreviewHandOff, WithoutAPreviewWindowTheCallFailsClearly) {
    // No fake is registered here, so the factory is empty and Preview must throw instead of
    // returning as if the report had been shown.
    EXPECT_THROW(form->Preview(form.get(), report), std::runtime_error);
}

TEST(PrinterSetup, ShowsThePrintDialogWithPageRanges) {
    auto form = forms::createForm<TF_Print_Form5>();
    bool seen = false;
    bool pageRanges = false;
    QTimer poll;
    int ticks = 0;
    // Same polling as in showPrintDialog: the click handler blocks in the dialog, so the option is
    // read from the timer and the dialog is then rejected to end the call.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            seen = true;
            pageRanges = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            dialog->reject();
        } else if (modal && ++ticks > 150) {
            static_cast<QDialog*>(modal)->reject(); // not the dialog expected: do not hang
        }
    });
    poll.start(20);
    form->B_ConfiguraClick(form.get());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(pageRanges);
}

} // namespace
