/*
 * Tests a search dialog that runs a statement written by the caller, on each backend from
 * lookupBackends(). The caller sets the SQL, WordSearch and ResultField first and then calls
 * Open(), which returns the chosen field or a null value. While Open() waits, a WhenShown lambda
 * plays the user and records rows, focus and SQL text for the checks that follow. The search fills
 * the :WordSearch parameter, while title clicks rewrite the ORDER BY in the statement text itself.
 */
#include "LookupTestSupport.h"
#include "app/Application.h"
#include "dbe/DbError.h"
#include "dbe/Query.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/LookupGridModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kavro::test;

namespace {

// The upper() and the escape clause are the caller's part of the bargain: the dialog supplies an
// upper-cased pattern in which typed wildcards are escaped with a backslash. In the C++ literal
// '\\' is one backslash.
const QString itemsByWord = QStringLiteral(
    "select codigo, descricao from lookup_item where upper(descricao) like :WordSearch escape '\\' "
    "order by codigo");

class PesquisaGlobalTest : public ::testing::TestWithParam<LookupBackend> {
protected:
    PesquisaGlobalTest()
        : db(GetParam()) {}

    // Call it before each Open(): title clicks change the SQL held by the query, so a reused
    // dialog needs its statement again. resultField counts from 1. The checked search mode is not
    // touched and carries over.
    void prepare(const QString& sql, bool wordSearch, int resultField = 1) {
        dialog.Query->setSql(sql);
        dialog.WordSearch = wordSearch;
        dialog.ResultField = resultField;
    }
    QStringList codes() { return columnTexts(*dialog.DBGrid1, 0); }
    QString statement() const { return dialog.Query->sqlText(); }

    // Comes before the dialog so that the database outlives the query that the dialog owns.
    LookupDatabase db;
    TF_PesquisaGlobal dialog;
};

TEST_P(PesquisaGlobalTest, EveryWayOfCancellingReturnsNullAndClosesTheQuery) {
    const std::vector<std::pair<const char*, std::function<void(TF_PesquisaGlobal&)>>> ways{
        {"Cancela button",
         [](TF_PesquisaGlobal& d) { QTest::mouseClick(d.B_Cancela, Qt::LeftButton); }},
        {"Esc in the grid",
         [](TF_PesquisaGlobal& d) {
             d.DBGrid1->setFocus();
             QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
         }},
        {"close box", [](TF_PesquisaGlobal& d) { d.close(); }},
    };
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        prepare(itemsByWord, true);
        bool listed = false;
        const WhenShown driver(&dialog, [&] {
            // Five rows and not six: the dialog opens with an empty word, whose pattern matches
            // any text but not the null descricao of row 5.
            listed = codes().size() == 5;
            cancel(dialog);
        });
        const QVariant result = dialog.Open();
        EXPECT_TRUE(driver.ran());
        EXPECT_TRUE(listed);
        EXPECT_FALSE(result.isValid());
        EXPECT_FALSE(dialog.Query->isActive());
    }
}

