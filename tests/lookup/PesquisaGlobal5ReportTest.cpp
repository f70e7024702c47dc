/*
 * Runs TF_PesquisaGlobal5Report over the seeded tables on each backend and checks the lists Open
 * returns along with the rows, ticks and colours shown. A test fills parametrosPesquisa, arms a
 * WhenShown and calls Open, which blocks until the armed action has closed the dialog. What the
 * action sees is copied into locals and checked after Open returns. A null list means cancelled or
 * failed, an empty one accepted with nothing ticked. The parameters are reset after use, so they
 * are filled again before each further Open.
 */
#include "LookupTestSupport.h"
#include "dbe/HostConnection.h"
#include "dbe/Query.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup/LookupGridModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kavro::test;

namespace {

// The leading SEL supplies the tick column, which puts codigo in view column 1, where codes()
// reads it.
const QString itemsToTick =
    QStringLiteral("select 0 SEL, codigo, descricao, ativo from lookup_item order by codigo");

// db is declared before dialog, so the data module is bound before the dialog is built and stays
// bound until the dialog is destroyed. Several Open calls within a test share the one dialog.
class PesquisaGlobal5ReportTest : public ::testing::TestWithParam<LookupBackend> {
protected:
    PesquisaGlobal5ReportTest()
        : db(GetParam()) {
        dialog.Word_Search->clear(); // the search text carries over between uses
    }

    void multiSelect(const QString& sql) {
        dialog.parametrosPesquisa.Sql = sql;
        // SEL counts as field 0 in these statements, so 1 is codigo.
        dialog.parametrosPesquisa.ResultField = 1;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    }
    // Codes shown: the first data column of the view.
    QStringList codes() { return columnTexts(*dialog.cxGrid1DBTableView1, 1); }
    // Pairs the model's rows with the view's by index. value(r) gives an empty string for a row
    // past the end instead of failing.
    QStringList ticked() {
        QStringList out;
        for (int r = 0; r < dialog.DataSource1->rowCount(); ++r) {
            if (dialog.DataSource1->isChecked(r))
                out.append(codes().value(r));
        }
        return out;
    }
    // The placeholder keeps a null list apart from an empty one, so a comparison with the expected
    // codes fails readably instead of dereferencing null.
    static QStringList listOf(const std::unique_ptr<QStringList>& list) {
        return list ? *list : QStringList{QStringLiteral("<no list>")};
    }

    LookupDatabase db;
    TF_PesquisaGlobal5Report dialog;
};

TEST_P(PesquisaGlobal5ReportTest, NothingTickedGivesAnEmptyListAndCancelGivesNone) {
    multiSelect(itemsToTick);
    QStringList firstSearch;
    bool multiBar = false;
    bool situation = false;
    const WhenShown accept(&dialog, [&] {
        firstSearch = codes();
        multiBar = !dialog.pnlMultiplasSelecao->isHidden();
        situation = !dialog.pnlAtivo->isHidden();
        dialog.B_OK->click();
    });
    const std::unique_ptr<QStringList> accepted = dialog.Open();
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(accepted->isEmpty());
    // Item 5 is active too, but its descricao is NULL. A LIKE on NULL is not true, so the search
    // leaves it out.
    EXPECT_EQ(firstSearch, (QStringList{"1", "2", "6"})); // the active rows
    EXPECT_TRUE(multiBar);
    EXPECT_TRUE(situation);
    EXPECT_FALSE(dialog.Query->isActive());
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty()); // reset after use

