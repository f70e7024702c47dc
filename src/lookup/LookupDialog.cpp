/*
 * Builds the common frame of the lookup dialogs and routes button, menu and grid events to a few
 * handlers. The query feeds the grid model, the model feeds the grid, and acceptance and
 * cancelling both end in done. Derived dialogs extend the frame through makeToolbarButton, texts,
 * keys and the virtual handlers.
 */
#include "LookupDialog.h"

#include "LookupGridModel.h"
#include "LookupWidgets.h"
#include "MenuKeyRouter.h"
#include "app/Application.h"
#include "data/SqlDialect.h"
#include "dbe/Query.h"
#include "l10n/TranslatedTexts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lookup {
namespace {

constexpr int toolbarHeight = 37;

} // namespace

// The order of the steps matters: the grid needs the model from createQuery, and connectHandlers
// dereferences buttons, actions and the grid, so it comes last.
LookupDialog::LookupDialog(const QString& searchCaption, QWidget* parent)
    : QDialog(parent)
    , texts_(new l10n::TranslatedTexts(this)) {
    texts_->add(this, "windowTitle", "Lookup", QT_TRANSLATE_NOOP("Lookup", "Pesquisa "));
    createQuery();
    buildWindow();
    buildMenus(searchCaption);
    connectHandlers();
}

void LookupDialog::createQuery() {
    Query = new dbe::Query(data::libraryAlias, this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new LookupGridModel(*Query, this);
}

void LookupDialog::buildWindow() {
    QWidget* toolbar = makeToolbar(this, toolbarHeight);
    // The cast is unchecked and relies on makeToolbar giving its widget a QHBoxLayout.
    toolbarRow_ = static_cast<QHBoxLayout*>(toolbar->layout());
    B_OK = makeToolbarButton(QStringLiteral("&OK"));
    B_Cancela = makeToolbarButton(QString());
    texts_->add(B_Cancela, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Cancela"));
    Panel1 = new QWidget(this);
    DBGrid1 = makeGrid(this, DataSource1);

    windowLayout_ = new QVBoxLayout(this);
    windowLayout_->setContentsMargins(0, 0, 0, 0);
    windowLayout_->setSpacing(0);
    windowLayout_->addWidget(toolbar);
    windowLayout_->addWidget(Panel1);
    windowLayout_->addWidget(DBGrid1, 1);
}

void LookupDialog::buildMenus(const QString& searchCaption) {
    PopupMenu1 = new QMenu(this);
    Pesquisar1 = PopupMenu1->addAction(searchCaption);
    Pesquisar1->setShortcut(Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setShortcut(Qt::Key_Return);
    Cancela1 = PopupMenu1->addAction(QString());
    texts_->add(Cancela1, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "Cancela"));
    Cancela1->setShortcut(Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    // The router starts without menus; a derived constructor attaches each menu to the widget
    // whose focus activates its keys.
    keys_ = new MenuKeyRouter(this);
}

// Calls through pointers to virtual members dispatch at run time, so an overridden B_OKClick or
// DBGrid1DblClick runs although LookupDialog is named here.
void LookupDialog::connectHandlers() {
    onSignal(B_OK, &QToolButton::clicked, &LookupDialog::B_OKClick);
    onSignal(B_Cancela, &QToolButton::clicked, &LookupDialog::B_CancelaClick);
    onSignal(OK1, &QAction::triggered, &LookupDialog::OK1Click);
    onSignal(Cancela1, &QAction::triggered, &LookupDialog::Cancela1Click);
    onSignal(DBGrid1, &QTableView::doubleClicked, &LookupDialog::DBGrid1DblClick);
    // onSignal accepts only handlers without parameters, so the column number is passed on by a
    // lambda.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            app::guarded(this, [this](int column) { DBGrid1TitleClick(column); }));
}

// Relies on the stretch being the row's last item. With OK, Cancela and the stretch in place, item
// 2 is removed and the new button and a fresh stretch follow. takeAt hands over ownership, hence
// the delete.
QToolButton* LookupDialog::makeToolbarButton(const QString& text) {
    QToolButton* button = makeSpeedButton(toolbarRow_->parentWidget(), text);
    // Buttons keep their order; the stretch after them holds them to the left.
    if (toolbarRow_->count() > 0)
        delete toolbarRow_->takeAt(toolbarRow_->count() - 1);
    toolbarRow_->addWidget(button);
    toolbarRow_->addStretch();
    return button;
}

void LookupDialog::B_OKClick() {
    done(QDialog::Accepted);
}

void LookupDialog::B_CancelaClick() {
    done(QDialog::Rejected);
}

// Goes through B_OKClick rather than done, so an override governs the menu, the button and the
// default double click alike.
void LookupDialog::OK1Click() {
    B_OKClick();
}

void LookupDialog::Cancela1Click() {
    B_CancelaClick();
}

void LookupDialog::DBGrid1DblClick() {
    B_OKClick();
}

void LookupDialog::DBGrid1TitleClick(int) {}

} // namespace lookup
