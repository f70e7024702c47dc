/*
 * Builds the strip of tools across a window's top. The panel places its three children by hand on
 * each resize, while the tool bar leaves its controls to a horizontal layout closed by a stretch.
 * Buttons and dividers go through addControl, which keeps that stretch last. Lines are etched by
 * drawing a dark and a light stroke side by side.
 */
#include "forms/ToolStrip.h"

#include "forms/FormStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>

namespace forms {
namespace {

constexpr int stripHeight = 37;
constexpr int spacerHeight = 5;
constexpr int toolBarTop = 5;
// The bar covers rows 5 to 34 and the bottom line rows 34 to 36, so they share row 34. The line is
// created after the bar and so lies on top; buttons, 26 high and top-aligned, end at row 30.
constexpr int toolBarHeight = 30;
constexpr int bottomLineHeight = 3;

} // namespace

BevelLine::BevelLine(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(bottomLineHeight);
}

void BevelLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // In a height of 3 the dark stroke falls on row 1 and the light one on row 2; row 0 stays
    // unpainted.
    const int y = height() - 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, y, width() - 1, y);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, y + 1, width() - 1, y + 1);
}

ToolDivider::ToolDivider(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(8, ToolBar::buttonHeight);
}

void ToolDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // For a width of 8 the dark stroke is at x = 3 and the light one at 4, with a pixel left free
    // above and below.
    const int x = width() / 2 - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(x, 1, x, height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(x + 1, 1, x + 1, height() - 2);
}

ToolBar::ToolBar(QWidget* parent)
    : QWidget(parent)
    , row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    // Takes up the spare width, which keeps the controls packed to the left.
    row_->addStretch(1);
    fillBackground(this, Qt::white);
}

void ToolBar::addControl(QWidget* control) {
    control->setParent(this);
    // Inserts before the stretch: the first control finds a count of 1 and goes to index 0, the
    // second finds 2 and goes to index 1. Appending instead would push controls to the right of
    // the stretch.
    row_->insertWidget(row_->count() - 1, control, 0, Qt::AlignTop);
}

SpeedButton* ToolBar::addSpeedButton(const QString& name, const QString& caption,
                                     const QString& hint, ToolGlyph glyph) {
    auto* button = new SpeedButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setGlyph(toolGlyph(glyph));
    button->setFixedSize(buttonWidth, buttonHeight);
    addControl(button);
    return button;
}

ToolDivider* ToolBar::addDivider(const QString& name) {
    auto* divider = new ToolDivider(this);
    divider->setObjectName(name);
    addControl(divider);
    return divider;
}

ToolStripPanel::ToolStripPanel(QWidget* form)
    : QFrame(form)
    , topSpacer_(new QFrame(this))
    , toolBar_(new ToolBar(this))
    , bottomLine_(new BevelLine(this)) {
    setFixedHeight(stripHeight);
    setFrameShape(QFrame::NoFrame);
    fillBackground(this, Qt::white);
    topSpacer_->setFrameShape(QFrame::NoFrame);
    fillBackground(topSpacer_, Qt::white);
}

void ToolStripPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // No layout manages these children, so a child added to the panel needs its own geometry here.
    const int w = event->size().width();
    topSpacer_->setGeometry(0, 0, w, spacerHeight);
    toolBar_->setGeometry(0, toolBarTop, w, toolBarHeight);
    bottomLine_->setGeometry(0, height() - bottomLineHeight, w, bottomLineHeight);
}

} // namespace forms
