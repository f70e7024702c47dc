#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QMenu;
class QWidget;

namespace lookup {

// Shortcut keys of popup menus that act while the focus is on the menu's owner or inside it,
// the nearest owner's menu first. Qt's own shortcut contexts would call two menus that share a
// key (Enter in the search box and in the window) ambiguous and run neither.
class MenuKeyRouter : public QObject {
    Q_OBJECT
public:
    // Watches key presses in `window` and every widget inside it when watch() runs.
    explicit MenuKeyRouter(QWidget* window);

    // `menu` pops up on `owner` (right click) and its items' shortcuts act there.
    void addMenu(QWidget* owner, QMenu* menu);
    // Installs the filter on every widget the window holds now.
    void watch();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QPointer<QWidget> owner;
        QPointer<QMenu> menu;
    };
    QWidget* window_;
    std::vector<Binding> bindings_;
};

} // namespace lookup
