// Every window of the module in Spanish and in English: a walk over the texts a user reads
// (captions, labels, buttons, tool tips, menus, list items, column titles, message boxes) that
// fails on any Portuguese left. Deliberate exceptions, left Portuguese on purpose: data (grid
// cells, the companies' names, the caller's column titles of a lookup), the printed report (its
// pages, the outline that names its blocks, the figure a drill-down quotes from it).
#include "CashFlowFixture.h"
#include "TempDir.h"
#include "app/Application.h"
#include "forms/FormLifecycle.h"
#include "forms/U_Erro.h"
#include "forms/U_RelatorioExportar.h"
#include "forms/preview/FindBar.h"
#include "forms/preview/PreviewTools.h"
#include "forms/preview/SidePanel.h"
#include "forms/preview/U_Preview.h"
#include "l10n/LanguageDispatcher.h"
#include "l10n/ModuleCatalogue.h"
#include "l10n/QtTranslations.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup/PredicateLookupDialog.h"
#include "report/PageModel.h"
#include "reports/U_DetalheFluxoCaixa.h"
#include "reports/U_RFluxoCaixaDiarioRealizado.h"
#include "reportview/Viewer.h"
#include "translations/ModuleTexts.h"
#include "ui/DateEdit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;

struct Language {
    int number; // as the host's LANGUAGE parameter numbers it
    const char* name;
    // Words that mark a text as not yet in this language.
    QStringList foreignWords;
    // Letters no text of this language has.
    QString foreignLetters;
};

// Test names and failures show the language's name, not the struct's bytes.
void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

// Portuguese words that Spanish does not share (Spanish keeps "Imprime", "Página", "Período"...).
const QStringList portugueseOnly{
    "Fechar",           "Sair",        "Salvar",     "Pesquisa",     "Pesquisar", "Arquivo",
    "Relatório",        "Planilha",    "Nenhum",     "Nenhuma",      "Próxima",   "Exibição",
    "Estrutura",        "Opções",      "Impressão",  "Espécie",      "Data",      "Caminho",
    "Detalhe",          "Lançamento",  "Visualiza",  "Visualização", "Ativos",    "Inativos",
    "Selecionar",       "Inverter",    "Seleção",    "Conteúdo",     "Contendo",  "Maiúsculas",
    "Idêntico",         "Cancela",     "Mensagem",   "informações",  "Paginação", "Primeira",
    "Diminuir",         "Duas",        "Ocorrência", "ocorrência",   "Exibir",    "Imprimir o",
    "Inserir",          "Arquivo",     "Calendário", "descrição",    "não",       "ou",
    "Modo de Pesquisa", "Localiza um",
};
// Words English does not have but Spanish and Portuguese share.
const QStringList iberianShared{
    "Página",   "Páginas",    "Anterior",   "Última", "Aumentar", "Miniaturas", "Consulta",
    "Formato",  "Período",    "Empresa",    "Valor",  "Exportar", "Localizar",  "Imprime",
    "Iniciado", "Finalizado", "Minúsculas", "Todas",  "Todos",    "Registro",   "Copiar",
    "Fecha",    "Buscar",     "Salir",      "Ver",    "Cerrar",   "Informe",    "Detalle",
    "Cuenta",   "Tipo",       "Vista",      "Ruta",   "Desmarcar"};

const Language spanish{2, "Spanish", portugueseOnly, QStringLiteral("ãõçâêôà")};
const Language english{3, "English", portugueseOnly + iberianShared,
                       QStringLiteral("ãõçâêôàáéíóúñ¿¡")};

// One text a user reads, and where.
struct Seen {
    QString where;
    QString text;
};

QString withoutMnemonic(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("&(?=\\w)")));
}

// What a window shows: every visible widget's texts, its actions' and menus' items and tips.
class TextWalk {
public:
    // Widgets whose items are data (a combo box of database rows) are skipped item by item.
    std::function<bool(const QWidget*)> dataItems = [](const QWidget*) { return false; };

