#pragma once

#include "forms/C_Global_Form5.h"
#include "forms/SpeedButton.h"

#include <QChar>

class QAction;
class QMenu;

// A single window of the family: the close button with Esc, and Enter moving from field to
// field. Descendants that handle one of its events call the base handler first.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    forms::SpeedButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

    virtual void B_SairClick(QObject* Sender);
    // Lets what lies behind repaint before the window builds its contents.
    virtual void FormCreate(QObject* Sender);
    // Enter as Tab (FormWindow::applyEnterRule).
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    // Clicks B_Sair, so whatever a descendant bound to it runs for Esc as well.
    virtual void Sair1Click(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormDestroy(QObject* Sender);

protected:
    void handleCreate() override { FormCreate(this); }
    void handleShow() override { FormShow(this); }
    void handleDestroy() override { FormDestroy(this); }
    void handleKeyPress(QObject* sender, QChar& key) override { FormKeyPress(sender, key); }
};
