// The cash-flow report's parameter window driven with keys and clicks on the hand-made finance
// database: defaults, format coupling, period checks, species check, company lookup and memo
// keys, and the run up to the preview.
#include "CashFlowFixture.h"
#include "PdfText.h"
#include "TempDir.h"
#include "app/Application.h"
#include "dbe/Query.h"
#include "forms/FormLifecycle.h"
#include "forms/preview/U_Preview.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "reports/U_RFluxoCaixaDiarioRealizado.h"
#include "reportview/Viewer.h"
#include "ui/DateEdit.h"
#include "ui/RadioGroup.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;

// Answers every modal window that opens while it lives: message boxes are noted and confirmed;
// any other modal window is handed to `onModal` (which must close it).
class ModalAnswers {
public:
    // A modal window runs its own event loop and may hold up the test's next statement until it
    // closes. Timers still fire inside that loop, so a 5 ms poll can answer the window from there.
    ModalAnswers() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A window stays active for some ticks after being answered, so the last one handled
            // is skipped; otherwise it would be noted or clicked twice.
            if (!modal || !modal->isVisible() || modal == handled_)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // The text is read before the click, since the click closes the box and its owner
                // may then destroy it.
                messages.append(box->text());
                handled_ = box;
                box->buttons().first()->click();
                return;
            }
            if (onModal) {
                // Marked before the call, because the callback may run events itself and a nested
                // tick would hand it the same window again. Without a callback the window is left
                // unmarked and open.
                handled_ = modal;
                onModal(modal);
            }
        });
        timer_.start();
    }
    // Runs from the timer, usually while the test body is held up in a click or key press, so it
    // must be set before the action that opens the window.
    std::function<void(QWidget*)> onModal;
    QStringList messages;

private:
    QTimer timer_;
    // A QPointer turns null when the window is destroyed, so a later window created at the same
    // address is still answered.
    QPointer<QWidget> handled_;
};

// Notes the errors that reach the application object's handler (the error window's place).
class ErrorLog {
public:
    // The handler captures this object, so the destructor takes it out again; otherwise a later
    // error would write to a destroyed log.
    ErrorLog() {
        app::Application::instance().setExceptionHandler(
            [this](QObject*, const std::exception& e) { messages << QString::fromUtf8(e.what()); });
    }
    ~ErrorLog() { app::Application::instance().setExceptionHandler({}); }
    QStringList messages;
};

// The codes run against the alphabet: BOLETO has code 2 but sorts before DUPLICATA. The species
// lookup test relies on this to tell a code from a row position.
const QStringList speciesRows{
    QStringLiteral("INSERT INTO kavro_fin.especie_titulo (codigo_especie, descricao) VALUES "
                   "(1, 'DUPLICATA'), (2, 'BOLETO')")};

