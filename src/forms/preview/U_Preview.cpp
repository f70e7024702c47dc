#include "forms/preview/U_Preview.h"

#include "app/Application.h"
#include "forms/NumEdit.h"
#include "forms/preview/PreviewGlyphs.h"
#include "forms/preview/PreviewTools.h"
#include "forms/preview/PreviewWindow.h"
#include "forms/preview/ToolBarParts.h"
#include "report/Report.h"
#include "reportview/Viewer.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>

namespace {

using preview::kToolBarNavy;
using preview::paintText;
using preview::toolBarButton;
using preview::toolBarFont;

QFrame* panel(QWidget* parent, const QString& name, const QRect& geometry, bool lowered) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    if (lowered) {
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setLineWidth(1);
    } else {
        frame->setFrameShape(QFrame::NoFrame);
    }
    return frame;
}

QLabel* groupTitle(QWidget* parent, const QString& name, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(toolBarFont(11));
    paintText(*label, kToolBarNavy);
    label->move(at);
    label->adjustSize();
    return label;
}

// A page button: flat, picture only.
QToolButton* pageButton(QWidget* parent, const QString& name, const QString& hint, PageGlyph glyph,
                        int left) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(previewPageGlyph(glyph));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, 20, 25, 25);
    return button;
}

struct ZoomChoice {
    const char* item; // source text of the module's catalogue
    report::ZoomSetting setting;
    int percent; // for a percentage setting
};

const std::array<ZoomChoice, 9> zoomChoices{{
    {QT_TRANSLATE_NOOP("TF_Preview", "Largura da Página"), report::ZoomSetting::PageWidth, 0},
    {QT_TRANSLATE_NOOP("TF_Preview", "Página Inteira"), report::ZoomSetting::WholePage, 0},
    {QT_TRANSLATE_NOOP("TF_Preview", "Tamanho Normal"), report::ZoomSetting::Percentage, 100},
    {"10%", report::ZoomSetting::Percentage, 10},
    {"25%", report::ZoomSetting::Percentage, 25},
    {"50%", report::ZoomSetting::Percentage, 50},
    {"75%", report::ZoomSetting::Percentage, 75},
    {"100%", report::ZoomSetting::Percentage, 100},
    {"150%", report::ZoomSetting::Percentage, 150},
}};

