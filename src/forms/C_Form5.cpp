/*
 * Gives a window its close button, an Esc shortcut and a popup menu, with handlers that
 * descendants override. Esc and the menu entry both trigger Sair1, which runs Sair1Click, then
 * B_Sair's click handler, B_SairClick and close(), so all ways out share one path.
 */
#include "forms/C_Form5.h"

#include "app/Application.h"
#include "forms/FormStyle.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setBorderStyle(BorderStyle::Sizeable);
    setBorderIcons(true, false);
    // Overrides the white text colour set by the base constructor.
    forms::setTextColour(this, Qt::black);
    setKeyPreview(true);

    B_Sair = ToolBar1->addSpeedButton(QStringLiteral("B_Sair"), tr("&Sair"), tr("Fechar a tela"),
                                      forms::ToolGlyph::Exit);
    B_Sair->setOnClick([this](QObject* Sender) { B_SairClick(Sender); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(tr("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // the window's popup menu: its shortcut is live while the window is
    setEscapeAction(Sair1);
    connect(Sair1, &QAction::triggered, this, app::guarded(this, [this] { Sair1Click(Sair1); }));
    // With this policy Qt emits customContextMenuRequested on a right click; the position arrives
    // in window coordinates, while popup() needs global ones.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });
}

void TF_Single_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Single_Form5::FormCreate(QObject*) {
    // Other pending events run here too, so a slot may be called before a descendant has built its
    // contents.
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) {
    applyEnterRule(Key);
}

void TF_Single_Form5::Sair1Click(QObject*) {
    B_Sair->click();
}

// Empty, so that descendants can still call the base handler first.
void TF_Single_Form5::FormShow(QObject*) {}

void TF_Single_Form5::FormDestroy(QObject*) {}