// The database is built once per suite, while the window, the lookup form and the settings folder
// are new for each test.
class CashFlowWindowTest : public ::testing::Test {
protected:
    // The parameterised suites derived from this class inherit these two functions, so each suite
    // builds and deletes its own database through the same static pointer. This works because
    // suites run one after another.
    static void SetUpTestSuite() {
        database_ = new CashFlowDatabase(TestDriver::Sqlite, speciesRows);
    }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }

    void SetUp() override {
        // Each test starts without a remembered run.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        // The alias comes before the window, which already has a query open when it appears: the
        // defaults test finds Q_EmpresaLocal active.
        database_->bindLibraryAlias();
        // The lookup form is reached through a global pointer, so the fixture creates it before
        // any test can press F3 or the company button.
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
        window_ = forms::createForm<TF_RFluxoCaixaDiarioRealizado>();
        window_->show();
        window_->activateWindow();
        // Widgets get keyboard focus only in an active window, so the focus and key checks depend
        // on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the window goes first, while the lookup form and the database
        // alias it may use still exist.
        window_.reset();
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        database_->releaseLibraryAlias();
    }

    TF_RFluxoCaixaDiarioRealizado& w() { return *window_; }

    // The control the window gives the keyboard to: after a modal window the off-screen platform
    // does not hand the activation back by itself.
    QWidget* focused() { return w().focusWidget(); }
    void reactivate() {
        w().activateWindow();
        // A failed ASSERT inside a helper leaves only the helper; the failure is recorded but the
        // calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // Puts the focus in a control and waits until it has it.
    void focus(QWidget* control) {
        control->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
    }

    // Mind the numbering: edit 1 is the start of the period, edit 3 its end and edit 2 the base
    // date.
    void setPeriod(const QDate& from, const QDate& to, const QDate& base) {
        w().AdrockDateTimeEdit1->setDate(from);
        w().AdrockDateTimeEdit3->setDate(to);
        w().AdrockDateTimeEdit2->setDate(base);
    }

    static CashFlowDatabase* database_;
    forms::FormPtr<TF_RFluxoCaixaDiarioRealizado> window_;
    ErrorLog errors_;
    kavro::test::TempDir output_;
    // GoogleTest creates a new fixture object for each test, so each gets its own settings folder
    // and no run remembered by another test.
    kavro::test::TempDir settings_;
};

CashFlowDatabase* CashFlowWindowTest::database_ = nullptr;

TEST_F(CashFlowWindowTest, OpensWithTheDefaults) {
    const QDate today = QDate::currentDate();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Relatório Fluxo de Caixa Realizado"));
    EXPECT_EQ(w().DBLookupComboBox2->currentText(), QStringLiteral("<Todas>"));
    EXPECT_EQ(w().DBLookupComboBox2->currentData().toInt(), 0);
    EXPECT_EQ(w().DBLookupComboBox2->count(), 4); // <Todas> and the user's three companies
    EXPECT_NE(w().DBLookupComboBox2->findText(QStringLiteral("( 05) ALFA COMERCIO")), -1);
    EXPECT_TRUE(w().mmEmpresa->toPlainText().isEmpty());
    EXPECT_EQ(w().lblEmpresa->text(), QStringLiteral("<Todas>"));
    EXPECT_EQ(w().edEspecie->text(), QStringLiteral("0"));
    EXPECT_EQ(w().Label9->text(), QStringLiteral("< Todas >"));
    EXPECT_EQ(w().AdrockDateTimeEdit1->date(), today);
    EXPECT_EQ(w().AdrockDateTimeEdit2->date(), today);
    EXPECT_EQ(w().AdrockDateTimeEdit3->date(), today.addDays(30));
    EXPECT_EQ(w().AdrockRadioGroup1->itemIndex(), 0);
    EXPECT_EQ(w().AdrockRadioGroup1->itemCaption(0), QStringLiteral("Sintético"));
    EXPECT_TRUE(w().cbVisualizaValoresPorData->isEnabled());
    EXPECT_FALSE(w().cbVisualizaValoresPorData->isChecked());
    // The report query stays closed until a run, while the local company's query is opened with
    // the window.
    EXPECT_FALSE(w().run().dataSets().Q_Relatorio->isActive());
    EXPECT_TRUE(w().run().dataSets().Q_EmpresaLocal->isActive());

    // Tab walks the parameters in their order.
    focus(w().DBLookupComboBox2);
    const QList<QWidget*> order{w().mmEmpresa,           w().edEspecie,
                                w().AdrockDateTimeEdit1, w().AdrockDateTimeEdit3,
                                w().AdrockDateTimeEdit2, w().cbVisualizaValoresPorData};
    for (QWidget* next : order) {
        // The key goes to whichever widget has the focus now, so the loop follows the window's
        // real tab chain instead of assuming the expected one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(CashFlowWindowTest, AnalyticFormatForcesTheDayColumns) {
    QRadioButton* sintetico = w().AdrockRadioGroup1->button(0);
    QRadioButton* analitico = w().AdrockRadioGroup1->button(1);
    // Ticked by hand first, so the last check shows that going back to the first format clears the
    // box and does not restore the earlier choice.
    w().cbVisualizaValoresPorData->setChecked(true);

    QTest::mouseClick(analitico, Qt::LeftButton);
    EXPECT_FALSE(w().cbVisualizaValoresPorData->isEnabled());
    EXPECT_TRUE(w().cbVisualizaValoresPorData->isChecked());

    QTest::mouseClick(sintetico, Qt::LeftButton);
    EXPECT_TRUE(w().cbVisualizaValoresPorData->isEnabled());
    EXPECT_FALSE(w().cbVisualizaValoresPorData->isChecked());
}

// The name becomes the suffix of the generated test name, so it must be unique and purely
// alphanumeric. The member focused is the object name of the control expected to have the focus
// after the message.
struct PeriodCase {
    const char* name;
    QDate from;
    QDate to;
    const char* message;
    const char* focused;
};

class CashFlowPeriodTest : public CashFlowWindowTest,
                           public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(CashFlowPeriodTest, RefusesThePeriodWithItsMessageAndFocus) {
    const PeriodCase& c = GetParam();
    setPeriod(c.from, c.to, QDate(2026, 3, 31));
    // The focus starts in a field that none of the cases expects, so finding it on a date edit
    // proves that the refusal moved it.
    focus(w().edEspecie);
    ModalAnswers answers;
    QTest::mouseClick(w().B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.messages.isEmpty(); }));
    // Comparing the whole list also proves that the check stops at its first message.
    EXPECT_EQ(answers.messages, QStringList{QString::fromUtf8(c.message)});
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->objectName(), QLatin1String(c.focused));
    // A refused period is told in a message box; nothing may reach the application's error
    // handler.
    EXPECT_TRUE(errors_.messages.isEmpty()) << errors_.messages.join('|').toStdString();
    EXPECT_FALSE(w().reportActionRunning());
}

