/*
 * Opens two predicate search dialogs over small test tables and works them with simulated keys and
 * clicks, once per backend from lookupBackends(). A WhenShown object is built before Open(); its
 * lambda runs while Open() is still waiting, acts on the dialog and copies what it sees into
 * locals. Open() returns once the lambda has chosen a row or cancelled, and the expectations then
 * compare those locals, the returned value and the SQL left in Query. A lambda that leaves the
 * dialog open would keep Open() from returning, so a driver has to end in a choice or a cancel.
 */
#include "LookupTestSupport.h"
#include "dbe/DbError.h"
#include "dbe/Query.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/LookupGridModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kavro::test;

namespace {

// Has no ORDER BY, so tests that compare row order either sort by a title click or sort the texts
// themselves. Row 5 has a null descricao: the plain list has six rows, while an empty "contains"
// search on descricao gives five.
const QString items = QStringLiteral("select codigo, descricao from lookup_item");

// GoogleTest builds a new fixture for each test and backend, so dialog state does not pass between
// tests. Within one test the same dialog is opened repeatedly, and whatever a round changes (case
// mode, for instance) is still there in the next.
class PesquisaGlobal5Test : public ::testing::TestWithParam<LookupBackend> {
protected:
    PesquisaGlobal5Test()
        : db(GetParam()) {}

    // The column here counts from 0, whereas the field numbers given to Open() count from 1:
    // Open(items, 1, 2, ...) returns codigo, which is grid column 0.
    static QStringList codes(QTableView* grid, int column = 0) {
        return columnTexts(*grid, column);
    }
    // Types the value into the search box and presses Enter there.
    static void searchFor(lookup::PredicateLookupDialog& d, const QString& text) {
        // Takes the common base class, so it serves both dialogs. Setting the focus first gives a
        // known starting point for the tests that check where the focus is after Enter.
        d.Word_Search->setFocus();
        d.Word_Search->setText(text);
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    }

    // Declared before the dialog so that it is constructed first and destroyed last; the dialog's
    // query lives entirely within the life of the database.
    LookupDatabase db;
    TF_PesquisaGlobal5 dialog;
};

// The four ways run on one dialog, so from the second round on this also checks that a cancelled
// dialog can be opened again with a full list.
TEST_P(PesquisaGlobal5Test, EveryWayOfCancellingReturnsNullAndClosesTheQuery) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Cancela button", [&] { QTest::mouseClick(dialog.B_Cancela, Qt::LeftButton); }},
        {"Esc in the search box", [&] { QTest::keyClick(dialog.Word_Search, Qt::Key_Escape); }},
        {"Esc in the grid", [&] { QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape); }},
        {"close box", [&] { dialog.close(); }},
    };
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        int rows = 0;
        const WhenShown driver(&dialog, [&, cancel = cancel] {
            // Has to be read before cancel(), because the query is closed by the time Open()
            // returns.
            rows = dialog.DataSource1->rowCount();
            cancel();
        });
        EXPECT_FALSE(dialog.Open(items, 1, 2, 3, pgWordSearch, {}).isValid());
        // Shows that the dialog really appeared, so that the null result comes from the cancel and
        // not from an Open() that returned early.
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(rows, 6);
        EXPECT_FALSE(dialog.Query->isActive());
    }
}

// The numbers 1, 2, 3 mean: return column 1, search in column 2 (Empresa), start with the third
// operator (Contendo). The expectations on the two combo boxes check the last two.
TEST_P(PesquisaGlobal5Test, CompanyLookupOfTheCashFlowWindow) {
    // One row found: the dialog closes at once with it.
    QStringList listed;
    QStringList titles;
    QString column;
    QString operador;
    bool searchBoxFocused = false;
    // The opening state is copied before the search, since "campinas" matches one row and that
    // search closes the dialog.
    const WhenShown driver(&dialog, [&] {
        listed = codes(dialog.DBGrid1, 1);
        titles = visibleTitles(*dialog.DBGrid1);
        column = dialog.ComboBox1->currentText();
        operador = dialog.ComboBox2->currentText();
        searchBoxFocused = QApplication::focusWidget() == dialog.Word_Search;
        saveScreenshot(dialog, "company-lookup");
        searchFor(dialog, QStringLiteral("campinas"));
    });
    const QVariant code = dialog.Open(db.companyStatement(), 1, 2, 3, pgWordSearch, QString());
    // Code 2 belongs to " 02 - Filial Campinas". No key was pressed in the grid, so the value
    // comes from the search taking its single row, and the lower-case text shows that case was
    // ignored.
    EXPECT_EQ(code.toInt(), 2);
    EXPECT_EQ(listed, (QStringList{" 01 - Matriz Kavro", " 02 - Filial Campinas",
                                   " 04 - D'Avila Comercio", " 05 - Filial Santos"}));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Código"), QStringLiteral("Empresa")}));
    EXPECT_EQ(column, QStringLiteral("Empresa"));
    EXPECT_EQ(operador, QStringLiteral("Contendo"));
    EXPECT_TRUE(searchBoxFocused);
    EXPECT_FALSE(dialog.Query->isActive());
}