bool onlyCtrl(Qt::KeyboardModifiers shift) {
    // The keypad's Home and End carry the keypad flag; it is not a shift state.
    return (shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

TF_Preview::TF_Preview(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(tr("Visualização"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(toolBarFont(11));
    resize(979, 692);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ppViewer1 = new report::Viewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setZoomPercentage(100);
    ppViewer1->setZoomSetting(report::ZoomSetting::PageWidth);
    // The keyboard steers the viewer through the page box; a click on the page keeps it there.
    ppViewer1->setFocusPolicy(Qt::NoFocus);

    Panel1 = panel(this, QStringLiteral("Panel1"), QRect(), false);
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(toolBarFont(11, true));
    paintText(*L_Status, Qt::black);
    L_Status->move(11, 2);
    L_Status->adjustSize();

    ToolBar1 = panel(this, QStringLiteral("ToolBar1"), QRect(), false);
    ToolBar1->setFixedHeight(55);
    buildToolBar();
    buildPopupMenu();

    layout->addWidget(ToolBar1);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);

    // The page box comes first in the tab order; the zoom list follows it.
    setTabOrder(NumEdit1, AdrockComboBox1);
    NumEdit1->installEventFilter(this);
    ToolBar1->installEventFilter(this);
    connectHandlers();
    tools_ = new preview::PreviewTools(*this);
    setWindowState(Qt::WindowMaximized);
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::buildToolBar() {
    B_Sair = toolBarButton(ToolBar1, QStringLiteral("B_Sair"), tr("&Sair"), tr("Fechar a janela"),
                           previewCloseGlyph(), 0);
    B_Imprime = toolBarButton(ToolBar1, QStringLiteral("B_Imprime"), tr("&Imprime"),
                              tr("Imprimir o relatório"), previewPrintGlyph(), 65);

    ToolButton7 = new QFrame(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);
    ToolButton7->setGeometry(130, 2, 8, 50);

    Panel4 = panel(ToolBar1, QStringLiteral("Panel4"), QRect(138, 2, 543, 50), false);

    Panel2 = panel(Panel4, QStringLiteral("Panel2"), QRect(0, 0, 155, 49), true);
    Label2 = groupTitle(Panel2, QStringLiteral("Label2"), tr("Paginação"), {53, 2});
    SpeedButton3 = pageButton(Panel2, QStringLiteral("SpeedButton3"), tr("Primeira página"),
                              PageGlyph::First, 7);
    SpeedButton4 = pageButton(Panel2, QStringLiteral("SpeedButton4"), tr("Página anterior"),
                              PageGlyph::Prior, 34);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setGeometry(61, 19, 34, 24);
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setFont(toolBarFont(13, true));
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    SpeedButton5 = pageButton(Panel2, QStringLiteral("SpeedButton5"), tr("Próxima página"),
                              PageGlyph::Next, 98);
    SpeedButton6 = pageButton(Panel2, QStringLiteral("SpeedButton6"), tr("Última página"),
                              PageGlyph::Last, 125);

    Panel3 = panel(Panel4, QStringLiteral("Panel3"), QRect(158, 0, 138, 49), true);
    Label3 = groupTitle(Panel3, QStringLiteral("Label3"), QStringLiteral("Zoom"), {51, 3});
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    for (const ZoomChoice& choice : zoomChoices)
        AdrockComboBox1->addItem(tr(choice.item));
    AdrockComboBox1->setGeometry(7, 21, 124, 22);
    AdrockComboBox1->setMaxVisibleItems(int(zoomChoices.size()));

    // The tool bar's bottom edge.
    auto* edge = new QFrame(ToolBar1);
    edge->setObjectName(QStringLiteral("ToolBar1Edge"));
    edge->setFrameShape(QFrame::HLine);
    edge->setFrameShadow(QFrame::Sunken);
    edge->setGeometry(0, ToolBar1->height() - 2, ToolBar1->width(), 2);
}

void TF_Preview::buildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const QString& name, const QString& caption, const QKeySequence& key) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action); // the shortcut works anywhere in the window, menu closed
        return action;
    };
    Imprime1 = item(QStringLiteral("Imprime1"), tr("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = item(QStringLiteral("Irparapgina1"), tr("Ir para página ..."),
                        QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 =
        item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    Sair1 = item(QStringLiteral("Sair1"), tr("Sair"), QKeySequence(Qt::Key_Escape));

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

void TF_Preview::connectHandlers() {
    const auto click = [this](QToolButton* button, void (TF_Preview::*handler)(QObject*)) {
        connect(button, &QToolButton::clicked, this,
                app::guarded(this, [this, button, handler] { (this->*handler)(button); }));
    };
    click(B_Sair, &TF_Preview::B_SairClick);
    click(B_Imprime, &TF_Preview::B_ImprimeClick);
    click(SpeedButton3, &TF_Preview::SpeedButton3Click);
    click(SpeedButton4, &TF_Preview::SpeedButton4Click);
    click(SpeedButton5, &TF_Preview::SpeedButton5Click);
    click(SpeedButton6, &TF_Preview::SpeedButton6Click);

    const auto trigger = [this](QAction* action, void (TF_Preview::*handler)(QObject*)) {
        connect(action, &QAction::triggered, this,
                app::guarded(this, [this, action, handler] { (this->*handler)(action); }));
    };
    trigger(Imprime1, &TF_Preview::Imprime1Click);
    trigger(Irparapgina1, &TF_Preview::Irparapgina1Click);
    trigger(Zoom1, &TF_Preview::Zoom1Click);
    // Esc closes an open find bar before it closes the window.
    connect(Sair1, &QAction::triggered, this, app::guarded(this, [this] {
                if (!tools_ || !tools_->closeFindBar())
                    Sair1Click(Sair1);
            }));

    connect(NumEdit1, &TNumEdit::OnEnter, this,
            app::guarded(this, [this](TNumEdit* sender) { NumEdit1Enter(sender); }));
    connect(NumEdit1, &TNumEdit::OnExit, this,
            app::guarded(this, [this](TNumEdit* sender) { NumEdit1Exit(sender); }));
    connect(ppViewer1, &report::Viewer::pageChanged, this,
            app::guarded(this, [this] { ppViewer1PageChange(ppViewer1); }));
    connect(ppViewer1, &report::Viewer::statusChanged, this,
            app::guarded(this, [this] { ppViewer1StatusChange(ppViewer1); }));
    // The pages after the first are laid out in the background; an error there reaches the
    // application's handler like one of the first page, and the next entry tries again.
    connect(ppViewer1, &report::Viewer::generationFailed, this, app::guarded(this, [this] {
                Executed = false;
                if (const std::exception_ptr error = ppViewer1->takeGenerationError())
                    std::rethrow_exception(error);
            }));
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            app::guarded(this, [this] { AdrockComboBox1Change(AdrockComboBox1); }));
}

void TF_Preview::Execute(report::Report& Report) {
    const QPointer<QObject> dialogParent = Report.dialogParent();
    ppViewer1->setReport(&Report);
    Report.setDialogParent(this); // the print dialogs open over the preview
    const auto letGo = qScopeGuard([&] {
        ppViewer1->setReport(nullptr);
        Report.setDialogParent(dialogParent);
    });
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // shown again after the window was minimized: not a new showing
    app::Application::instance().runGuarded(this, [this] { FormShow(this); });
    pendingEntry_ = true;
    enterPageBoxLater();
}

void TF_Preview::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        pendingEntry_ = false;
        ppViewer1->stopGeneration(); // nobody is left to read the rest
    }
}