    for (const char* way : {"Cancela", "Esc", "close box"}) {
        SCOPED_TRACE(way);
        multiSelect(itemsToTick);
        // Differs from the 3 expected after Open, so the check below shows a reset and not a value
        // nobody touched.
        dialog.parametrosPesquisa.DefaultOperator = 1;
        const WhenShown cancel(&dialog, [&] {
            // Compared through std::string because == on two char pointers would compare
            // addresses.
            if (way == std::string("Cancela"))
                dialog.B_Cancela->click();
            else if (way == std::string("Esc"))
                QTest::keyClick(dialog.cxGrid1DBTableView1, Qt::Key_Escape);
            else
                dialog.close();
        });
        // Null, unlike the empty list returned by B_OK with nothing ticked above.
        EXPECT_FALSE(dialog.Open());
        const TParametrosPesquisa& p = dialog.parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.toInt(), 1);
        EXPECT_EQ(p.DefaultField.toInt(), 2);
        EXPECT_EQ(p.DefaultOperator.toInt(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }
}

TEST_P(PesquisaGlobal5ReportTest, TickButtonsWorkOnTheLocalCacheOnly) {
    multiSelect(itemsToTick);
    std::vector<QStringList> steps;
    const WhenShown driver(&dialog, [&] {
        auto* model = dialog.DataSource1;
        // Sets the check state on the model directly. The rows shown are 1, 2 and 6, so row 1 is
        // code 2; inverting then leaves 1 and 6.
        model->setData(model->index(1, TF_PesquisaGlobal5Report::grdColunSelecionado), Qt::Checked,
                       Qt::CheckStateRole);
        steps.push_back(ticked());
        dialog.b_InverterSelecao->click();
        steps.push_back(ticked());
        dialog.b_SelecionarTodos->click();
        steps.push_back(ticked());
        dialog.b_DesmarcarTodos->click();
        steps.push_back(ticked());
        // Inverting an empty selection ticks all three rows, which is why the accepted list is 1,
        // 2, 6.
        dialog.b_InverterSelecao->click();
        dialog.B_OK->click();
    });
    const std::unique_ptr<QStringList> list = dialog.Open();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0], QStringList{"2"});
    EXPECT_EQ(steps[1], (QStringList{"1", "6"}));
    EXPECT_EQ(steps[2], (QStringList{"1", "2", "6"}));
    EXPECT_TRUE(steps[3].isEmpty());
    EXPECT_EQ(listOf(list), (QStringList{"1", "2", "6"}));
    // Nothing was written back.
    EXPECT_EQ(db.host()
                  .execute(QStringLiteral("select count(*) from lookup_item where ativo not in "
                                          "(0, 1)"))
                  .value(0, 0)
                  .toInt(),
              0);
}

TEST_P(PesquisaGlobal5ReportTest, DoubleClickTicksTheRowAndAccepts) {
    multiSelect(itemsToTick);
    const WhenShown driver(&dialog, [&] {
        auto* model = dialog.DataSource1;
        model->setData(model->index(0, TF_PesquisaGlobal5Report::grdColunSelecionado), Qt::Checked,
                       Qt::CheckStateRole);
        // Row 2 is code 6 and column 2 is not the tick column. The double click adds 6 to the
        // ticked code 1 and accepts both.
        doubleClickCell(*dialog.cxGrid1DBTableView1, 2, 2);
    });
    EXPECT_EQ(listOf(dialog.Open()), (QStringList{"1", "6"}));
}

TEST_P(PesquisaGlobal5ReportTest, OneRowFoundAcceptsItAtOnceInEitherMode) {
    for (const bool multi : {true, false}) {
        SCOPED_TRACE(multi ? "multi-selection" : "single selection");
        // Item 4 is inactive and found all the same: neither statement mentions ativo, so the
        // situation filter stays off.
        dialog.parametrosPesquisa.Sql =
            multi ? QStringLiteral("select 0 SEL, codigo, descricao from lookup_item where "
                                   "codigo = 4")
                  : QStringLiteral("select descricao, codigo from lookup_item where codigo = 4");
        // Without SEL the count starts at 1 with descricao, so codigo is field 2; with SEL in
        // front it is field 1.
        dialog.parametrosPesquisa.ResultField = multi ? 1 : 2;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        // Not expected to run, as a single row is accepted before the dialog shows. If it did
        // show, this would close it and keep the test from hanging.
        const WhenShown never(&dialog, [&] { dialog.B_Cancela->click(); });
        EXPECT_EQ(listOf(dialog.Open()), QStringList{"4"});
        EXPECT_FALSE(never.ran());
    }
}

