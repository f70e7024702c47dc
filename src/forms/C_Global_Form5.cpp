/*
 * Builds the frame shared by the window family: title, size, border and a tool strip whose parts
 * are published as members for descendants to fill.
 */
#include "forms/C_Global_Form5.h"

#include "forms/FormStyle.h"

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : forms::FormWindow(parent) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(tr("<Inserir um Título>"));
    setBorderStyle(BorderStyle::Single);
    setClientSize(398, 210);
    forms::setTextColour(this, Qt::white); // descendants turn it black

    Panel_ToolBar = addToolStrip();
    // The spacer, the bar and the line already belong to the strip; they are only fetched and
    // named here.
    Panel_TopToolBar = Panel_ToolBar->topSpacer();
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    ToolBar1 = Panel_ToolBar->toolBar();
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    Bevel_Panel = Panel_ToolBar->bottomLine();
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));

    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFrameShape(QFrame::NoFrame);
    Panel_Separator_1->setFixedSize(1, forms::ToolBar::buttonHeight);
    forms::fillBackground(Panel_Separator_1, Qt::white);
    // Added before any descendant's constructor runs, so it is in the bar ahead of their buttons.
    ToolBar1->addControl(Panel_Separator_1);
}
