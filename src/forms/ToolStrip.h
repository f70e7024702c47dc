#pragma once

#include "forms/SpeedButton.h"
#include "forms/ToolGlyphs.h"

#include <QFrame>
#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace forms {

// A 3-pixel strip that draws a sunken line along its bottom edge.
class BevelLine : public QWidget {
    Q_OBJECT
public:
    explicit BevelLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The tool bar's divider: an etched vertical line, 8 pixels wide.
class ToolDivider : public QWidget {
    Q_OBJECT
public:
    explicit ToolDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The row of tool controls. Controls line up left to right in the order they were added;
// hidden ones take no room, so showing one moves those after it along.
class ToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonHeight = 26;
    static constexpr int buttonWidth = 65;

    explicit ToolBar(QWidget* parent = nullptr);

    void addControl(QWidget* control);
    // A flat button with a glyph above its caption; the hint shows as its tool tip.
    SpeedButton* addSpeedButton(const QString& name, const QString& caption, const QString& hint,
                                ToolGlyph glyph);
    ToolDivider* addDivider(const QString& name);

private:
    QHBoxLayout* row_;
};

// The white strip across the top of the base windows, 37 pixels high: a 5-pixel spacer, the
// tool bar below it, and a bottom line. It spans the window's width.
class ToolStripPanel : public QFrame {
    Q_OBJECT
public:
    explicit ToolStripPanel(QWidget* form);

    QFrame* topSpacer() const { return topSpacer_; }
    ToolBar* toolBar() const { return toolBar_; }
    BevelLine* bottomLine() const { return bottomLine_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QFrame* topSpacer_;
    ToolBar* toolBar_;
    BevelLine* bottomLine_;
};

} // namespace forms