TEST_P(PesquisaGlobal5ReportTest, SituationBoxesFilterTheActiveFlag) {
    multiSelect(itemsToTick);
    std::vector<QStringList> steps;
    // Has to exist before Open: the message about the missing situation blocks the click that
    // raised it until this answers.
    MessageBoxes boxes;
    const WhenShown driver(&dialog, [&] {
        // The active box starts ticked, so this click gives both. Unticking chkAtivos next leaves
        // 3 and 4, and the third click would leave no box ticked.
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton); // both
        steps.push_back(codes());
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton); // only inactive
        steps.push_back(codes());
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton); // neither
        steps.push_back(codes());
        dialog.B_Cancela->click();
    });
    dialog.Open();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0], (QStringList{"1", "2", "3", "4", "6"}));
    EXPECT_EQ(steps[1], (QStringList{"3", "4"}));
    EXPECT_EQ(steps[2], steps[1]); // the previous result stays
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
}

TEST_P(PesquisaGlobal5ReportTest, SearchWithinTheActiveRowsAndTheBoxesResetOnShow) {
    dialog.parametrosPesquisa.Sql =
        QStringLiteral("select codigo, descricao, ativo from lookup_item");
    // The reverse of the state expected on show, so that boxesReset cannot come out true without a
    // reset.
    dialog.chkAtivos->setChecked(false);
    dialog.chkInativos->setChecked(true);
    QStringList found;
    QString column;
    bool boxesReset = false;
    bool checkColumnHidden = false;
    QStringList titles;
    const WhenShown driver(&dialog, [&] {
        boxesReset = dialog.chkAtivos->isChecked() && !dialog.chkInativos->isChecked();
        checkColumnHidden = dialog.cxGrid1DBTableView1->isColumnHidden(
            TF_PesquisaGlobal5Report::grdColunSelecionado);
        titles = visibleTitles(*dialog.cxGrid1DBTableView1);
        column = dialog.ComboBox1->currentText();
        dialog.Word_Search->setText(QStringLiteral("a"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return); // Contendo on descricao
        found = codes();
        QTest::keyClick(dialog.cxGrid1DBTableView1, Qt::Key_Down);
        QTest::keyClick(dialog.cxGrid1DBTableView1, Qt::Key_Return);
    });
    const std::unique_ptr<QStringList> list = dialog.Open();
    EXPECT_TRUE(boxesReset);
    EXPECT_TRUE(checkColumnHidden);
    // Three columns are selected and two titles are on view, the tick column being hidden in
    // single selection.
    EXPECT_EQ(titles.size(), 2);
    EXPECT_EQ(column.toUpper(), QStringLiteral("DESCRICAO"));
    // The statement has no order by, so the rows may come in any order. For the same reason only
    // the size of the accepted list is checked, not which code it holds.
    found.sort();
    EXPECT_EQ(found, (QStringList{"1", "2", "6"})); // Arruela is inactive
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1);
}

// Accents fold (a typed "ç" finds every C, "acucar" finds AÇÚCAR); backslashes and typed
// wildcards are searched as typed.
TEST_P(PesquisaGlobal5ReportTest, AccentsFoldWhileBackslashesAndTypedWildcardsAreSearchedAsTyped) {
    // The length of codes also picks the check: one code is expected from Open itself, several
    // from the rows on view.
    struct Case {
        QString text;
        QStringList codes;
    };
    // Contendo on nome, upper case; several rows leave the dialog open.
    const Case cases[] = {
        {QStringLiteral("são"), {"2", "3"}},
        {QStringLiteral("ç"), {"1", "4", "5", "6", "7", "8", "9", "10"}},
        {QStringLiteral("acucar"), {"5"}},
        {QStringLiteral("sao jose"), {"3"}},
        {QStringLiteral("\\"), {"6", "7"}},
        {QStringLiteral("c:\\"), {"6", "7"}},
        {QStringLiteral("%"), {"8"}},
        {QStringLiteral("comércio"), {"1"}},
    };
    // "sao jose" folds onto são josé and finds row 3 alone. A typed "%" acting as a wildcard would
    // find all ten names, but only row 8 contains the character.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        multiSelect(QStringLiteral("select 0 SEL, codigo, nome from lookup_nome order by codigo"));
        // Field 2 is nome, counting SEL as 0, so the text is searched there.
        dialog.parametrosPesquisa.DefaultField = 2;
        dialog.Word_Search->clear(); // else the first search on show takes the last case's text
        QStringList found;
        const WhenShown driver(&dialog, [&] {
            dialog.RadioMaiuscula->setChecked(true);
            dialog.Word_Search->setText(c.text);
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            // A search that finds one row closes the dialog during the key click, and there is
            // then no grid to read and nothing to cancel.
            if (dialog.isVisible()) {
                found = codes();
                dialog.B_Cancela->click();
            }
        });
        const std::unique_ptr<QStringList> list = dialog.Open();
        if (c.codes.size() == 1) {
            // One row found accepts it at once.
            EXPECT_EQ(listOf(list), c.codes);
        } else {
            EXPECT_EQ(found, c.codes);
        }
    }
}