// QDate() is an invalid date, while 30 December 1899 is a valid one that must count as not given.
// The last case is a single day out of order and sends the focus to the initial date, not the
// final one.
INSTANTIATE_TEST_SUITE_P(
    Messages, CashFlowPeriodTest,
    ::testing::Values(
        PeriodCase{"NoInitialDate", QDate(), QDate(2026, 3, 16),
                   "ATENÇÃO: É necessário informar a data inicial", "AdrockDateTimeEdit1"},
        PeriodCase{"NoFinalDate", QDate(2026, 3, 1), QDate(),
                   "ATENÇÃO: É necessário informar a data final", "AdrockDateTimeEdit3"},
        PeriodCase{"ZeroFinalDate", QDate(2026, 3, 1), QDate(1899, 12, 30),
                   "ATENÇÃO: É necessário informar a data final", "AdrockDateTimeEdit3"},
        PeriodCase{"FinalBeforeInitial", QDate(2026, 3, 2), QDate(2026, 3, 1),
                   "ATENÇÃO: A data final deve ser maior ou igual a data inicial",
                   "AdrockDateTimeEdit1"}),
    [](const ::testing::TestParamInfo<PeriodCase>& param) { return param.param.name; });

// Equal dates are the boundary next to the FinalBeforeInitial case: the run must get past the
// period checks and reach the query.
TEST_F(CashFlowWindowTest, EqualDatesPassAndAnEmptyResultIsReported) {
    // A base date before the period: nothing is counted.
    setPeriod(QDate(2026, 3, 2), QDate(2026, 3, 2), QDate(2026, 3, 1));
    ModalAnswers answers;
    QTest::mouseClick(w().B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.messages.isEmpty(); }));
    EXPECT_EQ(answers.messages,
              QStringList{QStringLiteral(
                  "Não existem dados para serem impressos com os parâmetros informados.!")});
    // The query is closed again even though the run ended without a report.
    EXPECT_FALSE(w().run().dataSets().Q_Relatorio->isActive());
    EXPECT_EQ(w().empresasCabecalho(), QStringLiteral("<Todas>"));
    EXPECT_EQ(w().empresa(), 0);
}

