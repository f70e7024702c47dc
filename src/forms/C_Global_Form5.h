#pragma once

#include "forms/FormWindow.h"
#include "forms/ToolStrip.h"

#include <QFrame>

// The root of the base window family: the white tool strip across the top and nothing else.
class TF_Global_Form5 : public forms::FormWindow {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    forms::ToolStripPanel* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    forms::ToolBar* ToolBar1 = nullptr;
    forms::BevelLine* Bevel_Panel = nullptr;
    QFrame* Panel_Separator_1 = nullptr;
};