TEST_P(PesquisaGlobal5ReportTest, FailuresInsideOpenGiveNoListAndNoMessage) {
    struct Case {
        const char* name;
        QString sql;
        bool multi;
    };
    // The second statement returns SEL and eleven data columns, twelve in all.
    const Case cases[] = {
        // "ATIVO" inside INATIVO switches the filter on for a column that does not exist.
        {"ATIVO mentioned",
         QStringLiteral("select codigo, descricao, 1 - ativo INATIVO from lookup_item"), false},
        {"more columns than the grid",
         QStringLiteral("select 0 SEL, codigo c1, codigo c2, codigo c3, codigo c4, codigo c5, "
                        "codigo c6, codigo c7, codigo c8, codigo c9, codigo c10, codigo c11 from "
                        "lookup_item"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so a text recorded in one cannot show up in the next.
        MessageBoxes boxes;
        dialog.parametrosPesquisa.Sql = c.sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = c.multi;
        const WhenShown cancel(&dialog, [&] { dialog.B_Cancela->click(); });
        EXPECT_FALSE(dialog.Open());
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
        EXPECT_FALSE(dialog.Query->isActive());
    }
}

TEST_P(PesquisaGlobal5ReportTest, InactiveRowsAreRedAndTheSelectedRowDarkBlue) {
    multiSelect(itemsToTick);
    QList<QVariant> colours;
    QColor selectedBackground;
    const WhenShown driver(&dialog, [&] {
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton); // both situations
        QTableView& view = *dialog.cxGrid1DBTableView1;
        // With both situations on, the rows are 1, 2, 3, 4 and 6. Codes 3 and 4 are inactive, so
        // rows 2 and 3 have to be red.
        for (int r = 0; r < dialog.DataSource1->rowCount(); ++r)
            colours.append(dialog.DataSource1->index(r, 2).data(Qt::ForegroundRole));
        // Row 1 is selected because its cell is sampled below. The ticks on rows 0 and 3 serve the
        // screenshot and are not checked.
        view.selectRow(1);
        dialog.DataSource1->setChecked(0, true);
        dialog.DataSource1->setChecked(3, true);
        saveScreenshot(dialog, "multi-select");
        const QImage shot = view.viewport()->grab().toImage();
        const QRect cell = view.visualRect(dialog.DataSource1->index(1, 2));
        // Sampled two pixels in from the right edge, at mid-height, to hit the cell's background
        // and neither its border nor its text.
        selectedBackground = shot.pixelColor(cell.right() - 2, cell.center().y());
        dialog.B_Cancela->click();
    });
    dialog.Open();
    // Fatal on purpose: the loop below indexes colours up to 4.
    ASSERT_EQ(colours.size(), 5);
    const QColor expected[] = {Qt::black, Qt::black, Qt::red, Qt::red, Qt::black};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(colours[r].value<QColor>(), expected[r]) << "row " << r;
    EXPECT_EQ(selectedBackground, QColor(10, 36, 106));
}

// ValuesIn copies the values, so the temporary vector may go. No name generator is given, so the
// cases are numbered from 0.
INSTANTIATE_TEST_SUITE_P(Backends, PesquisaGlobal5ReportTest,
                         ::testing::ValuesIn(lookupBackends()));

} // namespace