    void walk(QWidget* window, const QString& windowName) {
        const QString title = window->windowTitle();
        add(windowName + QStringLiteral(" title"), title);
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* w : widgets) {
            if (w != window && !w->isVisibleTo(window) && !qobject_cast<QMenu*>(w))
                continue;
            const QString where =
                windowName + QLatin1Char('/') +
                (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                           : w->objectName());
            add(where + QStringLiteral(" tip"), w->toolTip());
            if (auto* label = qobject_cast<QLabel*>(w))
                add(where, label->text());
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                add(where, button->text());
            if (auto* group = qobject_cast<QGroupBox*>(w))
                add(where, group->title());
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                add(where + QStringLiteral(" placeholder"), edit->placeholderText());
            if (auto* combo = qobject_cast<QComboBox*>(w); combo && !dataItems(combo)) {
                for (int i = 0; i < combo->count(); ++i)
                    add(where, combo->itemText(i));
            }
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    add(where + QStringLiteral(" tab"), tabs->tabText(i));
            }
            if (auto* list = qobject_cast<QListWidget*>(w)) {
                for (int i = 0; i < list->count(); ++i)
                    add(where, list->item(i)->text());
            }
            for (QAction* action : w->actions()) {
                add(where + QStringLiteral(" action"), action->text());
                add(where + QStringLiteral(" action tip"), action->toolTip());
                // The shortcut as a menu writes it ("Ctrl+P", not "Control+P").
                add(where + QStringLiteral(" shortcut"),
                    action->shortcut().toString(QKeySequence::NativeText));
            }
        }
    }

    // The column titles of a grid the module names itself.
    void walkTitles(const QTableView& grid, const QString& where) {
        const QAbstractItemModel* model = grid.model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!grid.isColumnHidden(c))
                add(where, model->headerData(c, Qt::Horizontal).toString());
        }
    }

    void add(const QString& where, const QString& text) {
        if (!text.trimmed().isEmpty())
            seen_.push_back({where, withoutMnemonic(text)});
    }

    // The texts that still read as another language than `language`.
    QStringList foreign(const Language& language) const {
        QStringList found;
        for (const Seen& s : seen_) {
            bool bad = false;
            for (const QChar c : s.text)
                bad = bad || language.foreignLetters.contains(c);
            for (const QString& word : language.foreignWords) {
                const QRegularExpression whole(QStringLiteral("(^|\\W)") +
                                               QRegularExpression::escape(word) +
                                               QStringLiteral("($|\\W)"));
                bad = bad || whole.match(s.text).hasMatch();
            }
            if (bad)
                found << s.where + QStringLiteral(": \"") + s.text + QLatin1Char('"');
        }
        return found;
    }

    qsizetype count() const { return qsizetype(seen_.size()); }

private:
    std::vector<Seen> seen_;
};

// Answers the modal windows that open while it lives: message boxes are walked and confirmed;
// any other modal window goes to `onModal`, which walks it and closes it.
class ModalWalker {
public:
    explicit ModalWalker(TextWalk& walk)
        : walk_(walk) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || handled_.contains(modal))
                return;
            handled_ << modal;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                walk_.walk(box, QStringLiteral("message box"));
                ++messageBoxes;
                box->buttons().first()->click();
                return;
            }
            if (onModal)
                onModal(modal);
        });
        timer_.start();
    }
    std::function<void(QWidget*)> onModal;
    int messageBoxes = 0;

private:
    TextWalk& walk_;
    QTimer timer_;
    QList<QPointer<QWidget>> handled_;
};

