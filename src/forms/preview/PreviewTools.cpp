/*
 * Adds a second set of controls to a preview window that already has its viewer, tool bar and
 * popup menu, and wires them to the viewer. Buttons and menu items lead to the same viewer calls
 * or methods here, and the methods that switch something on or off set the check marks of both. In
 * the other direction, the viewer's signals update the zoom list, the back and forward controls
 * and the side panel. Signal blockers keep these updates from coming back as new commands.
 */
#include "forms/preview/PreviewTools.h"

#include "app/Application.h"
#include "data/QueryPipeline.h"
#include "forms/ExportMessages.h"
#include "forms/FormLifecycle.h"
#include "forms/NumEdit.h"
#include "forms/U_RelatorioExportar.h"
#include "forms/preview/ArchivePreview.h"
#include "forms/preview/FindBar.h"
#include "forms/preview/PreviewGlyphs.h"
#include "forms/preview/SidePanel.h"
#include "forms/preview/ToolBarParts.h"
#include "forms/preview/U_Preview.h"
#include "report/Report.h"
#include "reportview/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace preview {

namespace {

// Right of the view group, over the room the paging panel leaves empty, so that the buttons
// still show in a window of 800 pixels.
constexpr int kFirstToolLeft = 138 + 299 + 88 + 3;

// Only the left edge varies between these buttons. At 25 wide, lefts of 4, 31 and 58 leave 2
// pixels between neighbours. Without a focus policy a click leaves the keyboard focus where it
// was, for instance in the find bar.
QToolButton* smallButton(QWidget* parent, const QString& name, const QString& hint,
                         const QIcon& glyph, int left) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(glyph);
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, 20, 25, 25);
    return button;
}

} // namespace

// The window is the QObject parent and deletes this object. The tool bar has to come before the
// menu, because buildMenu() ends by enabling or disabling buttons as well as menu items.
PreviewTools::PreviewTools(TF_Preview& window)
    : QObject(&window)
    , window_(window) {
    setObjectName(QStringLiteral("PreviewTools"));
    buildToolBar();
    buildBody();
    buildMenu();
    connect(window_.ppViewer1, &report::Viewer::zoomStepped, this,
            [this] { zoomListFollowsViewer(); });
}

PreviewTools::~PreviewTools() = default;

