#include "MenuKeyRouter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace lookup {
namespace {

// Enter on the keypad is the same key as Return for a shortcut.
QKeySequence sequenceOf(const QKeyEvent& e) {
    const int key = e.key() == Qt::Key_Enter ? Qt::Key_Return : e.key();
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

} // namespace

MenuKeyRouter::MenuKeyRouter(QWidget* window)
    : QObject(window)
    , window_(window) {}

void MenuKeyRouter::addMenu(QWidget* owner, QMenu* menu) {
    bindings_.push_back({owner, menu});
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(owner, &QWidget::customContextMenuRequested, menu,
            [owner, menu](const QPoint& at) { menu->popup(owner->mapToGlobal(at)); });
    // The shortcuts are shown in the menu; only the menu itself reacts to them, so that this
    // router alone decides which menu a key belongs to.
    for (QAction* action : menu->actions())
        action->setShortcutContext(Qt::WidgetShortcut);
}

void MenuKeyRouter::watch() {
    window_->installEventFilter(this);
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (!qobject_cast<QMenu*>(w))
            w->installEventFilter(this);
    }
}

bool MenuKeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;
    const QKeySequence pressed = sequenceOf(*static_cast<QKeyEvent*>(event));
    for (QWidget* w = widget; w; w = w == window_ ? nullptr : w->parentWidget()) {
        for (const Binding& b : bindings_) {
            if (b.owner != w || !b.menu)
                continue;
            for (QAction* action : b.menu->actions()) {
                if (action->isEnabled() && !action->isSeparator() &&
                    action->shortcut() == pressed) {
                    action->trigger();
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace lookup
