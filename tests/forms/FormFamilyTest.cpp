#include "FormTestSupport.h"
#include "TempDir.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/Query.h"
#include "forms/C_Consult_Form5.h"
#include "forms/C_Form5.h"
#include "forms/C_Print_Form5.h"
#include "forms/FormLifecycle.h"
#include "ui/QueryTableModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>
#include <stdexcept>

using kavro::test::showActive;

namespace {

// A window of one of the base classes with the controls the keyboard rules tell apart: two
// line edits, a memo, a grid, and a default button that Enter must never reach.
template <class Base> class KeyboardProbe : public Base {
public:
    KeyboardProbe() {
        first = new QLineEdit(this);
        first->setObjectName(QStringLiteral("first"));
        first->setGeometry(10, 45, 100, 21);
        second = new QLineEdit(this);
        second->setObjectName(QStringLiteral("second"));
        second->setGeometry(10, 70, 100, 21);
        memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("memo"));
        memo->setGeometry(120, 45, 100, 50);
        grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("grid"));
        grid->setGeometry(230, 45, 160, 100);
        grid->setModel(new QStandardItemModel(2, 3, grid));
        okButton = new QPushButton(QStringLiteral("OK"), this);
        okButton->setGeometry(10, 150, 75, 25);
        okButton->setDefault(true);
        QObject::connect(okButton, &QPushButton::clicked,
                         [this] { log << QStringLiteral("default button"); });
    }

    void B_SairClick(QObject* Sender) override {
        log << QStringLiteral("B_SairClick:") + Sender->objectName();
        Base::B_SairClick(Sender);
    }

    QStringList log;
    QLineEdit* first;
    QLineEdit* second;
    QPlainTextEdit* memo;
    QTableView* grid;
    QPushButton* okButton;
};

template <class Base> class KeyboardRules : public ::testing::Test {
protected:
    void SetUp() override {
        form = forms::createForm<KeyboardProbe<Base>>();
        ASSERT_TRUE(showActive(*form));
    }

    void press(QWidget* control, Qt::Key key) {
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
        QTest::keyClick(control, key);
    }

    forms::FormPtr<KeyboardProbe<Base>> form;
};

using BaseWindows = ::testing::Types<TF_Single_Form5, TF_Consult_Form5, TF_Print_Form5>;
TYPED_TEST_SUITE(KeyboardRules, BaseWindows);

