/*
 * Gives a QDialog the life cycle and keyboard handling of a form. The creation, show and
 * destruction hooks run through Application::runGuarded, and flags keep creation and destruction
 * to one run each. With key preview on, a typed character goes first to the application-wide
 * filter, which offers it to handleKeyPress; a descendant can call applyEnterRule from there. A
 * key that is not swallowed goes on to the control and, if ignored there, can climb to
 * keyPressEvent. Border style and boxes are stored because the window flags are always rebuilt
 * from all of them.
 */
#include "forms/FormWindow.h"

#include "app/Application.h"
#include "forms/FormStyle.h"
#include "forms/ToolStrip.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace forms {
namespace {

constexpr char16_t enterKey = 13;

// The character a key press types, as the platform's key press event saw it; 0 for keys that
// type none.
QChar typedCharacter(const QKeyEvent& event) {
    // Both Enter keys become 13 whatever text the event carries, so the Enter rule needs only one
    // test.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return QChar(enterKey);
    const QString text = event.text();
    // A character that takes two UTF-16 units counts as none and reaches the control without a
    // preview.
    return text.size() == 1 ? text.front() : QChar();
}

// Finds the key code for a character that a handler put in place of the typed one. Qt's codes for
// printable ASCII are the upper-case characters, so 'a' (0x61) gives 0x41, Qt::Key_A; 'ç' gives
// Key_unknown and is carried by the event's text alone.
int keyCodeFor(QChar ch) {
    switch (ch.unicode()) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    default:
        break;
    }
    if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F)
        return ch.toUpper().unicode();
    return Qt::Key_unknown;
}

// Returns the nearest T among the widget and its parents, not looking at `stop` itself. The climb
// is needed because the focus may be on an inner widget, such as a cell editor inside a grid. A
// null widget gives null.
template <class T> T* enclosing(QWidget* widget, const QWidget* stop) {
    for (QWidget* w = widget; w && w != stop; w = w->parentWidget()) {
        if (auto* found = qobject_cast<T*>(w))
            return found;
    }
    return nullptr;
}

} // namespace

// Sees the key presses of every control of its window before the control does. It watches the
// application because a key press that a control ignores travels on to its parents: only the
// first delivery, to the control with the focus, is the window's to preview.
class FormWindow::KeyPreviewFilter : public QObject {
public:
    explicit KeyPreviewFilter(FormWindow* form)
        : QObject(form)
        , form_(form) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A replaced key sent below passes through this filter again; delivering_ lets it through,
        // so the handler does not see its own substitute.
        if (event->type() != QEvent::KeyPress || delivering_)
            return false;
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (!receiver || receiver->window() != form_)
            return false;
        QWidget* focus = form_->activeControl();
        if (receiver != (focus ? focus : form_))
            return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QChar typed = typedCharacter(*keyEvent);
        if (typed.isNull())
            return false;

        QChar key = typed;
        // Exceptions must not escape into Qt's event dispatch, so a failing handler is caught and
        // reported here.
        try {
            form_->handleKeyPress(form_, key);
        } catch (...) {
            // The platform dropped a key whose handler failed.
            app::Application::instance().handleException(form_, std::current_exception());
            return true;
        }
        if (key.isNull())
            return true;
        if (key == typed)
            return false;
        // The handler typed another character instead.
        QKeyEvent replaced(QEvent::KeyPress, keyCodeFor(key), keyEvent->modifiers(), QString(key));
        delivering_ = true;
        QCoreApplication::sendEvent(receiver, &replaced);
        delivering_ = false;
        return true;
    }

private:
    FormWindow* form_;
    bool delivering_ = false;
};

FormWindow::FormWindow(QWidget* parent)
    : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFont(sansSerifFont());
    fillBackground(this, buttonFaceColour);
    setBorderIcons(false, false);
}

FormWindow::~FormWindow() = default;

void FormWindow::afterConstruction() {
    if (created_)
        return;
    // Set before the handler runs, so a creation handler that shows the window does not start
    // creation again through showEvent.
    created_ = true;
    app::Application::instance().runGuarded(this, [this] { handleCreate(); });
}

void FormWindow::beforeDestruction() {
    if (destroyed_)
        return;
    destroyed_ = true;
    app::Application::instance().runGuarded(this, [this] { handleDestroy(); });
}