// The caption is compared only when the code is accepted, so the rejected case leaves it empty.
struct SpeciesCase {
    const char* name;
    const char* typed;
    const char* caption;
    bool rejected;
};

class CashFlowSpeciesTest : public CashFlowWindowTest,
                            public ::testing::WithParamInterface<SpeciesCase> {};

TEST_P(CashFlowSpeciesTest, ChecksTheSpeciesOnLeavingTheEdit) {
    const SpeciesCase& c = GetParam();
    focus(w().edEspecie);
    // With everything selected the typed text replaces the initial 0 instead of being added to it.
    w().edEspecie->selectAll();
    QTest::keyClicks(w().edEspecie, QString::fromUtf8(c.typed));
    QTest::keyClick(w().edEspecie, Qt::Key_Tab);
    if (c.rejected) {
        // The refusal arrives as an exception at the application's handler, not as a message box,
        // which is why this test has no ModalAnswers.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !errors_.messages.isEmpty(); }));
        EXPECT_EQ(errors_.messages.first(), QStringLiteral("Espécie inválida !"));
        EXPECT_EQ(focused(), w().edEspecie);
    } else {
        EXPECT_TRUE(errors_.messages.isEmpty());
        EXPECT_EQ(w().Label9->text(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(w().AdrockDateTimeEdit1->hasFocus());
    }
    // The text itself is what the statements receive.
    EXPECT_EQ(w().edEspecie->text(), QString::fromUtf8(c.typed));
}

// Text that is not a number behaves like 0 and means all species; 99 is a number with no row in
// speciesRows and is the only one refused.
INSTANTIATE_TEST_SUITE_P(Codes, CashFlowSpeciesTest,
                         ::testing::Values(SpeciesCase{"Known", "2", "BOLETO", false},
                                           SpeciesCase{"NotANumber", "abc", "< Todas >", false},
                                           SpeciesCase{"Zero", "0", "< Todas >", false},
                                           SpeciesCase{"Unknown", "99", "", true}),
                         [](const ::testing::TestParamInfo<SpeciesCase>& param) {
                             return param.param.name;
                         });

TEST_F(CashFlowWindowTest, AnUnknownSpeciesStopsTheRunWhenVisualizaTakesTheFocus) {
    setPeriod(QDate(2026, 3, 1), QDate(2026, 3, 16), QDate(2026, 3, 31));
    focus(w().edEspecie);
    // Set directly, without leaving the edit, so the code is still unchecked when the button is
    // clicked.
    w().edEspecie->setText(QStringLiteral("99"));
    bool previewed = false;
    ModalAnswers answers;
    // If a preview did open it is closed at once, so a wrong run fails the checks below instead of
    // hanging the test.
    answers.onModal = [&](QWidget* modal) {
        previewed = qobject_cast<TF_Preview*>(modal) != nullptr;
        modal->close();
    };
    QTest::mouseClick(w().B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors_.messages.isEmpty(); }));
    // Gives a wrongly started preview time to appear: 50 ms is about ten ticks of the 5 ms poll.
    QTest::qWait(50);
    EXPECT_EQ(errors_.messages, QStringList{QStringLiteral("Espécie inválida !")});
    EXPECT_FALSE(previewed);
    EXPECT_FALSE(w().reportActionRunning());
}