TYPED_TEST(KeyboardRules, EnterInAFieldMovesToTheNextControl) {
    auto& f = *this->form;
    f.first->setText(QStringLiteral("abc"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        this->press(f.first, key);
        EXPECT_EQ(QApplication::focusWidget(), f.second);
    }
    this->press(f.second, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.memo);
    EXPECT_EQ(f.first->text(), QStringLiteral("abc"));
    EXPECT_TRUE(f.log.isEmpty()) << f.log.join(QLatin1Char(',')).toStdString();
}

TYPED_TEST(KeyboardRules, OtherKeysReachTheField) {
    auto& f = *this->form;
    f.first->setFocus();
    QTest::keyClicks(f.first, QStringLiteral("R$ 1,5"));
    EXPECT_EQ(f.first->text(), QStringLiteral("R$ 1,5"));
    EXPECT_EQ(QApplication::focusWidget(), f.first);
}

TYPED_TEST(KeyboardRules, EnterInAGridAdvancesTheColumnAndWraps) {
    auto& f = *this->form;
    QAbstractItemModel* model = f.grid->model();
    f.grid->setCurrentIndex(model->index(1, 0));
    for (const int expected : {1, 2, 0, 1}) {
        this->press(f.grid, Qt::Key_Return);
        EXPECT_EQ(f.grid->currentIndex(), model->index(1, expected));
    }
    EXPECT_EQ(QApplication::focusWidget(), f.grid);
    EXPECT_TRUE(f.log.isEmpty()) << f.log.join(QLatin1Char(',')).toStdString();
}

TYPED_TEST(KeyboardRules, EnterInAGridWithoutRowsMovesToTheNextControl) {
    auto& f = *this->form;
    QWidget::setTabOrder(f.grid, f.first);
    const struct {
        const char* name;
        QAbstractItemModel* model;
    } cases[] = {
        {"no rows", new QStandardItemModel(0, 3, f.grid)},
        {"no columns", new QStandardItemModel(2, 0, f.grid)},
        {"no model", nullptr},
    };
    for (const auto& c : cases) {
        f.grid->setModel(c.model);
        this->press(f.grid, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.first) << c.name;
    }
    EXPECT_TRUE(f.log.isEmpty()) << f.log.join(QLatin1Char(',')).toStdString();
}

TYPED_TEST(KeyboardRules, EnterInAMemoBreaksTheLine) {
    auto& f = *this->form;
    f.memo->setFocus();
    QTest::keyClicks(f.memo, QStringLiteral("linha 1"));
    QTest::keyClick(f.memo, Qt::Key_Return);
    QTest::keyClicks(f.memo, QStringLiteral("linha 2"));
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(QApplication::focusWidget(), f.memo);
}

TYPED_TEST(KeyboardRules, EscClosesThroughTheCloseButton) {
    auto& f = *this->form;
    f.hide();
    QTimer::singleShot(0, &f, [&f] {
        if (QTest::qWaitForWindowActive(&f))
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f,
                            Qt::Key_Escape);
    });
    QTimer::singleShot(3000, &f, [&f] { f.done(99); }); // never hang on a failure
    EXPECT_EQ(f.exec(), QDialog::Rejected);
    EXPECT_EQ(f.log, QStringList{QStringLiteral("B_SairClick:B_Sair")});
    EXPECT_FALSE(f.isVisible());
}

TYPED_TEST(KeyboardRules, EscRunsWhateverIsBoundToTheCloseButton) {
    auto& f = *this->form;
    f.B_Sair->setOnClick([&f](QObject* Sender) { f.log << "rebound:" + Sender->objectName(); });
    f.first->setFocus();
    QTest::keyClick(f.first, Qt::Key_Escape);
    EXPECT_EQ(f.log, QStringList{QStringLiteral("rebound:B_Sair")});
    EXPECT_TRUE(f.isVisible());
}

TYPED_TEST(KeyboardRules, EscSentBeforeTheWindowIsActiveStillCloses) {
    auto& f = *this->form;
    QWidget other;
    other.resize(100, 50);
    ASSERT_TRUE(showActive(other)); // the window's shortcuts are not live now
    QTest::keyClick(f.first, Qt::Key_Escape);
    EXPECT_EQ(f.log, QStringList{QStringLiteral("B_SairClick:B_Sair")});
    EXPECT_FALSE(f.isVisible());
}

// A descendant's key handler sees each character first and may change or refuse it.
class KeyMappingProbe : public TF_Single_Form5 {
public:
    KeyMappingProbe() {
        field = new QLineEdit(this);
        field->setGeometry(10, 45, 100, 21);
    }
    void FormKeyPress(QObject* Sender, QChar& Key) override {
        TF_Single_Form5::FormKeyPress(Sender, Key);
        if (Key == QLatin1Char('.'))
            Key = QLatin1Char(',');
        else if (Key == QLatin1Char('x'))
            Key = QChar();
        else if (Key == QLatin1Char('!'))
            throw std::runtime_error("tecla recusada");
    }
    QLineEdit* field;
};

TEST(KeyPreview, TheWindowChangesOrRefusesTypedCharacters) {
    kavro::test::ExceptionLog errors;
    auto form = forms::createForm<KeyMappingProbe>();
    ASSERT_TRUE(showActive(*form));
    form->field->setFocus();
    QTest::keyClicks(form->field, QStringLiteral("1.5x!0"));
    EXPECT_EQ(form->field->text(), QStringLiteral("1,50"));
    EXPECT_EQ(errors.messages, QStringList{"tecla recusada"});
}