// With KAVRO_SHOTS_DIR set (a run under a real X display), keeps a picture of the window as the
// display shows it, named after the language.
void shoot(QWidget& window, const QString& name, const Language& language) {
    const QString folder = qEnvironmentVariable("KAVRO_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    QTest::qWait(200); // let the display draw it
    QScreen* screen = window.screen();
    const QPixmap picture = screen && QGuiApplication::platformName() == QLatin1String("xcb")
                                ? screen->grabWindow(window.winId())
                                : window.grab();
    picture.save(QStringLiteral("%1/%2-%3.png")
                     .arg(folder, name, QString::fromLatin1(language.name).toLower()));
}

class LanguageWalkTest : public ::testing::TestWithParam<Language> {
protected:
    static void SetUpTestSuite() { database_ = new CashFlowDatabase(TestDriver::Sqlite); }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }

    void SetUp() override {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        database_->bindLibraryAlias();
        // The start-up windows exist before the host chooses the language, as in the library.
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
        lookup_ = std::make_unique<TF_PesquisaGlobal>();
        lookup2_ = std::make_unique<TF_PesquisaGlobal2>();
        lookupReport_ = std::make_unique<TF_PesquisaGlobal5Report>();
        error_ = std::make_unique<TF_Erro>();

        dispatcher_ = std::make_unique<l10n::LanguageDispatcher>(QStringList{
            QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});
        dispatcher_->setObjectName(QStringLiteral("siLangDispatcher_Main"));
        qtTexts_ = std::make_unique<l10n::QtTranslations>();
        qtTexts_->setDispatcher(dispatcher_.get());
        moduleTexts_ = std::make_unique<l10n::ModuleCatalogue>(
            translations::moduleCatalogueBaseName(), translations::moduleCatalogueFolder());
        moduleTexts_->setDispatcher(dispatcher_.get());
        ASSERT_TRUE(dispatcher_->setActiveLanguage(GetParam().number));
        ASSERT_FALSE(moduleTexts_->installedFile().isEmpty());

        window_ = forms::createForm<TF_RFluxoCaixaDiarioRealizado>();
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    void TearDown() override {
        window_.reset();
        // Back to the source texts before the next test's start-up windows are made.
        dispatcher_->setActiveLanguage(1);
        moduleTexts_.reset();
        qtTexts_.reset();
        dispatcher_.reset();
        error_.reset();
        lookupReport_.reset();
        lookup2_.reset();
        lookup_.reset();
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        database_->releaseLibraryAlias();
    }

    void expectNoForeignText(const TextWalk& walk) const {
        ASSERT_GT(walk.count(), 0);
        const QStringList left = walk.foreign(GetParam());
        EXPECT_TRUE(left.isEmpty()) << GetParam().name << ":\n"
                                    << left.join(QLatin1Char('\n')).toStdString();
    }

    TF_RFluxoCaixaDiarioRealizado& w() { return *window_; }

    static CashFlowDatabase* database_;
    kavro::test::TempDir settings_;
    std::unique_ptr<TF_PesquisaGlobal> lookup_;
    std::unique_ptr<TF_PesquisaGlobal2> lookup2_;
    std::unique_ptr<TF_PesquisaGlobal5Report> lookupReport_;
    std::unique_ptr<TF_Erro> error_;
    std::unique_ptr<l10n::LanguageDispatcher> dispatcher_;
    std::unique_ptr<l10n::QtTranslations> qtTexts_;
    std::unique_ptr<l10n::ModuleCatalogue> moduleTexts_;
    forms::FormPtr<TF_RFluxoCaixaDiarioRealizado> window_;
};

CashFlowDatabase* LanguageWalkTest::database_ = nullptr;

// The parameter window, its messages, the company lookup it opens and the windows made at
// start-up, which take the language chosen after them.
TEST_P(LanguageWalkTest, ParameterWindowLookupsAndErrorWindow) {
    TextWalk walk;
    // Data: the local-company list holds the companies' names.
    walk.dataItems = [this](const QWidget* w) { return w == window_->DBLookupComboBox2; };
    walk.walk(&w(), QStringLiteral("parameters"));
    shoot(w(), QStringLiteral("parameters"), GetParam());
    walk.add(QStringLiteral("parameters/DBLookupComboBox2 all"),
             w().DBLookupComboBox2->itemText(0));

    ModalWalker modals(walk);
    bool lookupSeen = false;
    modals.onModal = [&](QWidget* modal) {
        auto* lookup = qobject_cast<TF_PesquisaGlobal5*>(modal);
        ASSERT_NE(lookup, nullptr) << modal->metaObject()->className();
        walk.walk(lookup, QStringLiteral("company lookup"));
        walk.walkTitles(*lookup->DBGrid1, QStringLiteral("company lookup/columns"));
        // A search with no match says so in the chosen language.
        lookup->Word_Search->setText(QStringLiteral("xyz-nada"));
        lookup->B_Localiza->click();
        walk.walk(lookup, QStringLiteral("company lookup, no match"));
        shoot(*lookup, QStringLiteral("lookup-no-match"), GetParam());
        lookupSeen = true;
        lookup->B_Cancela->click();
    };
    QTest::mouseClick(w().btnEmpresa, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lookupSeen; }));

    // A final date before the initial one is refused with a message box.
    w().AdrockDateTimeEdit1->setDate(QDate(2026, 3, 16));
    w().AdrockDateTimeEdit3->setDate(QDate(2026, 3, 1));
    QTest::mouseClick(w().B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.messageBoxes > 0; }));

    walk.walk(lookup_.get(), QStringLiteral("lookup"));
    walk.walk(lookup2_.get(), QStringLiteral("lookup 2"));
    walk.walk(lookupReport_.get(), QStringLiteral("multi-select lookup"));
    walk.walk(error_.get(), QStringLiteral("error window"));
    expectNoForeignText(walk);
}