TEST_P(PesquisaGlobalTest, EnterInTheGridReturnsTheResultFieldOfTheCurrentRow) {
    // Field 2 is descricao, so one Down from code 1 to code 2 makes Open() return "Porca" and not
    // the code.
    prepare(itemsByWord, true, 2);
    const WhenShown driver(&dialog, [&] {
        dialog.DBGrid1->setFocus();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(), QVariant(QStringLiteral("Porca")));
    // GetResults() also counts from 1 and still answers after the query is closed, for columns
    // other than the result field too.
    EXPECT_EQ(dialog.GetResults(1), QVariant(qint64(2)));
    EXPECT_EQ(dialog.GetResults(2), QVariant(QStringLiteral("Porca")));
    EXPECT_FALSE(dialog.Query->isActive());

    // A result column beyond the select list fails like a list index.
    prepare(itemsByWord, true, 3);
    const WhenShown accept(&dialog, [&] { QTest::mouseClick(dialog.B_OK, Qt::LeftButton); });
    // The exception passes through Open() to the caller, and the query must be closed on that path
    // as well.
    EXPECT_THROW(dialog.Open(), std::out_of_range);
    EXPECT_FALSE(dialog.Query->isActive());
}

// One search and the codes it should list. The mode must equal a radio button's caption exactly;
// with no match the loops below check nothing and the previous mode stays in force.
struct SearchCase {
    const char* mode;
    QString word;
    QStringList codes;
};

TEST_P(PesquisaGlobalTest, SearchModesPlaceTheWildcardAndTheModeIsKept) {
    // Blanks and tabs around the word are dropped before the wildcard is placed: " a " searches
    // for A anywhere, "A\t" for a final A, and "p" for a leading P.
    const SearchCase cases[] = {
        {"Conteúdo", QStringLiteral(" a "), {"1", "2", "3", "6"}},
        {"Iniciado por", QStringLiteral("p"), {"1", "2"}},
        {"Finalizado por", QStringLiteral("A\t"), {"2", "3", "6"}},
        // An empty word lists every row whose column is not null.
        {"Iniciado por", QString(), {"1", "2", "3", "4", "6"}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.mode);
        prepare(itemsByWord, true);
        QStringList found;
        bool focusMoved = false;
        QString boxOnShow;
        const WhenShown driver(&dialog, [&] {
            // Read before typing: from the second round on it shows that the box is cleared on
            // opening, although the dialog still held the last word.
            boxOnShow = dialog.Word_Search->text();
            for (QRadioButton* r :
                 {dialog.RadioButton1, dialog.RadioButton2, dialog.RadioButton3}) {
                if (r->text() == QString::fromUtf8(c.mode))
                    r->setChecked(true);
            }
            dialog.Word_Search->setFocus();
            dialog.Word_Search->setText(c.word);
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            found = codes();
            focusMoved = QApplication::focusWidget() == dialog.DBGrid1;
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
        });
        dialog.Open();
        EXPECT_EQ(found, c.codes);
        EXPECT_TRUE(focusMoved);
        EXPECT_TRUE(boxOnShow.isEmpty());
    }

    // The last mode is still checked next time: an empty word now lists from the end.
    prepare(itemsByWord, true);
    QStringList onShow;
    const WhenShown driver(&dialog, [&] {
        onShow = codes();
        dialog.B_Cancela->click();
    });
    dialog.Open();
    // The last case chose "Iniciado por", which is this button; neither prepare() nor Open() reset
    // it.
    EXPECT_TRUE(dialog.RadioButton2->isChecked());
    EXPECT_EQ(onShow, (QStringList{"1", "2", "3", "4", "6"}));
}

TEST_P(PesquisaGlobalTest, AccentsBackslashesAndTypedWildcardsAreSearchedAsTyped) {
    // Here upper() ignores case but not accents, so "ç" finds rows 4 and 5 and not the names with
    // a plain c.
    const QString namesByWord = QStringLiteral(
        "select codigo, nome from lookup_nome where upper(nome) like :WordSearch escape '\\' "
        "order by codigo");
    // The backslash is also the escape character, so a typed one must be escaped itself; "temp\"
    // then finds row 7 as an ending. In the same way "%" finds row 8 alone and "a_c" row 9 alone.
    const SearchCase cases[] = {
        {"Conteúdo", QStringLiteral("comércio"), {"1"}},
        {"Iniciado por", QStringLiteral("são"), {"2", "3"}},
        {"Conteúdo", QStringLiteral("ç"), {"4", "5"}},
        {"Finalizado por", QStringLiteral("união"), {"5"}},
        {"Conteúdo", QStringLiteral("\\"), {"6", "7"}},
        {"Finalizado por", QStringLiteral("temp\\"), {"7"}},
        {"Iniciado por", QStringLiteral("c:\\dados\\"), {"6"}},
        {"Conteúdo", QStringLiteral("%"), {"8"}},
        {"Conteúdo", QStringLiteral("a_c"), {"9"}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.word.toStdString());
        prepare(namesByWord, true);
        QStringList found;
        const WhenShown driver(&dialog, [&] {
            for (QRadioButton* r :
                 {dialog.RadioButton1, dialog.RadioButton2, dialog.RadioButton3}) {
                if (r->text() == QString::fromUtf8(c.mode))
                    r->setChecked(true);
            }
            dialog.Word_Search->setText(c.word);
            QTest::mouseClick(dialog.B_Pesquisa, Qt::LeftButton);
            found = codes();
            dialog.B_Cancela->click();
        });
        dialog.Open();
        EXPECT_EQ(found, c.codes);
    }
}

TEST_P(PesquisaGlobalTest, WithoutWordSearchThePanelIsHiddenAndTheStatementRunsAsGiven) {
    // The statement has no :WordSearch parameter, so nothing may be bound or searched. It gives
    // rows 3 and 4, and Enter returns the first.
    prepare(QStringLiteral("select codigo from lookup_item where ativo = 0 order by codigo"),
            false);
    bool panelHidden = false;
    bool searchEnabled = true;
    QStringList shown;
    const WhenShown driver(&dialog, [&] {
        panelHidden = dialog.Panel1->isHidden();
        searchEnabled = dialog.Pesquisar1->isEnabled();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3); // does nothing
        shown = codes();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(), QVariant(qint64(3)));
    EXPECT_TRUE(panelHidden);
    EXPECT_FALSE(searchEnabled);
    EXPECT_EQ(shown, (QStringList{"3", "4"}));
}

TEST_P(PesquisaGlobalTest, TitleClicksToggleTheDirectionAndKeepTheSearch) {
    prepare(itemsByWord, true);
    // One title click, the text the statement must then end with, and the rows in their new order.
    struct Step {
        int column;
        QString marker;
        QStringList codes;
    };
    const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
    const QString desc = QStringLiteral(" DESC /* ORDER DESC */");
    // The first click replaces the caller's order by codigo with descricao ascending; further
    // clicks on that title turn it to descending and back. A click on another title starts at
    // ascending again.
    const std::vector<Step> steps{
        {1, QStringLiteral("order by \"descricao\"") + asc, {"3", "6", "1", "2"}},
        {1, QStringLiteral("order by \"descricao\"") + desc, {"2", "1", "6", "3"}},
        {1, QStringLiteral("order by \"descricao\"") + asc, {"3", "6", "1", "2"}},
        {0, QStringLiteral("order by \"codigo\"") + asc, {"1", "2", "3", "6"}},
    };
    std::vector<QStringList> seen;
    std::vector<QString> statements;
    const WhenShown driver(&dialog, [&] {
        dialog.Word_Search->setText(QStringLiteral("a"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        for (const Step& s : steps) {
            clickTitle(*dialog.DBGrid1, s.column);
            seen.push_back(codes());
            statements.push_back(statement());
        }
        dialog.B_Cancela->click();
    });
    dialog.Open();
    ASSERT_EQ(seen.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i], steps[i].codes);
        EXPECT_TRUE(statements[i].endsWith(steps[i].marker)) << statements[i].toStdString();
        // Each click must replace the former ORDER BY, not add another, and the condition before
        // it must stay, so the list remains the four rows that contain "a".
        EXPECT_EQ(statements[i].count(QStringLiteral("order by")), 1);
        EXPECT_TRUE(statements[i].contains(
            QStringLiteral(" where upper(descricao) like :WordSearch escape '\\' order by")));
    }
}

TEST_P(PesquisaGlobalTest, StatementShapesOfTheFirstTitleClick) {
    struct Case {
        const char* name;
        QString sql;
        int column;
        QString expected; // the rewritten statement
        QStringList codes;
    };
    // The first statement has no ORDER BY and gains one. The second is already ordered by the
    // clicked column, without a direction mark, and the click takes its ORDER BY away. The
    // expected texts include the double blank before "where".
    const Case cases[] = {
        {"where without order",
         QStringLiteral("select codigo, descricao from lookup_item where ativo = 1 and descricao "
                        "is not null"),
         1,
         QStringLiteral("select codigo, descricao from lookup_item  where ativo = 1 and descricao "
                        "is not null order by \"descricao\" ASC /* ORDER ASC */"),
         {"6", "1", "2"}},
        {"ordered by exactly the clicked column",
         QStringLiteral("select codigo, descricao from lookup_item where codigo < 4 order by "
                        "\"codigo\""),
         0,
         QStringLiteral("select codigo, descricao from lookup_item  where codigo < 4"),
         {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.sql, false);
        QString rewritten;
        QStringList rows;
        const WhenShown driver(&dialog, [&] {
            clickTitle(*dialog.DBGrid1, c.column);
            rewritten = statement();
            rows = codes();
            // Both sides are sorted before comparing, because the second statement ends up without
            // an ORDER BY and its row order is then up to the database.
            rows.sort();
            dialog.B_Cancela->click();
        });
        dialog.Open();
        EXPECT_EQ(rewritten, c.expected);
        QStringList expected = c.codes;
        expected.sort();
        EXPECT_EQ(rows, expected);
    }
}

TEST_P(PesquisaGlobalTest, AStatementTheResortBreaksIsReportedAndPutBack) {
    // The sole ORDER BY stands inside the subselect, so rewriting it for the clicked title gives a
    // statement that no longer runs.
    const QString sql = QStringLiteral(
        "select codigo, descricao from lookup_item where codigo in (select codigo from "
        "lookup_item order by codigo limit 3)");
    prepare(sql, false);
    QStringList before;
    QStringList after;
    QString restored;
    bool stillOpen = false;
    MessageBoxes boxes;
    const WhenShown driver(&dialog, [&] {
        before = codes();
        clickTitle(*dialog.DBGrid1, 1);
        after = codes();
        restored = statement();
        stillOpen = dialog.isVisible();
        dialog.B_Cancela->click();
    });
    dialog.Open();
    // The failed click shows one message. The dialog then puts back the exact former text and runs
    // it again, so the same three rows are listed and it can still be used.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Erro no filtro!")});
    EXPECT_EQ(before, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(after, before);
    EXPECT_EQ(restored, sql);
    EXPECT_TRUE(stillOpen);
}

TEST_P(PesquisaGlobalTest, AStatementThatFailsOnShowGoesToTheErrorHandlerAndTheDialogStays) {
    QStringList errors;
    // The handler is held by the application-wide object and refers to the local list, so it has
    // to be removed before this test returns.
    app::Application::instance().setExceptionHandler(
        [&](QObject*, const std::exception& e) { errors.append(QString::fromUtf8(e.what())); });
    prepare(QStringLiteral("select codigo from tabela_que_nao_existe"), false);
    bool shown = false;
    const WhenShown driver(&dialog, [&] {
        shown = dialog.isVisible();
        dialog.B_Cancela->click();
    });
    // The failure does not leave Open() as an exception: it goes to the handler, the dialog stays
    // up with nothing to choose, and the cancel gives the null value.
    EXPECT_FALSE(dialog.Open().isValid());
    app::Application::instance().setExceptionHandler({});
    EXPECT_TRUE(shown);
    // Stops the test here unless there is exactly one error, since the next check reads errors[0].
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("tabela_que_nao_existe")))
        << errors[0].toStdString();
}

// Supplies the backends for GetParam(); without it the tests above would have no parameter to run
// with.
INSTANTIATE_TEST_SUITE_P(Backends, PesquisaGlobalTest, ::testing::ValuesIn(lookupBackends()));

} // namespace