void PreviewTools::buildToolBar() {
    // Beside the paging and zoom groups, in the room their panel leaves.
    Panel5 = new QFrame(window_.Panel4);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setGeometry(299, 0, 88, 49);
    Panel5->setFrameShape(QFrame::Panel);
    Panel5->setFrameShadow(QFrame::Sunken);
    auto* title = new QLabel(tr("Exibição"), Panel5);
    title->setObjectName(QStringLiteral("Label5"));
    title->setFont(toolBarFont(11, false));
    paintText(*title, kToolBarNavy);
    title->move(22, 2);
    title->adjustSize();
    B_ZoomMenos = smallButton(Panel5, QStringLiteral("B_ZoomMenos"), tr("Diminuir o zoom (Ctrl+-)"),
                              previewViewGlyph(ViewGlyph::ZoomOut), 4);
    B_ZoomMais = smallButton(Panel5, QStringLiteral("B_ZoomMais"), tr("Aumentar o zoom (Ctrl++)"),
                             previewViewGlyph(ViewGlyph::ZoomIn), 31);
    B_DuasPaginas =
        smallButton(Panel5, QStringLiteral("B_DuasPaginas"), tr("Duas páginas lado a lado"),
                    previewViewGlyph(ViewGlyph::TwoPages), 58);
    // Being checkable makes the button emit toggled, also when code calls setChecked();
    // setTwoPages() blocks its signals for that reason.
    B_DuasPaginas->setCheckable(true);

    QWidget* bar = window_.ToolBar1;
    // The tool buttons stand 65 apart: 528, 593, 658, 723 and 788 from the left.
    B_Exportar = toolBarButton(bar, QStringLiteral("B_Exportar"), tr("&Exportar"),
                               tr("Exportar o relatório em PDF ou planilha (Ctrl+E)"),
                               previewExportGlyph(), kFirstToolLeft);
    B_Localizar = toolBarButton(bar, QStringLiteral("B_Localizar"), tr("&Localizar"),
                                tr("Localizar um texto ou valor (Ctrl+F)"), previewFindGlyph(),
                                kFirstToolLeft + 65);
    B_Painel = toolBarButton(bar, QStringLiteral("B_Painel"), tr("Pai&nel"),
                             tr("Miniaturas das páginas e estrutura do relatório "
                                "(Ctrl+T)"),
                             previewPanelGlyph(), kFirstToolLeft + 130);
    B_Painel->setCheckable(true);
    B_Voltar =
        toolBarButton(bar, QStringLiteral("B_Voltar"), tr("&Voltar"),
                      tr("Voltar para onde estava antes do salto (Alt+Esquerda)"),
                      window_.style()->standardIcon(QStyle::SP_ArrowBack), kFirstToolLeft + 195);
    B_Avancar =
        toolBarButton(bar, QStringLiteral("B_Avancar"), tr("Avança&r"),
                      tr("Refazer o salto desfeito (Alt+Direita)"),
                      window_.style()->standardIcon(QStyle::SP_ArrowForward), kFirstToolLeft + 260);

    // A generic lambda, since the wrapped bodies differ in type and some take the button's new
    // state as a bool. Every slot connected below passes through it with the window as context.
    const auto guarded = [this](auto body) { return app::guarded(&window_, std::move(body)); };
    report::Viewer* viewer = window_.ppViewer1;
    connect(B_ZoomMenos, &QToolButton::clicked, this, guarded([viewer] { viewer->zoomOut(); }));
    connect(B_ZoomMais, &QToolButton::clicked, this, guarded([viewer] { viewer->zoomIn(); }));
    // toggled carries the state to reach, so the slot applies it as given instead of working out
    // the opposite of the present one.
    connect(B_DuasPaginas, &QToolButton::toggled, this,
            guarded([this](bool on) { setTwoPages(on); }));
    connect(B_Exportar, &QToolButton::clicked, this, guarded([this] { exportReport(); }));
    connect(B_Localizar, &QToolButton::clicked, this, guarded([this] { openFindBar(); }));
    connect(B_Painel, &QToolButton::toggled, this,
            guarded([this](bool on) { setSidePanelShown(on); }));
    connect(B_Voltar, &QToolButton::clicked, this, guarded([viewer] { viewer->goBack(); }));
    connect(B_Avancar, &QToolButton::clicked, this, guarded([viewer] { viewer->goForward(); }));
}

void PreviewTools::buildBody() {
    // Relies on the window's layout being a QVBoxLayout that holds the viewer directly, so this
    // has to run after the window has built its own layout. The viewer's index is read before
    // anything is inserted.
    auto* column = qobject_cast<QVBoxLayout*>(window_.layout());
    report::Viewer* viewer = window_.ppViewer1;
    const int at = column->indexOf(viewer);

    // Under the tool bar, above the pages.
    findStatus_ = new QLabel(window_.Panel1);
    findStatus_->setObjectName(QStringLiteral("L_Ocorrencias"));
    findStatus_->setFont(toolBarFont(11, true));
    // A widget takes a single layout, so Panel1 must not have one yet. The stretch pushes the
    // count to the right end, 12 pixels from the edge.
    auto* strip = new QHBoxLayout(window_.Panel1);
    strip->setContentsMargins(0, 0, 12, 0);
    strip->addStretch(1);
    strip->addWidget(findStatus_);
    findBar_ = new FindBar(*viewer, *findStatus_, &window_);
    // Takes over the viewer's index and moves the viewer down by one.
    column->insertWidget(at, findBar_);

    // The side panel left of the pages; the viewer keeps the rest of the client area.
    auto* body = new QWidget(&window_);
    body->setObjectName(QStringLiteral("CorpoVisualizacao"));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidePanel_ = new SidePanel(*viewer, body);
    sidePanel_->hide();
    // The viewer leaves the column before it joins the row, where it becomes a child of the body
    // widget. The stretch of 1 gives it the width that the side panel does not use.
    column->removeWidget(viewer);
    row->addWidget(sidePanel_);
    row->addWidget(viewer, 1);
    // With the viewer first at index 2, the find bar is now at 2 and the body goes in at 3, the
    // place the viewer has just left. Its stretch lets it take the spare height.
    column->insertWidget(column->indexOf(findBar_) + 1, body, 1);

    // The panel catches up with pages whenever the viewer moves (a new page set comes with a
    // move to its first page) and whenever pages arrive from a background generation.
    const auto catchUp = [this] {
        // A hidden panel can be skipped because its show event runs the same refresh and catches
        // up on whatever came in meanwhile.
        if (sidePanel_->isVisible())
            sidePanel_->refresh();
    };
    // The panel is the context object, so these connections end with it. Its constructor has
    // already connected its own follow-up to pageChanged, which therefore runs first; refresh()
    // then repeats that step once new entries exist.
    connect(viewer, &report::Viewer::pageChanged, sidePanel_, catchUp);
    connect(viewer, &report::Viewer::pagesArrived, sidePanel_, catchUp);
}