// The preview with its tool bar, popup menu, find bar and side panel; the export dialog it opens
// and its message; the drill-down window of a figure.
TEST_P(LanguageWalkTest, PreviewExportAndDrillDown) {
    w().AdrockDateTimeEdit1->setDate(QDate(2026, 3, 1));
    w().AdrockDateTimeEdit3->setDate(QDate(2026, 3, 16));
    w().AdrockDateTimeEdit2->setDate(QDate(2026, 3, 31));

    TextWalk walk;
    ModalWalker modals(walk);
    bool previewWalked = false;
    bool exportWalked = false;
    bool drillDownWalked = false;
    modals.onModal = [&](QWidget* modal) {
        if (auto* exporter = qobject_cast<TF_RelatorioExportar*>(modal)) {
            walk.walk(exporter, QStringLiteral("export"));
            // Saving without a path is refused with a message, from the dialog's own loop: the
            // walker's timer does not fire again while this handler runs.
            QTimer::singleShot(0, exporter, [&, exporter] {
                exporter->caminho->clear();
                exporter->B_Localiza->click();
                exportWalked = true;
                exporter->B_Sair->click();
            });
            return;
        }
        auto* preview = qobject_cast<TF_Preview*>(modal);
        ASSERT_NE(preview, nullptr) << modal->metaObject()->className();
        auto* poll = new QTimer(preview);
        QObject::connect(poll, &QTimer::timeout, preview, [&, preview, poll] {
            if (preview->ppViewer1->pageCount() == 0 || preview->ppViewer1->isGenerating())
                return;
            poll->stop();
            preview::PreviewTools& tools = *preview->tools();
            tools.B_Localizar->click();
            tools.B_Painel->click();
            QTest::qWait(50);
            walk.walk(preview, QStringLiteral("preview"));
            // The outline with its entries unfolded, as the user opens it.
            preview::SidePanel& panel = *tools.sidePanel();
            panel.setCurrentWidget(panel.outline());
            panel.outline()->expandAll();
            preview->resize(1200, 800);
            shoot(*preview, QStringLiteral("preview-outline"), GetParam());
            walk.walk(preview->PopupMenu1, QStringLiteral("preview menu"));

            // The drill-down of the closing line's figure for the period, over the preview (the
            // window prints no day columns).
            const auto found =
                preview->ppViewer1->pages()->findItems(QStringLiteral("SaldoFinalDataTotal"));
            if (!found.empty()) {
                const report::PageItem& figure = *found.front().second;
                Q_EMIT preview->ppViewer1->sourceActivated(figure.source, figure.text);
            }
            const auto details = preview->findChildren<TF_DetalheFluxoCaixa*>();
            if (!details.isEmpty()) {
                TF_DetalheFluxoCaixa& detail = *details.front();
                detail.findBar->show();
                // The title quotes the printed report's name of the figure after the prefix.
                const QString caption = detail.windowTitle();
                detail.setWindowTitle(caption.left(caption.indexOf(QLatin1Char(':'))));
                walk.walk(&detail, QStringLiteral("drill-down"));
                walk.walkTitles(*detail.DBGrid1, QStringLiteral("drill-down/columns"));
                detail.close();
                drillDownWalked = true;
            }
            tools.Exportar1->trigger();
            previewWalked = true;
            preview->B_Sair->click();
        });
        poll->start(10);
    };
    QTest::mouseClick(w().B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return previewWalked && !w().reportActionRunning(); }, 30000));
    EXPECT_TRUE(exportWalked);
    EXPECT_TRUE(drillDownWalked);
    EXPECT_GE(modals.messageBoxes, 1); // the export's "no path" message
    expectNoForeignText(walk);
}

// The print dialog, Qt's own with the report's archive choice.
TEST_P(LanguageWalkTest, PrintDialog) {
    w().AdrockDateTimeEdit1->setDate(QDate(2026, 3, 1));
    w().AdrockDateTimeEdit3->setDate(QDate(2026, 3, 16));
    TextWalk walk;
    ModalWalker modals(walk);
    bool walked = false;
    modals.onModal = [&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            walk.walk(dialog, QStringLiteral("print dialog"));
            walked = true;
            dialog->reject();
        }
    };
    QTest::mouseClick(w().B_Imprime, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return walked && !w().reportActionRunning(); }, 30000));
    expectNoForeignText(walk);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWalkTest, ::testing::Values(spanish, english),
                         [](const ::testing::TestParamInfo<Language>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
