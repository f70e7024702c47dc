/*
 * Drives a typed search from the toolbar button and two menu actions, all of which end in
 * B_LocalizaClick. That method runs searchRows, which a derived dialog may replace, and then
 * decides by the rows left in Query. Word_SearchChange keeps the button and the message in step
 * with the typed value. FormShow reads Tag, so Tag has to be set before it is called.
 */
#include "LocatingLookupDialog.h"

#include "LookupSql.h"
#include "LookupWidgets.h"
#include "MenuKeyRouter.h"
#include "app/Application.h"
#include "app/SilentAbort.h"
#include "app/WaitCursor.h"
#include "dbe/Query.h"
#include "l10n/TranslatedTexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace lookup {

LocatingLookupDialog::LocatingLookupDialog(QWidget* parent)
    : PredicateLookupDialog(operatorItems(), QStringLiteral("&Localizar"), parent) {
    B_Localiza = makeToolbarButton(QString());
    texts().add(B_Localiza, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Localizar"));
    texts().add(B_Localiza, "toolTip", "Lookup",
                QT_TRANSLATE_NOOP("Lookup", "Localiza um registro"));
    texts().add(Pesquisar1, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Localizar"));
    // textChanged fires only on a change, so the state for a still empty box has to be set here.
    B_Localiza->setEnabled(false);

    Lbl_NenhumRegistro = new QLabel(Panel1);
    texts().add(Lbl_NenhumRegistro, "text", "Lookup",
                QT_TRANSLATE_NOOP("Lookup", "Nenhum registro encontrado"));
    Lbl_NenhumRegistro->setObjectName(QStringLiteral("Lbl_NenhumRegistro"));
    Lbl_NenhumRegistro->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
    Lbl_NenhumRegistro->hide();
    searchRow()->addWidget(Lbl_NenhumRegistro);

    keys()->addMenu(this, PopupMenu1);
    keys()->addMenu(Word_Search, PopupMenu2);

    onSignal(B_Localiza, &QToolButton::clicked, &LocatingLookupDialog::B_LocalizaClick);
    onSignal(Word_Search, &QLineEdit::textChanged, &LocatingLookupDialog::Word_SearchChange);
    onSignal(Localizar1, &QAction::triggered, &LocatingLookupDialog::Localizar1Click);
    onSignal(Pesquisar1, &QAction::triggered, &LocatingLookupDialog::Pesquisar1Click);
}

void LocatingLookupDialog::FormShow() {
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

bool LocatingLookupDialog::searchRows() {
    const app::WaitCursor wait;
    search();
    return true;
}

QString LocatingLookupDialog::noRecordText() {
    return QCoreApplication::translate("Lookup", "Nenhum registro encontrado");
}

// Accepting goes through the virtual B_OKClick, so a derived dialog's own acceptance also applies
// to a single hit.
void LocatingLookupDialog::B_LocalizaClick() {
    // Hidden before searching, so that an earlier message does not linger when searchRows declines
    // to run.
    Lbl_NenhumRegistro->hide();
    if (!searchRows())
        return;
    if (Query->isEmpty()) {
        // Nothing lost: the value stays, selected, where the user retypes it.
        Lbl_NenhumRegistro->show();
        Word_Search->setFocus();
        Word_Search->selectAll();
        return;
    }
    if (Query->recordCount() == 1) {
        B_OKClick();
        return;
    }
    // The query moves to its first row before the grid is told to show the query's row.
    Query->first();
    showQueryRow(*DBGrid1);
    app::abortSilently();
}

// The text is not trimmed here, so blanks alone also enable the button.
void LocatingLookupDialog::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
    Lbl_NenhumRegistro->hide();
}

// Enter in the search box: the box keeps the focus and its text whatever the search finds; the
// grid is a Tab (or a click) away, where Enter chooses.
void LocatingLookupDialog::Localizar1Click() {
    B_LocalizaClick();
    Word_Search->setFocus();
}

// Unlike Localizar1Click, this leaves the focus wherever B_LocalizaClick put it.
void LocatingLookupDialog::Pesquisar1Click() {
    B_LocalizaClick();
}

} // namespace lookup
