#pragma once

#include <QChar>
#include <QDialog>
#include <memory>

class QAction;

namespace forms {

class ToolStripPanel;

// What the suite's windows share beneath their published layout: the creation, show and
// destruction events of the platform's forms, key preview, the Enter rule, the border style
// and centring on the screen.
//
// C++ cannot call a derived class from a constructor or a destructor, but a form's OnCreate
// runs once the whole window, derived layout included, exists, and its OnDestroy before any of
// it is torn down. So windows are made with createForm() (FormLifecycle.h), which runs the
// creation event; the form pointer it returns, and deleteLater(), run the destruction event.
// A window shown without having been made that way runs its creation event on first showing.
class FormWindow : public QDialog {
    Q_OBJECT
public:
    enum class BorderStyle { Sizeable, Single };

    explicit FormWindow(QWidget* parent = nullptr);
    ~FormWindow() override;

    // Runs the creation event, once.
    void afterConstruction();
    // Runs the destruction event, once.
    void beforeDestruction();

    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style);
    // System menu and close box always; minimize and maximize boxes as asked.
    void setBorderIcons(bool minimize, bool maximize);
    // The size of the area inside the window frame; a single border keeps it fixed.
    void setClientSize(int width, int height);

    // With key preview on the window sees every character typed in any of its controls before
    // the control does (handleKeyPress); a character set to 0 there is swallowed.
    bool keyPreview() const { return keyPreview_ != nullptr; }
    void setKeyPreview(bool on);

    // The control that has, or last had, the keyboard focus inside this window.
    QWidget* activeControl() const;
    // Makes no control active, so the one being edited loses the focus and its exit handling
    // runs now.
    void takeFocusAway();

protected:
    virtual void handleCreate() {}
    virtual void handleShow() {}
    virtual void handleDestroy() {}
    virtual void handleKeyPress(QObject* /*sender*/, QChar& /*key*/) {}

    // Enter as Tab: Enter moves to the next control and is swallowed; in a data grid it moves
    // the grid's current column one to the right (wrapping to the first) and goes on to the
    // grid; in a multi-line text box it is left alone.
    void applyEnterRule(QChar& key);

    // The tool strip across the top of the window, laid out above whatever descendants add to
    // the window's layout.
    ToolStripPanel* addToolStrip();
    // The action Esc triggers: its shortcut while the window is active, and any Esc that a
    // control of the window passes on (a key sent before the window became active).
    void setEscapeAction(QAction* action) { escapeAction_ = action; }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    class KeyPreviewFilter;

    void centreOnScreen();

    BorderStyle borderStyle_ = BorderStyle::Single;
    bool minimizeBox_ = false;
    bool maximizeBox_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    bool shownBefore_ = false;
    KeyPreviewFilter* keyPreview_ = nullptr;
    QAction* escapeAction_ = nullptr;
};

} // namespace forms