void FormWindow::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    // The fixed-size hint depends on the style just stored, so the flags are rebuilt with the same
    // boxes.
    setBorderIcons(minimizeBox_, maximizeBox_);
    if (style == BorderStyle::Single) {
        setFixedSize(size());
    } else {
        // Undoes an earlier setFixedSize, which had set both the lower and the upper limit.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void FormWindow::setBorderIcons(bool minimize, bool maximize) {
    minimizeBox_ = minimize;
    maximizeBox_ = maximize;
    // CustomizeWindowHint switches off the default title bar hints, so just the ones listed here
    // apply.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    if (borderStyle_ == BorderStyle::Single)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    // Qt hides a visible window when its flags change, so a caller that does this while the window
    // is open must show it again.
    setWindowFlags(flags);
}

void FormWindow::setClientSize(int width, int height) {
    if (borderStyle_ == BorderStyle::Single)
        setFixedSize(width, height);
    else
        resize(width, height);
}

void FormWindow::setKeyPreview(bool on) {
    // Asking twice for the same state changes nothing, so a window has at most one filter and
    // handles each key once.
    if (on && !keyPreview_) {
        keyPreview_ = new KeyPreviewFilter(this);
    } else if (!on && keyPreview_) {
        delete keyPreview_;
        keyPreview_ = nullptr;
    }
}

QWidget* FormWindow::activeControl() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this)
        return focus;
    return focusWidget();
}

void FormWindow::takeFocusAway() {
    if (QWidget* control = activeControl())
        control->clearFocus();
}

void FormWindow::applyEnterRule(QChar& key) {
    if (key != QChar(enterKey))
        return;
    QWidget* active = activeControl();
    auto* grid = enclosing<QTableView>(active, this);
    const QAbstractItemModel* model = grid ? grid->model() : nullptr;
    const int columns = model ? model->columnCount(grid->rootIndex()) : 0;
    const int rows = model ? model->rowCount(grid->rootIndex()) : 0;
    // A grid without rows has no column to advance to: Enter moves on as in any field.
    if (grid && columns > 0 && rows > 0) {
        const QModelIndex current = grid->currentIndex();
        const int row = current.isValid() ? current.row() : 0;
        const int column = current.isValid() ? current.column() : 0;
        // With 4 columns, column 1 advances to 2 and column 3 wraps to 0; the row stays the same.
        const int next = column >= columns - 1 ? 0 : column + 1;
        grid->setCurrentIndex(model->index(row, next, grid->rootIndex()));
        return;
    }
    if (enclosing<QPlainTextEdit>(active, this) || enclosing<QTextEdit>(active, this))
        return;
    // Clearing the character makes the preview filter stop the event, so the control does not act
    // on Enter as well.
    key = QChar();
    focusNextChild();
}

ToolStripPanel* FormWindow::addToolStrip() {
    auto* strip = new ToolStripPanel(this);
    strip->setObjectName(QStringLiteral("Panel_ToolBar"));
    // Relies on the QVBoxLayout made in the constructor still being the window's layout; index 0
    // puts the strip above widgets added earlier.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, strip, 0, Qt::AlignTop);
    return strip;
}

void FormWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window, and must not run the show hook.
    if (event->spontaneous())
        return;
    // Creation comes before centring because its handler may change the size. Centring happens on
    // the first showing only, so a window the user has moved keeps its place.
    afterConstruction();
    if (!shownBefore_) {
        shownBefore_ = true;
        centreOnScreen();
    }
    app::Application::instance().runGuarded(this, [this] { handleShow(); });
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    // A dialog would click its default button on Enter and close on Esc; these windows leave
    // Enter to the Enter rule and reach their close button through their Esc action.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    case Qt::Key_Escape:
        // With no action, or a disabled one, Esc does nothing here and the window stays open.
        if (escapeAction_ && escapeAction_->isEnabled())
            escapeAction_->trigger();
        else
            event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool FormWindow::event(QEvent* event) {
    // deleteLater() arrives as this event while the derived object is still whole, the last moment
    // at which handleDestroy can reach a descendant.
    if (event->type() == QEvent::DeferredDelete)
        beforeDestruction();
    return QDialog::event(event);
}

void FormWindow::centreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The area's own origin is added for screens that do not start at 0. In a 1920 x 1040 area at
    // (0, 0), a 479 x 209 window goes to (720, 415).
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

} // namespace forms