// The platform's forms run OnCreate after the whole window is built and OnDestroy before it is
// torn down; a derived window's handlers must be the ones that run.
class LifecycleProbe : public TF_Single_Form5 {
public:
    explicit LifecycleProbe(QStringList& log)
        : log_(log) {}
    void FormCreate(QObject* Sender) override {
        TF_Single_Form5::FormCreate(Sender);
        log_ << QStringLiteral("create");
    }
    void FormShow(QObject* Sender) override {
        TF_Single_Form5::FormShow(Sender);
        log_ << QStringLiteral("show");
    }
    void FormDestroy(QObject* Sender) override {
        TF_Single_Form5::FormDestroy(Sender);
        log_ << QStringLiteral("destroy");
    }

private:
    QStringList& log_;
};

TEST(FormLifecycle, DerivedHandlersRunForCreationShowingAndRelease) {
    QStringList log;
    auto form = forms::createForm<LifecycleProbe>(log);
    EXPECT_EQ(log, QStringList{"create"});
    form->show();
    form->hide();
    form->show();
    EXPECT_EQ(log, (QStringList{"create", "show", "show"}));
    form.reset();
    EXPECT_EQ(log, (QStringList{"create", "show", "show", "destroy"}));
}

TEST(FormLifecycle, DeleteLaterRunsTheDestructionEvent) {
    QStringList log;
    forms::createForm<LifecycleProbe>(log).release()->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(log, (QStringList{"create", "destroy"}));
}

TEST(FormLifecycle, AWindowMadeDirectlyIsCreatedOnFirstShowing) {
    QStringList log;
    LifecycleProbe form(log);
    EXPECT_TRUE(log.isEmpty());
    form.show();
    EXPECT_EQ(log, (QStringList{"create", "show"}));
}

TEST(FormLayout, ToolStripsFollowTheirLayouts) {
    auto consult = forms::createForm<TF_Consult_Form5>();
    consult->show();
    EXPECT_EQ(consult->windowTitle(), QStringLiteral("F_Consult_Form5"));
    EXPECT_EQ(consult->Panel_ToolBar->geometry(), QRect(0, 0, consult->width(), 37));
    EXPECT_EQ(consult->ToolBar1->geometry(), QRect(0, 5, consult->width(), 30));
    EXPECT_EQ(consult->Bevel_Panel->geometry(), QRect(0, 34, consult->width(), 3));
    const struct {
        QWidget* control;
        int left;
        int width;
    } controls[] = {{consult->B_Sair, 1, 65},
                    {consult->ToolButton1, 66, 8},
                    {consult->B_Localiza, 74, 65},
                    {consult->b_detalhe, 139, 65},
                    {consult->b_imprime, 204, 65}};
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->x(), c.left) << c.control->objectName().toStdString();
        EXPECT_EQ(c.control->width(), c.width) << c.control->objectName().toStdString();
    }
    EXPECT_FALSE(consult->b_grafico->isVisible());
    EXPECT_EQ(consult->B_Sair->toolTip(), QStringLiteral("Fechar a janela"));

    auto single = forms::createForm<TF_Single_Form5>();
    EXPECT_EQ(single->B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(single->size(), QSize(398, 210));
    EXPECT_EQ(single->windowTitle(), QStringLiteral("<Inserir um Título>"));

    auto print = forms::createForm<TF_Print_Form5>();
    print->show();
    EXPECT_EQ(print->size(), QSize(481, 199));
    EXPECT_EQ(print->minimumSize(), print->maximumSize()); // single border: not resizable
    // Hidden buttons take no room on the tool bar.
    EXPECT_EQ(print->B_Visualiza->x(), 0);
    EXPECT_EQ(print->B_Imprime->x(), 65);
    EXPECT_EQ(print->B_Sair->x(), 130);
    print->B_Exportar->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(print->B_Exportar->x(), 130);
    EXPECT_EQ(print->B_Sair->x(), 195);
}