TEST_F(CashFlowWindowTest, F3InTheMemoAddsTheChosenCompanyAndEnterStartsANewLine) {
    focus(w().mmEmpresa);
    ModalAnswers answers;
    answers.onModal = [](QWidget* modal) {
        // An ASSERT in the callback leaves only the callback. The lookup would then stay open, as
        // it is already marked as handled.
        ASSERT_EQ(modal, F_PesquisaGlobal5);
        QTableView* grid = F_PesquisaGlobal5->DBGrid1;
        const QAbstractItemModel* model = grid->model();
        // Finds the company by the code in column 0, so the test does not depend on the order of
        // the rows.
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toInt() == 12)
                grid->setCurrentIndex(model->index(r, 1));
        }
        F_PesquisaGlobal5->B_OK->click();
    };
    QTest::keyClick(w().mmEmpresa, Qt::Key_F3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().mmEmpresa->toPlainText().trimmed().isEmpty(); }));
    EXPECT_EQ(w().mmEmpresa->toPlainText(), QStringLiteral("12"));
    // The caption for all companies disappears as soon as the memo names one.
    EXPECT_TRUE(w().lblEmpresa->text().isEmpty());
    EXPECT_EQ(focused(), w().mmEmpresa);
    // The lookup took the activation away; without this the hasFocus checks below could not
    // succeed.
    reactivate();

    // Enter stays in the memo as a line break; elsewhere it moves on.
    w().mmEmpresa->moveCursor(QTextCursor::End);
    QTest::keyClick(w().mmEmpresa, Qt::Key_Return);
    QTest::keyClicks(w().mmEmpresa, QStringLiteral("30"));
    EXPECT_EQ(w().mmEmpresa->toPlainText(), QStringLiteral("12\n30"));
    EXPECT_TRUE(w().mmEmpresa->hasFocus());
    focus(w().edEspecie);
    QTest::keyClick(w().edEspecie, Qt::Key_Return);
    EXPECT_TRUE(w().AdrockDateTimeEdit1->hasFocus());
}

TEST_F(CashFlowWindowTest, F3InTheSpeciesEditTakesTheChosenCodeAndItsDescription) {
    focus(w().edEspecie);
    ModalAnswers answers;
    QStringList listed;
    answers.onModal = [&](QWidget* modal) {
        ASSERT_EQ(modal, F_PesquisaGlobal5);
        const QAbstractItemModel* model = F_PesquisaGlobal5->DBGrid1->model();
        // Here column 0 holds the description, whereas in the company lookup it holds the code.
        for (int r = 0; r < model->rowCount(); ++r)
            listed << model->index(r, 0).data().toString();
        // Row 0 is BOLETO, whose code is 2, so taking the row position, the first code or the
        // description would each give a different text.
        F_PesquisaGlobal5->DBGrid1->setCurrentIndex(model->index(0, 0));
        F_PesquisaGlobal5->B_OK->click();
    };
    QTest::keyClick(w().edEspecie, Qt::Key_F3);
    // The edit starts at 0, so any other text means that the lookup has delivered its choice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().edEspecie->text() != QLatin1String("0"); }));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("BOLETO"), QStringLiteral("DUPLICATA")}));
    EXPECT_EQ(w().edEspecie->text(), QStringLiteral("2")); // the code, not the description
    EXPECT_EQ(w().Label9->text(), QStringLiteral("BOLETO"));
    EXPECT_TRUE(errors_.messages.isEmpty()) << errors_.messages.join('|').toStdString();
}

TEST_F(CashFlowWindowTest, CancellingTheCompanyLookupLeavesTheMemo) {
    w().mmEmpresa->setPlainText(QStringLiteral("5"));
    ModalAnswers answers;
    bool asked = false;
    answers.onModal = [&](QWidget*) {
        asked = true;
        F_PesquisaGlobal5->B_Cancela->click();
    };
    QTest::mouseClick(w().btnEmpresa, Qt::LeftButton);
    // Both conditions are needed: the form is also invisible before it opens, so visibility alone
    // would be satisfied too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked && !F_PesquisaGlobal5->isVisible(); }));
    EXPECT_EQ(w().mmEmpresa->toPlainText(), QStringLiteral("5"));
    // The focus goes to the memo, not back to the button that was clicked.
    EXPECT_EQ(focused(), w().mmEmpresa);
}