void PreviewTools::buildMenu() {
    QMenu* menu = window_.PopupMenu1;
    // Builds one menu item. Each goes in directly before N3, so the items appear in the order of
    // the calls below.
    const auto item = [&](const QString& name, const QString& caption,
                          const QList<QKeySequence>& keys) {
        auto* action = new QAction(caption, &window_);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        menu->insertAction(window_.N3, action); // Sair stays the last item
        // Adding the action to the window too keeps its shortcut working across the window while
        // the popup menu is closed.
        window_.addAction(action);
        return action;
    };
    Exportar1 =
        item(QStringLiteral("Exportar1"), tr("Exportar ..."), {QKeySequence(Qt::CTRL | Qt::Key_E)});
    Localizar1 = item(QStringLiteral("Localizar1"), tr("Localizar ..."),
                      {QKeySequence(Qt::CTRL | Qt::Key_F)});
    AbrirArquivo1 = item(QStringLiteral("AbrirArquivo1"), tr("Abrir arquivo de relatório..."),
                         {QKeySequence(Qt::CTRL | Qt::Key_O)});
    Painel1 = item(QStringLiteral("Painel1"), tr("Miniaturas e estrutura"),
                   {QKeySequence(Qt::CTRL | Qt::Key_T)});
    Painel1->setCheckable(true);
    // An empty key list leaves this item without a shortcut.
    DuasPaginas1 = item(QStringLiteral("DuasPaginas1"), tr("Duas páginas"), {});
    DuasPaginas1->setCheckable(true);
    // On many keyboards the plus sign is Shift with the equals key, so Ctrl with the unshifted key
    // counts as zooming in as well.
    ZoomMais1 =
        item(QStringLiteral("ZoomMais1"), tr("Aumentar o zoom"),
             {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomMenos1 = item(QStringLiteral("ZoomMenos1"), tr("Diminuir o zoom"),
                      {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    Voltar1 = item(QStringLiteral("Voltar1"), tr("Voltar"), {QKeySequence(Qt::ALT | Qt::Key_Left)});
    Avancar1 =
        item(QStringLiteral("Avancar1"), tr("Avançar"), {QKeySequence(Qt::ALT | Qt::Key_Right)});

    const auto guarded = [this](auto body) { return app::guarded(&window_, std::move(body)); };
    report::Viewer* viewer = window_.ppViewer1;
    connect(Exportar1, &QAction::triggered, this, guarded([this] { exportReport(); }));
    connect(Localizar1, &QAction::triggered, this, guarded([this] { openFindBar(); }));
    connect(AbrirArquivo1, &QAction::triggered, this,
            guarded([this] { chooseAndOpenReportArchive(&window_); }));
    // The new state comes from the panel and not from the item's check mark, which Qt has already
    // flipped when triggered arrives. setSidePanelShown() then sets the mark to what was really
    // done.
    connect(Painel1, &QAction::triggered, this,
            guarded([this] { setSidePanelShown(!sidePanel_->isVisible()); }));
    // Asks the viewer for the present state for the same reason.
    connect(DuasPaginas1, &QAction::triggered, this,
            guarded([this] { setTwoPages(!window_.ppViewer1->twoPages()); }));
    connect(ZoomMais1, &QAction::triggered, this, guarded([viewer] { viewer->zoomIn(); }));
    connect(ZoomMenos1, &QAction::triggered, this, guarded([viewer] { viewer->zoomOut(); }));
    connect(Voltar1, &QAction::triggered, this, guarded([viewer] { viewer->goBack(); }));
    connect(Avancar1, &QAction::triggered, this, guarded([viewer] { viewer->goForward(); }));
    connect(viewer, &report::Viewer::historyChanged, this, [this] { historyFollowsViewer(); });
    // The signal reports later changes only, so the controls get their first state here. By now
    // the buttons and actions it touches must exist.
    historyFollowsViewer();
}

// Reads both directions afresh from the viewer and keeps no copy, so it can be called at any time
// once the controls are built.
void PreviewTools::historyFollowsViewer() {
    const report::Viewer& viewer = *window_.ppViewer1;
    B_Voltar->setEnabled(viewer.canGoBack());
    Voltar1->setEnabled(viewer.canGoBack());
    B_Avancar->setEnabled(viewer.canGoForward());
    Avancar1->setEnabled(viewer.canGoForward());
}

bool PreviewTools::closeFindBar() {
    if (!findBar_->isVisible())
        return false;
    // Has to be asked before the bar closes, since hiding a widget takes the focus away from it.
    // If the focus was elsewhere, it stays there.
    const bool hadFocus = findBar_->isAncestorOf(QApplication::focusWidget());
    findBar_->closeBar();
    // Back to the page box, which steers the viewer from the keyboard.
    if (hadFocus)
        window_.NumEdit1->setFocus(Qt::OtherFocusReason);
    return true;
}

void PreviewTools::openFindBar() {
    findBar_->openBar();
}

// Common end of the button and the menu item. Showing the panel makes its show event fill it, so
// no refresh is needed here.
void PreviewTools::setSidePanelShown(bool shown) {
    sidePanel_->setVisible(shown);
    // The button's slot listens to toggled, which setChecked() emits, so it must be silenced or it
    // would call this method again. The menu item's slot listens to triggered, which setChecked()
    // does not emit.
    const QSignalBlocker quietButton(B_Painel);
    B_Painel->setChecked(shown);
    Painel1->setChecked(shown);
}

// Switching on replaces a fixed percentage by the whole page and leaves other zoom settings alone.
// Switching off does not bring the percentage back: from 150%, on and then off ends at the whole
// page.
void PreviewTools::setTwoPages(bool on) {
    report::Viewer* viewer = window_.ppViewer1;
    viewer->setTwoPages(on);
    // A fixed percentage made for one page would cut the right one off: two pages start whole.
    if (on && viewer->zoomSetting() == report::ZoomSetting::Percentage) {
        viewer->setZoomSetting(report::ZoomSetting::WholePage);
        // The viewer already has its new setting; the list only has to show it, without its change
        // signal setting the zoom again.
        const QSignalBlocker quietList(window_.AdrockComboBox1);
        // The caption is looked up in TF_Preview's translation context, not this class's, to match
        // the text in the window's list. If it is not found, the index is -1 and the list shows no
        // choice.
        window_.AdrockComboBox1->setCurrentIndex(
            window_.AdrockComboBox1->findText(TF_Preview::tr("Página Inteira")));
    }
    const QSignalBlocker quietButton(B_DuasPaginas);
    B_DuasPaginas->setChecked(on);
    DuasPaginas1->setChecked(on);
}

// A zoom step leaves the list on the percentage it reached, or on nothing when the list has no
// such item, so that it never names a zoom other than the one in effect.
void PreviewTools::zoomListFollowsViewer() {
    QComboBox* list = window_.AdrockComboBox1;
    const QSignalBlocker quiet(list);
    // A percentage of 75 becomes the text "75%", which has to equal an item's text in full to be
    // found.
    list->setCurrentIndex(
        list->findText(QStringLiteral("%1%").arg(window_.ppViewer1->zoomPercentage())));
}

void PreviewTools::exportReport() {
    report::Viewer* viewer = window_.ppViewer1;
    // Fetched once, so the page set tested for being empty is the same one the dialog receives.
    const auto pages = viewer->pages();
    if (!pages || pages->pageCount() == 0) {
        exportMessage(app::MessageIcon::Information,
                      tr("Não há páginas do relatório para exportar."), {app::MessageButton::Ok},
                      &window_);
        return;
    }
    auto dialog = forms::createForm<TF_RelatorioExportar>(&window_);
    report::Report* shown = viewer->report();
    // The rows already read for the report: the spreadsheet comes from them, not a new run.
    if (shown) {
        // The cast gives null when the report has no pipeline or one of another kind, and
        // Q_Registro then keeps its initial value. Otherwise it points at a query that belongs to
        // the pipeline, so the report must stay alive while the dialog is open.
        if (auto* rows = dynamic_cast<data::QueryPipeline*>(shown->pipeline()))
            dialog->Q_Registro = &rows->query();
    }
    // May be null when the viewer has pages but no report; the pages are still passed on.
    dialog->ppRelatorio = shown;
    dialog->paginas = pages;
    dialog->pastaDeTrabalho = window_.exportarPastaTrabalho;
    // Blocks until the dialog closes, so its fields have to be filled in before this call.
    dialog->exec();
}

} // namespace preview