// A consultation window with a grid over an accounts query on a scratch database.
class ConsultProbe : public TF_Consult_Form5 {
public:
    ConsultProbe() {
        query = new dbe::Query(QStringLiteral("Q_Consulta"), this);
        query->setSql(
            QStringList{QStringLiteral("select codigo \"Código\", nome \"Nome\", saldo from conta"),
                        QStringLiteral("where codigo >= :minimo"),
                        QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY 1")});
        grid = new QTableView(this);
        grid->setGeometry(0, 40, 390, 160);
        model = new ui::QueryTableModel(query, this);
        model->attachTo(grid);
        attachTitleClick(grid);
    }

    void open() {
        query->open();
        model->refresh();
    }

    QStringList column(int c) const {
        QStringList values;
        for (int r = 0; r < model->rowCount(); ++r)
            values << model->data(model->index(r, c)).toString();
        return values;
    }

    void clickTitle(int section) {
        QHeaderView* header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    dbe::Query* query;
    QTableView* grid;
    ui::QueryTableModel* model;
};

class TitleClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        database.setDatabaseName(QStringLiteral("Q_Consulta"));
        database.setDriverName(QStringLiteral("SQLITE"));
        database.setParams(dbe::ParamList(
            {QStringLiteral("DATABASE=") + dir.filePath(QStringLiteral("consulta.db")),
             QStringLiteral("CREATE=TRUE")}));
        for (const char* sql : {"create table conta (codigo integer, nome text, saldo numeric)",
                                "insert into conta values (1, 'Caixa', 50.5), (2, 'Banco', -10), "
                                "(3, 'Aplicação', 200)"}) {
            dbe::Query run(QStringLiteral("Q_Consulta"));
            run.setSql(QString::fromUtf8(sql));
            run.execSql();
        }
        form = forms::createForm<ConsultProbe>();
        form->query->paramByName(QStringLiteral("minimo")).setInteger(1);
        form->open();
        ASSERT_TRUE(showActive(*form));
    }

    kavro::test::TempDir dir;
    dbe::Database database;
    forms::FormPtr<ConsultProbe> form;
};

TEST_F(TitleClickTest, ClickingATitleSortsByThatColumn) {
    ASSERT_EQ(form->column(1), (QStringList{"Caixa", "Banco", "Aplicação"}));
    form->clickTitle(1);
    EXPECT_EQ(form->column(1), (QStringList{"Aplicação", "Banco", "Caixa"}));
    EXPECT_EQ(form->query->sql().mid(2),
              (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"Nome\""}));

    form->clickTitle(2);
    EXPECT_EQ(form->column(0), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(form->query->sql().count(QStringLiteral("/* Clausula ORDER BY */")), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TitleClickTest, ParametersSurviveTheNewStatement) {
    form->query->paramByName(QStringLiteral("minimo")).setInteger(2);
    form->open();
    form->clickTitle(1);
    EXPECT_EQ(form->column(1), (QStringList{"Aplicação", "Banco"}));
}

TEST_F(TitleClickTest, AFailureToOpenIsReportedAndTheCursorRestored) {
    kavro::test::ExceptionLog errors;
    database.close();
    database.setParams(dbe::ParamList(
        {QStringLiteral("DATABASE=") + dir.filePath(QStringLiteral("missing/consulta.db"))}));
    form->clickTitle(1);
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form->query->sql().last(), QStringLiteral("ORDER BY \"Nome\""));
    EXPECT_FALSE(form->query->isActive());
    EXPECT_EQ(form->model->rowCount(), 0); // no stale rows left in the grid
}

TEST_F(TitleClickTest, TheQueryFollowsTheGridsCurrentRow) {
    form->grid->setCurrentIndex(form->model->index(2, 0));
    EXPECT_EQ(form->query->fieldByName(QStringLiteral("Nome")).asString(),
              QStringLiteral("Aplicação"));
}

} // namespace