TEST_F(CashFlowWindowTest, AnUnknownCompanyStopsTheRunWithItsMessage) {
    setPeriod(QDate(2026, 3, 1), QDate(2026, 3, 16), QDate(2026, 3, 31));
    // Company 5 exists and 40 does not, so the message must name the one that failed and not the
    // first in the list.
    w().mmEmpresa->setPlainText(QStringLiteral("5\n40"));
    ModalAnswers answers;
    // Goes through the print button, so the company check is covered on that path as well as on
    // the preview's.
    QTest::mouseClick(w().B_Imprime, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.messages.isEmpty(); }));
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Empresa (40) não cadastrada!")});
    EXPECT_EQ(focused(), w().mmEmpresa);
    EXPECT_FALSE(w().run().dataSets().Q_Relatorio->isActive());
}

TEST_F(CashFlowWindowTest, VisualizaPreviewsTheReportOfTheChosenParameters) {
    // 1 to 16 March is 16 days, one more than a fortnight of 15 columns, so the report needs a
    // second section.
    setPeriod(QDate(2026, 3, 1), QDate(2026, 3, 16), QDate(2026, 3, 31));
    w().mmEmpresa->setPlainText(QStringLiteral("5\n12"));
    QTest::mouseClick(w().AdrockRadioGroup1->button(1), Qt::LeftButton);

    ModalAnswers answers;
    int pages = 0;
    bool runningWhileShown = false;
    QStringList firstPage;
    QStringList menu;
    answers.onModal = [&](QWidget* modal) {
        auto* preview = qobject_cast<TF_Preview*>(modal);
        ASSERT_NE(preview, nullptr);
        // Polls from the preview's own loop, so the preview runs its first entry undisturbed;
        // closes it once the pages are there, or after a generous wait so nothing hangs.
        auto* poll = new QTimer(preview);
        // On the heap because the polling outlives this callback; it is deleted on the one tick
        // that gets past the early return, after the timer has been stopped.
        auto* waited = new QElapsedTimer;
        waited->start();
        // The three pointers are locals of the callback and are copied; the other captures refer
        // to variables of the test body, which is still there while the preview is open.
        QObject::connect(poll, &QTimer::timeout, preview, [&, preview, poll, waited] {
            const bool generated = preview->ppViewer1->pageCount() > 0;
            if (!generated && waited->elapsed() < 20000)
                return;
            poll->stop();
            delete waited;
            if (generated) {
                pages = preview->ppViewer1->pageCount();
                firstPage = preview->ppViewer1->pages()->pageTexts(0);
                // Read while the preview is still open, since the flag must be down again once the
                // run has ended.
                runningWhileShown = w().reportActionRunning();
                for (const QAction* action : preview->PopupMenu1->actions())
                    menu << action->objectName();
            }
            // Also reached when the wait runs out; pages is then still 0 and the wait in the test
            // body fails.
            preview->B_Sair->click();
        });
        poll->start(5);
    };
    QTest::mouseClick(w().B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages > 0; }));
    // Lets events queued by the closing preview run before the state after the run is checked.
    QTest::qWait(20);

    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
    EXPECT_TRUE(errors_.messages.isEmpty()) << errors_.messages.join('|').toStdString();
    EXPECT_TRUE(runningWhileShown);
    EXPECT_GE(pages, 2); // one section per fortnight
    // The report's workbook sits right after the other exports, well above Sair.
    const qsizetype exportItem = menu.indexOf(QStringLiteral("Exportar1"));
    // indexOf gives -1 for an absent entry, and the next check would then look at position 0.
    ASSERT_GE(exportItem, 0) << menu.join(' ').toStdString();
    EXPECT_EQ(menu.value(exportItem + 1), QStringLiteral("ExportarPastaTrabalho1"))
        << menu.join(' ').toStdString();
    EXPECT_EQ(menu.constLast(), QStringLiteral("Sair1"));
    EXPECT_TRUE(firstPage.contains(QStringLiteral("Fluxo de Caixa Realizado Analítico")));
    EXPECT_TRUE(firstPage.contains(QStringLiteral("5 - 12")));
    EXPECT_EQ(w().empresasCabecalho(), QStringLiteral("5 - 12"));
    // With companies listed in the memo the number is 1; the run with an empty memo above expects
    // 0.
    EXPECT_EQ(w().empresa(), 1);
    EXPECT_EQ(w().ppReport().deviceType(), QStringLiteral("Screen"));
    EXPECT_FALSE(w().run().dataSets().Q_Relatorio->isActive());
    EXPECT_FALSE(w().reportActionRunning());
    EXPECT_TRUE(w().findChildren<TF_Preview*>().isEmpty()); // released after the preview

    // The window opened next time offers this run's parameters.
    window_.reset();
    // The first window is destroyed before this one is created, so the values below can only come
    // from what the run stored in this test's settings folder.
    window_ = forms::createForm<TF_RFluxoCaixaDiarioRealizado>();
    window_->show();
    EXPECT_EQ(w().AdrockDateTimeEdit1->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w().AdrockDateTimeEdit3->date(), QDate(2026, 3, 16));
    EXPECT_EQ(w().AdrockDateTimeEdit2->date(), QDate(2026, 3, 31));
    EXPECT_EQ(w().mmEmpresa->toPlainText(), QStringLiteral("5\n12"));
    // Empty because the restored memo names companies, the same rule as when one is chosen by
    // lookup.
    EXPECT_EQ(w().lblEmpresa->text(), QString());
    EXPECT_EQ(w().AdrockRadioGroup1->itemIndex(), 1);
    EXPECT_TRUE(w().cbVisualizaValoresPorData->isChecked());
    EXPECT_EQ(w().edEspecie->text(), QStringLiteral("0"));
}