TEST_P(PesquisaGlobal5Test, SeveralRowsEndTheSearchSilentlyAndNoneLeaveAnEmptyGrid) {
    // A snapshot of the dialog after one search, needed because two states are compared after
    // Open() has ended. The defaults -1 and false make the checks for row 0 and for a dialog still
    // on screen fail if the driver did not run.
    struct Outcome {
        QStringList rows;
        int current = -1;
        bool stillShown = false;
        bool focusInBox = false;
        bool noRecordShown = false;
    };
    Outcome several;
    Outcome none;
    // Created before Open() so that it is in place while the searches run; the empty list at the
    // end proves that neither of them raised a message box.
    MessageBoxes boxes;
    const WhenShown driver(&dialog, [&] {
        searchFor(dialog, QStringLiteral("filial"));
        several = {codes(dialog.DBGrid1), dialog.DBGrid1->currentIndex().row(), dialog.isVisible(),
                   QApplication::focusWidget() == dialog.Word_Search,
                   dialog.Lbl_NenhumRegistro->isVisible()};
        searchFor(dialog, QStringLiteral("nenhuma"));
        none = {codes(dialog.DBGrid1), dialog.DBGrid1->currentIndex().row(), dialog.isVisible(),
                QApplication::focusWidget() == dialog.Word_Search,
                dialog.Lbl_NenhumRegistro->isVisible()};
        // Neither two matches nor none closes the dialog, so the driver has to end Open() itself.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Open(db.companyStatement(), 1, 2, 3, pgWordSearch, {}).isValid());
    // "filial" matches Campinas (2) and Santos (5), and the first of them becomes the current row.
    EXPECT_EQ(several.rows, (QStringList{"2", "5"}));
    EXPECT_EQ(several.current, 0);
    EXPECT_TRUE(several.stillShown);
    EXPECT_TRUE(several.focusInBox); // the silent end keeps the focus where it was
    EXPECT_FALSE(several.noRecordShown);
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_TRUE(none.stillShown);
    EXPECT_TRUE(none.focusInBox); // Enter in the search box never takes the focus away
    EXPECT_TRUE(none.noRecordShown);
    EXPECT_TRUE(boxes.texts().isEmpty()); // said beside the value, not in a box to dismiss
}

// A search that finds nothing keeps what was typed, selected, where the user types on: typing
// replaces it, Enter searches again. Enter in the grid chooses its row.
TEST_P(PesquisaGlobal5Test, ANoMatchKeepsTheTypedTextForRetypingAndEnterInTheGridChooses) {
    QString afterNoMatch;
    QString selected;
    QString notice;
    bool noticeShown = false;
    // Starts as true so that the later check for false passes only if the driver really saw the
    // notice hidden.
    bool noticeAfterTyping = true;
    const WhenShown driver(&dialog, [&] {
        dialog.Word_Search->setFocus();
        QTest::keyClicks(dialog.Word_Search, QStringLiteral("xyz"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        afterNoMatch = dialog.Word_Search->text();
        selected = dialog.Word_Search->selectedText();
        noticeShown = dialog.Lbl_NenhumRegistro->isVisible();
        notice = dialog.Lbl_NenhumRegistro->text();
        saveScreenshot(dialog, "lookup-no-match");
        // The keys go where the focus is: to the search box, over the selected text.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("filial"));
        // Read after the typing but before Enter, so it is the typing that must hide the notice
        // and not the next search.
        noticeAfterTyping = dialog.Lbl_NenhumRegistro->isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // two rows: stays open
        // Down in the grid to Santos, and Enter there chooses it.
        dialog.DBGrid1->setFocus();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // The "filial" search lists codes 2 and 5 with the first one current, so one Down reaches 5,
    // and Enter returns column 1 of that row.
    EXPECT_EQ(dialog.Open(db.companyStatement(), 1, 2, 3, pgWordSearch, {}).toInt(), 5);
    EXPECT_TRUE(driver.ran());
    EXPECT_EQ(afterNoMatch, QStringLiteral("xyz"));
    EXPECT_EQ(selected, QStringLiteral("xyz"));
    EXPECT_TRUE(noticeShown);
    EXPECT_EQ(notice, QStringLiteral("Nenhum registro encontrado"));
    EXPECT_FALSE(noticeAfterTyping);
}

// Brazilian users often type without accents: the upper- and lower-case modes ignore accents
// (and case) on both servers, with the same rows; the exact mode still compares as typed.
TEST_P(PesquisaGlobal5Test, SearchesIgnoreAccentsAndCaseOnEveryServer) {
    const QString names = QStringLiteral("select codigo, nome from lookup_nome");
    struct Case {
        int operador; // Iniciado, Finalizado, Contendo, =, ...
        bool exact;
        QString text;
        QStringList codes;
    };
    // Rows 2 and 3 show the difference between the modes. Folded, "sao" finds both as a beginning;
    // in exact mode "sao" finds neither and "SÃO" finds row 2 alone, because row 3 is not written
    // in capitals.
    const Case cases[] = {
        {3, false, QStringLiteral("comercio"), {"1"}},
        {3, false, QStringLiteral("COMÉRCIO"), {"1"}},
        {1, false, QStringLiteral("sao"), {"2", "3"}},
        {2, false, QStringLiteral("jose"), {"3"}},
        {3, false, QStringLiteral("acucar"), {"5"}},
        {3, false, QStringLiteral("uniÂo"), {"5"}},
        {3, false, QStringLiteral("maca &"), {"4"}},
        {3, false, QStringLiteral("xyz"), {}},
        {3, true, QStringLiteral("sao"), {}},
        {3, true, QStringLiteral("ção"), {}},
        {3, true, QStringLiteral("SÃO"), {"2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.operador) + (c.exact ? " exact '" : " '") +
                     c.text.toStdString() + "'");
        QStringList listed;
        const WhenShown driver(&dialog, [&] {
            if (c.exact)
                dialog.RadioIdentico->setChecked(true);
            // The operator numbers count from 1 and the combo box from 0, so 3 (Contendo) selects
            // index 2.
            dialog.ComboBox2->setCurrentIndex(c.operador - 1);
            searchFor(dialog, c.text);
            // With exactly one match the dialog has already closed inside searchFor(), so the grid
            // is read and the dialog dismissed only for no match or several.
            if (dialog.isVisible()) {
                listed = codes(dialog.DBGrid1);
                dialog.reject();
            }
        });
        const QVariant chosen = dialog.Open(names, 1, 2, 3, pgWordSearch, {});
        // Joins the two outcomes into one list: a single match arrives as the return value,
        // several matches as the rows read from the grid.
        if (chosen.isValid())
            listed = QStringList{chosen.toString()}; // a single row is taken at once
        EXPECT_EQ(listed, c.codes);
        // Undoes the exact mode for the next case, since the dialog is reused and the driver sets
        // a mode only when exact is asked for.
        dialog.RadioMaiuscula->setChecked(true);
    }
}

TEST_P(PesquisaGlobal5Test, AQuoteInTheValueIsOnlyEverAValue) {
    QStringList injected;
    const WhenShown driver(&dialog, [&] {
        // Pasted between quotes in the SQL, this text would make the condition true for the whole
        // table. Bound as a parameter it is just a string that no company name contains, so the
        // grid must be empty.
        searchFor(dialog, QStringLiteral("x' or '1'='1"));
        injected = codes(dialog.DBGrid1);
        // Matches " 04 - D'Avila Comercio" alone, which closes the dialog with code 4. The SQL
        // checked below is therefore that of this second search.
        searchFor(dialog, QStringLiteral("d'a"));
    });
    EXPECT_EQ(dialog.Open(db.companyStatement(), 1, 2, 3, pgWordSearch, {}).toInt(), 4);
    EXPECT_TRUE(injected.isEmpty());
    const QStringList lines = dialog.Query->sql();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("SELECT * FROM ("));
    EXPECT_EQ(lines[1], db.companyStatement());
    EXPECT_EQ(lines[3], QStringLiteral("/* Clausula WHERE */"));
    // pick() takes the SQLite text first and the PostgreSQL text second. The accent-folding
    // function has a different name on each, and the typed value appears in neither, only the
    // parameter.
    EXPECT_EQ(lines[4], db.pick(QStringLiteral("WHERE Upper(kavro_sem_acento(\"Empresa\")) LIKE "
                                               ":PesquisaValor ESCAPE '\\'"),
                                QStringLiteral("WHERE Upper(kavro.sem_acento(\"Empresa\")) LIKE "
                                               ":PesquisaValor ESCAPE '\\'")));
    EXPECT_EQ(lines[5], QStringLiteral("/* Clausula ORDER BY */"));
    // The typed "d'a" is upper-cased to match Upper() on the column and wrapped in % for Contendo.
    // The quote is not doubled, because a bound value needs no SQL quoting.
    EXPECT_EQ(dialog.Query->paramByName(QStringLiteral("PesquisaValor")).value(),
              QVariant(QStringLiteral("%D'A%")));
}

TEST_P(PesquisaGlobal5Test, TitleClicksKeepTheConditionAndSearchesKeepTheOrder) {
    std::vector<QStringList> seen;
    QString lastLine;
    const WhenShown driver(&dialog, [&] {
        clickTitle(*dialog.DBGrid1, 1); // descricao
        seen.push_back(codes(dialog.DBGrid1));
        searchFor(dialog, QStringLiteral("a"));
        seen.push_back(codes(dialog.DBGrid1));
        // Two clicks on the same title: if a click reversed the order, the second would leave
        // codes descending, and seen[2] would be 6, 3, 2, 1.
        clickTitle(*dialog.DBGrid1, 0); // codigo: every click sorts ascending
        clickTitle(*dialog.DBGrid1, 0);
        seen.push_back(codes(dialog.DBGrid1));
        lastLine = dialog.Query->sql().last();
        dialog.B_Cancela->click();
    });
    dialog.Open(items, 1, 2, 3, pgWordSearch, {});
    ASSERT_EQ(seen.size(), 3u);
    // Nulls sort first on the embedded database and last on the server.
    const QStringList all = db.isPostgres() ? QStringList{"3", "6", "1", "2", "4", "5"}
                                            : QStringList{"5", "3", "6", "1", "2", "4"};
    EXPECT_EQ(seen[0], all);
    // Same order as seen[0] without 4, which has no "a", and 5, which is null: the search kept the
    // order by descricao. The next list has the same four rows by codigo, so the title click kept
    // the condition.
    EXPECT_EQ(seen[1], (QStringList{"3", "6", "1", "2"}));
    EXPECT_EQ(seen[2], (QStringList{"1", "2", "3", "6"}));
    EXPECT_EQ(lastLine, QStringLiteral("ORDER BY \"codigo\""));
}

// The order passed to Open() has blanks around the name, yet the statement ends in the trimmed and
// quoted "Descrição".
TEST_P(PesquisaGlobal5Test, SpeciesLookupStartsInTheGivenOrder) {
    QStringList shown;
    const WhenShown driver(&dialog, [&] {
        shown = codes(dialog.DBGrid1, 0);
        dialog.DBGrid1->setFocus();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // The description comes first in this statement, so the result column is 2 and the searched
    // column 1. Sorted by description, one Down goes from Boleto to Cheque, whose code is the 3
    // expected below.
    const QVariant code =
        dialog.Open(QStringLiteral("select descricao \"Descrição\", codigo_especie \"Código\" from "
                                   "KAVRO_FIN.especie_titulo"),
                    2, 1, 1, pgWordSearch, QStringLiteral(" Descrição "));
    EXPECT_EQ(shown, (QStringList{"Boleto", "Cheque", "Duplicata", "Nota Promissoria"}));
    EXPECT_EQ(code.toInt(), 3);
    // value(5) gives an empty string if the statement has fewer lines, so a changed layout fails
    // the comparison instead of reading past the end of the list.
    EXPECT_EQ(dialog.Query->sql().value(5), QStringLiteral("ORDER BY \"Descrição\""));
}

TEST_P(PesquisaGlobal5Test, SingleStyleShowsTheListOnly) {
    bool panelHidden = false;
    bool locateHidden = false;
    bool f3Enabled = true;
    bool gridFocused = false;
    QString afterF3;
    const WhenShown driver(&dialog, [&] {
        panelHidden = dialog.Panel1->isHidden();
        locateHidden = dialog.B_Localiza->isHidden();
        f3Enabled = dialog.Pesquisar1->isEnabled();
        gridFocused = QApplication::focusWidget() == dialog.DBGrid1;
        // The key is sent although the action is disabled; the SQL copied next must still lack the
        // search parameter, which shows that no search took place.
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        afterF3 = dialog.Query->sql().join(QLatin1Char('\n'));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // The added condition leaves codes 5 and 6. Enter with no other movement takes the row that is
    // current on opening, which is 5.
    EXPECT_EQ(dialog.Open(items + QStringLiteral(" where codigo > 4"), 1, 2, 3, pgSingle, {}),
              QVariant(qint64(5)));
    EXPECT_TRUE(panelHidden);
    EXPECT_TRUE(locateHidden);
    EXPECT_FALSE(f3Enabled);
    EXPECT_TRUE(gridFocused);
    EXPECT_FALSE(afterF3.contains(QStringLiteral(":PesquisaValor")));
}

TEST_P(PesquisaGlobal5Test, RowIdIsCarriedButNeitherShownNorSearched) {
    // SQLite has its own rowid; on PostgreSQL the caller names a column ROWID.
    const QString sql = db.pick(QStringLiteral("select rowid, descricao from lookup_item"),
                                QStringLiteral("select codigo as \"ROWID\", descricao from "
                                               "lookup_item"));
    QStringList titles;
    QStringList choices;
    QString chosen;
    const WhenShown driver(&dialog, [&] {
        titles = visibleTitles(*dialog.DBGrid1);
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            choices.append(dialog.ComboBox1->itemText(i));
        chosen = dialog.ComboBox1->currentText();
        // The hidden ROWID still counts as grid column 0, so descricao is column 1 here and field
        // 2 in Open(), even though it is the sole title and the sole choice in the combo box.
        clickTitle(*dialog.DBGrid1, 1);
        searchFor(dialog, QStringLiteral("rebite"));
    });
    EXPECT_EQ(dialog.Open(sql, 1, 2, 3, pgWordSearch, {}).toInt(), 4);
    EXPECT_EQ(titles, QStringList{QStringLiteral("descricao")});
    EXPECT_EQ(choices, QStringList{QStringLiteral("descricao")});
    EXPECT_EQ(chosen, QStringLiteral("descricao"));
}

TEST_P(PesquisaGlobal5Test, AStatementThatFailsToOpenReachesTheCaller) {
    // Not expected to run. Should the dialog come up after all, it cancels it, so the test fails
    // instead of waiting forever.
    const WhenShown never(&dialog, [&] { dialog.B_Cancela->click(); });
    EXPECT_THROW(dialog.Open(QStringLiteral("select nada from tabela_que_nao_existe"), 1, 1, 1,
                             pgWordSearch, {}),
                 dbe::DbError);
    EXPECT_FALSE(never.ran());
    EXPECT_FALSE(dialog.Query->isActive());
}

// The sibling dialog: the same predicates, but it never closes by itself.
class PesquisaGlobal2Test : public PesquisaGlobal5Test {
protected:
    // What one search left behind, copied before the dialog is cancelled.
    struct SearchOutcome {
        QStringList codes; // sorted
        bool open = false; // the dialog still on screen after the search
    };

    // One search in the sibling opened on `sql` (result column 1): the case mode named `mode`,
    // the typed `text` searched in `field` with the operator at `operador`.
    SearchOutcome searchSibling(const QString& sql, int field, int operador, const char* mode,
                                const QString& text) {
        SearchOutcome outcome;
        const WhenShown driver(&sibling, [&] {
            // The mode is set for each search because the dialog is reused and would otherwise
            // keep the one from the previous case.
            for (QRadioButton* r :
                 {sibling.RadioMaiuscula, sibling.RadioMinuscula, sibling.RadioIdentico}) {
                // The captions carry "&" shortcut marks, which are removed before comparing. The
                // mode is UTF-8 text with accents, hence fromUtf8().
                if (r->text().remove(QLatin1Char('&')) == QString::fromUtf8(mode))
                    r->setChecked(true);
            }
            sibling.Word_Search->setText(text);
            QTest::mouseClick(sibling.B_Pesquisa, Qt::LeftButton);
            outcome.codes = codes(sibling.DBGrid1);
            // The statements have no ORDER BY, so the codes are sorted to be comparable. They sort
            // as text: "10" comes right after "1" and before "4", which is how the expected lists
            // are written.
            outcome.codes.sort();
            outcome.open = sibling.isVisible();
            sibling.B_Cancela->click();
        });
        sibling.Open(sql, 1, field, operador, pgWordSearch);
        return outcome;
    }

    TF_PesquisaGlobal2 sibling;
};

// Operator numbers differ between the dialogs: Contendo is 1 here and 3 in the other. The cases
// also show that blanks around the word are dropped (" p " finds 1 and 2), and that the null row 5
// is missing even from "<>" and from an empty word, since a comparison with null is not true.
TEST_P(PesquisaGlobal2Test, PredicatesBindTheValueForEveryOperatorAndCaseMode) {
    struct Case {
        int field;    // 1 codigo, 2 descricao
        int operador; // position in this dialog's list
        const char* mode;
        QString text;
        QStringList codes;
    };
    // Contendo, Iniciado, Finalizado, =, <, <=, >, >=, <>
    const Case cases[] = {
        {2, 1, "Maiúsculas", QStringLiteral("a"), {"1", "2", "3", "6"}},
        {2, 2, "Maiúsculas", QStringLiteral(" p "), {"1", "2"}},
        {2, 3, "Maiúsculas", QStringLiteral("A"), {"2", "3", "6"}},
        {2, 1, "Minúsculas", QStringLiteral("ARR"), {"3"}},
        {2, 4, "Idêntico", QStringLiteral("Porca"), {"2"}},
        {2, 4, "Idêntico", QStringLiteral("porca"), {}},
        {2, 9, "Maiúsculas", QStringLiteral("porca"), {"1", "3", "4", "6"}},
        {2, 5, "Idêntico", QStringLiteral("C"), {"3"}},
        {1, 4, "Idêntico", QStringLiteral("3"), {"3"}},
        {1, 8, "Idêntico", QStringLiteral("4"), {"4", "5", "6"}},
        {1, 1, "Maiúsculas", QStringLiteral("1"), {"1"}}, // a number searched as text
        {2, 1, "Maiúsculas", QString(), {"1", "2", "3", "4", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.operador) + " '" +
                     c.text.toStdString() + "'");
        const SearchOutcome found = searchSibling(items, c.field, c.operador, c.mode, c.text);
        EXPECT_EQ(found.codes, c.codes);
        // Holds for the cases with one match as well, such as "ARR", where the other dialog would
        // have closed.
        EXPECT_TRUE(found.open);
    }
}

// Accents fold in the upper- and lower-case modes (a typed "ç" finds every C); backslashes and
// typed wildcards are searched as typed.
TEST_P(PesquisaGlobal2Test, AccentsFoldWhileBackslashesAndTypedWildcardsAreSearchedAsTyped) {
    const QString names = QStringLiteral("select codigo, nome from lookup_nome");
    struct Case {
        int operador; // Contendo, Iniciado, Finalizado, =, ...
        const char* mode;
        QString text;
        QStringList codes;
    };
    // Unescaped, "%" would match every name with a value, yet it must find row 8 alone. The last
    // case uses "=", where a backslash is an ordinary character: doubling it as for LIKE would
    // miss row 7.
    const Case cases[] = {
        {1, "Maiúsculas", QStringLiteral("comércio"), {"1"}},
        {2, "Maiúsculas", QStringLiteral("são"), {"2", "3"}},
        {1, "Maiúsculas", QStringLiteral("ç"), {"1", "10", "4", "5", "6", "7", "8", "9"}},
        {1, "Minúsculas", QStringLiteral("Ç"), {"1", "10", "4", "5", "6", "7", "8", "9"}},
        {1, "Minúsculas", QStringLiteral("uniao"), {"5"}},
        {2, "Minúsculas", QStringLiteral("SÃO"), {"2", "3"}},
        {3, "Minúsculas", QStringLiteral("JOSÉ"), {"3"}},
        {1, "Idêntico", QStringLiteral("ã"), {"3", "4"}},
        {1, "Maiúsculas", QStringLiteral("\\"), {"6", "7"}},
        {3, "Maiúsculas", QStringLiteral("temp\\"), {"7"}},
        {3, "Idêntico", QStringLiteral("\\"), {"7"}},
        {2, "Idêntico", QStringLiteral("C:\\dados\\"), {"6"}},
        {1, "Maiúsculas", QStringLiteral("%"), {"8"}},
        {1, "Minúsculas", QStringLiteral("a_c"), {"9"}},
        {4, "Idêntico", QStringLiteral("C:\\temp\\"), {"7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.operador) + " '" +
                     c.text.toStdString() + "'");
        EXPECT_EQ(searchSibling(names, 2, c.operador, c.mode, c.text).codes, c.codes);
    }
}

TEST_P(PesquisaGlobal2Test, OneRowFoundStaysOnScreenUntilAccepted) {
    bool open = false;
    bool gridFocused = false;
    QStringList titles;
    const WhenShown driver(&sibling, [&] {
        titles = visibleTitles(*sibling.DBGrid1);
        // Enter in the search box moves the focus to the grid here, whereas the other dialog
        // leaves it in the box. The second Enter, sent to the grid, is what accepts the row.
        searchFor(sibling, QStringLiteral("rebite"));
        open = sibling.isVisible();
        gridFocused = QApplication::focusWidget() == sibling.DBGrid1;
        QTest::keyClick(sibling.DBGrid1, Qt::Key_Return);
    });
    const QString sql = db.pick(QStringLiteral("select rowid, descricao from lookup_item"),
                                QStringLiteral("select codigo as \"ROWID\", descricao from "
                                               "lookup_item"));
    EXPECT_EQ(sibling.Open(sql, 1, 2, 1, pgWordSearch).toInt(), 4);
    EXPECT_TRUE(open);
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(titles.size(), 2); // ROWID is an ordinary column here
}

TEST_P(PesquisaGlobal2Test, AColumnNameWithAQuoteIsQuotedWhereverItIsUsed) {
    QStringList found;
    QStringList sorted;
    const WhenShown driver(&sibling, [&] {
        sibling.RadioIdentico->setChecked(true);
        sibling.Word_Search->setText(QStringLiteral("4"));
        QTest::mouseClick(sibling.B_Pesquisa, Qt::LeftButton);
        found = codes(sibling.DBGrid1);
        clickTitle(*sibling.DBGrid1, 0);
        sorted = codes(sibling.DBGrid1);
        sibling.B_Cancela->click();
    });
    // Inside a quoted SQL name a quote is written twice, so this column is called N"o. Operator 8
    // is ">=", and with the value 4 it gives 4, 5 and 6.
    sibling.Open(QStringLiteral("select codigo \"N\"\"o\", descricao from lookup_item"), 1, 1, 8,
                 pgWordSearch);
    // The combo box shows the plain name with one quote; the ORDER BY checked below must double it
    // again, or the title click would produce a broken statement.
    EXPECT_EQ(sibling.ComboBox1->itemText(0), QStringLiteral("N\"o"));
    EXPECT_EQ(found, (QStringList{"4", "5", "6"}));
    EXPECT_EQ(sorted, found);
    EXPECT_EQ(sibling.Query->sql().last(), QStringLiteral("ORDER BY \"N\"\"o\""));
}

// A TEST_P suite has no tests to run until it is instantiated. The derived fixture is a suite of
// its own, so it needs its own line and does not repeat the tests of its base.
INSTANTIATE_TEST_SUITE_P(Backends, PesquisaGlobal5Test, ::testing::ValuesIn(lookupBackends()));
INSTANTIATE_TEST_SUITE_P(Backends, PesquisaGlobal2Test, ::testing::ValuesIn(lookupBackends()));

} // namespace
