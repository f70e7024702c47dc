/*
 * Runs a lookup over a statement passed to Open, which opens the query first, then sets up or
 * hides the search panel, and only then shows the window. The base dialog supplies the statement
 * building, the search itself and the reading of the accepted row; this class adds the search
 * button and decides where the focus goes. The button and both menu actions run the same search.
 */
#include "C_PesquisaGlobal2.h"

#include "LookupGridModel.h"
#include "LookupSql.h"
#include "LookupWidgets.h"
#include "MenuKeyRouter.h"
#include "QueryValues.h"
#include "app/Application.h"
#include "app/WaitCursor.h"
#include "l10n/TranslatedTexts.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {

// This dialog offers "Contendo" first.
QStringList containingFirst() {
    QStringList operators = lookup::operatorItems();
    // The list has to contain "Contendo": a failed indexOf gives -1, which is not a valid position
    // to move from.
    operators.move(operators.indexOf(QStringLiteral("Contendo")), 0);
    return operators;
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : PredicateLookupDialog(containingFirst(), QStringLiteral("&Pesquisar"), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    resize(705, 440);

    B_Pesquisa = lookup::makeSpeedButton(Panel1, QString());
    texts().add(B_Pesquisa, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Pesquisar"));
    texts().add(Pesquisar1, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Pesquisar"));
    searchRow()->addWidget(B_Pesquisa);
    texts().add(Localizar1, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Localizar"));

    keys()->addMenu(this, PopupMenu1);
    keys()->addMenu(Panel1, PopupMenu2);
    keys()->watch();

    onSignal(B_Pesquisa, &QToolButton::clicked, &TF_PesquisaGlobal2::B_PesquisaClick);
    onSignal(Localizar1, &QAction::triggered, &TF_PesquisaGlobal2::Localizar1Click);
    onSignal(Pesquisar1, &QAction::triggered, &TF_PesquisaGlobal2::Pesquisar1Click);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    const lookup::CloseOnExit closeQuery(*DataSource1);
    buildStatement(SQL, QString());
    openQuery();

    // The panel must be settled before exec, because FormShow runs while the window is being shown
    // and picks the focus by whether the panel is hidden.
    if (Style == pgWordSearch) {
        Panel1->show();
        Pesquisar1->setEnabled(true);
        fillColumnChooser();
        // Callers count from 1 and the combo boxes from 0, so DefaultField 2 selects index 1; a 0
        // becomes -1, which selects nothing.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    } else {
        Panel1->hide();
        Pesquisar1->setEnabled(false);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (exec() != QDialog::Accepted)
        return {};
    return acceptedValue(ResultField);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event) {
    PredicateLookupDialog::showEvent(event);
    app::Application::instance().runGuarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal2::FormShow() {
    // isHidden reflects the explicit hide or show done in Open, whatever the state of the window
    // around the panel.
    if (!Panel1->isHidden() && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    const app::WaitCursor wait;
    search();
}

void TF_PesquisaGlobal2::Localizar1Click() {
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::Pesquisar1Click() {
    B_PesquisaClick();
}