void TF_Preview::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        enterPageBoxLater();
}

// The first entry runs the report, which pumps events while it runs; it waits for the window's
// own event loop, so that nothing the pumping delivers finds a window still being shown.
void TF_Preview::enterPageBoxLater() {
    if (!pendingEntry_)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Not waiting for activation: a window manager may keep a new window inactive, and
            // the report must still be generated.
            if (pendingEntry_ && isVisible())
                enterPageBox();
        },
        Qt::QueuedConnection);
}

// The page box has to be entered as a control of the window, not merely receive the window's
// activation, for its entry (and so the first generation) to run.
void TF_Preview::enterPageBox() {
    pendingEntry_ = false;
    bool entered = false;
    const auto watch = connect(NumEdit1, &TNumEdit::OnEnter, this, [&entered] { entered = true; });
    if (NumEdit1->hasFocus())
        NumEdit1->clearFocus();
    NumEdit1->setFocus(Qt::TabFocusReason);
    disconnect(watch);
    // A box that kept its entry from an earlier showing does not announce it again, and one in a
    // window not yet active gets its focus only later; enter it now.
    if (!entered)
        app::Application::instance().runGuarded(this, [this] { NumEdit1Enter(NumEdit1); });
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        app::Application::instance().runGuarded(
            this, [&] { NumEdit1KeyDown(NumEdit1, key, keyEvent->modifiers()); });
        // The box gets the key too, unless the handler cleared it.
        return key == 0;
    }
    if (watched == ToolBar1 && event->type() == QEvent::Resize) {
        if (auto* edge = ToolBar1->findChild<QFrame*>(QStringLiteral("ToolBar1Edge")))
            edge->setGeometry(0, ToolBar1->height() - 2, ToolBar1->width(), 2);
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::FormShow(QObject* /*Sender*/) {
    Executed = false;
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
    // The list and the viewer agree from the start of every showing.
    ppViewer1->setZoomSetting(report::ZoomSetting::PageWidth);
}

void TF_Preview::B_SairClick(QObject* /*Sender*/) {
    close();
}

void TF_Preview::B_ImprimeClick(QObject* /*Sender*/) {
    ppViewer1->print();
}

void TF_Preview::SpeedButton3Click(QObject* /*Sender*/) {
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click(QObject* /*Sender*/) {
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click(QObject* /*Sender*/) {
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click(QObject* /*Sender*/) {
    ppViewer1->lastPage();
}

void TF_Preview::NumEdit1Enter(QObject* /*Sender*/) {
    if (Executed)
        return;
    // Page 1 shows as soon as it is laid out; the rest follows between events. An error leaves
    // Executed false: the next entry tries again.
    ppViewer1->beginGeneration();
    Executed = true;
}

void TF_Preview::NumEdit1Exit(QObject* /*Sender*/) {
    // The box holds whole numbers only; anything beyond an int means "as far as it goes".
    const double typed = std::round(NumEdit1->value());
    const int page = typed >= double(INT_MAX)   ? INT_MAX
                     : typed <= double(INT_MIN) ? INT_MIN
                                                : int(typed);
    ppViewer1->gotoPage(page);
    // The viewer moves to the nearest page it has; when that is the page already shown it
    // reports no change, and the box must still show the page, not what was typed.
    if (int(NumEdit1->value()) != ppViewer1->absolutePageNo())
        NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
    const report::ViewerScrollBar vertical = ppViewer1->verticalBar();
    const report::ViewerScrollBar horizontal = ppViewer1->horizontalBar();
    const auto bottom = [&] { return vertical.range() - ppViewer1->clientHeight(); };
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        break;
    case Qt::Key_Down:
        vertical.setPosition(vertical.position() + vertical.increment());
        break;
    case Qt::Key_Up:
        vertical.setPosition(vertical.position() - vertical.increment());
        break;
    case Qt::Key_Right:
        horizontal.setPosition(horizontal.position() + horizontal.increment());
        break;
    case Qt::Key_Left:
        horizontal.setPosition(horizontal.position() - horizontal.increment());
        break;
    case Qt::Key_PageDown:
        if (vertical.position() == bottom()) {
            ppViewer1->nextPage();
            vertical.setPosition(0);
        } else {
            vertical.setPosition(vertical.position() + 10 * vertical.increment());
        }
        break;
    case Qt::Key_PageUp:
        if (vertical.position() == 0) {
            ppViewer1->priorPage();
            vertical.setPosition(bottom()); // of the page now shown
        } else {
            vertical.setPosition(vertical.position() - 10 * vertical.increment());
        }
        break;
    case Qt::Key_Home:
        if (onlyCtrl(Shift))
            ppViewer1->firstPage();
        else
            vertical.setPosition(0);
        break;
    case Qt::Key_End:
        if (onlyCtrl(Shift))
            ppViewer1->lastPage();
        else
            vertical.setPosition(bottom());
        break;
    default:
        break;
    }
}

void TF_Preview::ppViewer1PageChange(QObject* /*Sender*/) {
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(QObject* /*Sender*/) {
    L_Status->setText(ppViewer1->status());
    L_Status->adjustSize();
}

void TF_Preview::AdrockComboBox1Change(QObject* /*Sender*/) {
    // By position: the items' texts are in the module's language.
    const int index = AdrockComboBox1->currentIndex();
    if (index >= 0 && index < int(zoomChoices.size())) {
        const ZoomChoice& choice = zoomChoices[std::size_t(index)];
        if (choice.setting == report::ZoomSetting::Percentage)
            ppViewer1->setZoomPercentage(choice.percent);
        else
            ppViewer1->setZoomSetting(choice.setting);
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::Imprime1Click(QObject* /*Sender*/) {
    B_Imprime->click();
}

void TF_Preview::Irparapgina1Click(QObject* /*Sender*/) {
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::Zoom1Click(QObject* /*Sender*/) {
    AdrockComboBox1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::Sair1Click(QObject* /*Sender*/) {
    // While the user waits for a page still being laid out, Esc stops that work instead.
    if (ppViewer1->isWaitingForPages()) {
        ppViewer1->stopGeneration();
        return;
    }
    B_Sair->click();
}

namespace {

// The hook's handle on one preview window. Without an owner the window belongs to the
// application object; with one, the owner may already have destroyed it.
class PreviewHandle final : public PreviewWindow {
public:
    explicit PreviewHandle(QWidget* owner)
        : window_(std::make_unique<TF_Preview>(owner))
        , alive_(window_.get()) {
        if (!owner)
            app::Application::instance().own(window_.get());
    }
    ~PreviewHandle() override {
        if (!alive_)
            (void)window_.release(); // already destroyed with its owner
    }
    PreviewHandle(const PreviewHandle&) = delete;
    PreviewHandle& operator=(const PreviewHandle&) = delete;

    void Execute(report::Report& Report) override { window_->Execute(Report); }

private:
    std::unique_ptr<TF_Preview> window_;
    QPointer<TF_Preview> alive_;
};

} // namespace

void registerPreviewWindow() {
    setPreviewWindowFactory([](QWidget* owner) -> std::unique_ptr<PreviewWindow> {
        return std::make_unique<PreviewHandle>(owner);
    });
}