TEST_F(CashFlowWindowTest, ImprimePrintsThroughThePrintDialog) {
    setPeriod(QDate(2026, 3, 1), QDate(2026, 3, 16), QDate(2026, 3, 31));
    const QString path = output_.filePath(QStringLiteral("impresso.pdf"));
    // With an output file name set, QPrinter writes a PDF there instead of sending pages to a
    // device. It is set before the click so that the run already finds it.
    w().ppReport().printer().setOutputFileName(path);

    ModalAnswers answers;
    QStringList dialogs;
    answers.onModal = [&](QWidget* modal) {
        // Any print dialog counts as one: the report's adds its archive choice to Qt's.
        dialogs << (qobject_cast<QPrintDialog*>(modal)
                        ? QStringLiteral("QPrintDialog")
                        : QString::fromLatin1(modal->metaObject()->className()));
        // The print dialog is answered; the cancel dialog beside the printout is left alone.
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal))
            dialog->accept();
    };
    QTest::mouseClick(w().B_Imprime, Qt::LeftButton);
    // The file can exist while pages are still being written, so the wait also requires that the
    // action has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path) && !w().reportActionRunning(); }));

    ASSERT_FALSE(dialogs.isEmpty());
    // Other modal windows may follow, such as the cancel dialog, so only the first is fixed; the
    // next check rules out a preview among them.
    EXPECT_EQ(dialogs.first(), QStringLiteral("QPrintDialog"));
    EXPECT_FALSE(dialogs.contains(QStringLiteral("TF_Preview")));
    EXPECT_TRUE(errors_.messages.isEmpty()) << errors_.messages.join('|').toStdString();
    EXPECT_EQ(w().ppReport().deviceType(), QStringLiteral("Printer"));
    EXPECT_FALSE(w().run().dataSets().Q_Relatorio->isActive());
    // No format was chosen and nothing is remembered from another test, so the title carries the
    // default one.
    EXPECT_TRUE(
        kavro::test::pdfText(path).contains(QStringLiteral("Fluxo de Caixa Realizado Sintético")));
}

} // namespace
