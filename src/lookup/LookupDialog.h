#pragma once

#include "app/Application.h"

#include <QDialog>
#include <functional>

class QAction;
class QHBoxLayout;
class QMenu;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace dbe {
class Query;
}

namespace l10n {
class TranslatedTexts;
}

namespace lookup {

class LookupGridModel;
class MenuKeyRouter;

// What every lookup dialog has: a query on the library's database shown in a grid, a white
// toolbar with OK and Cancela, a search panel between toolbar and grid that the dialog fills,
// the window's popup menu (search, OK on Enter, Cancela on Esc) and the search box's popup menu,
// whose keys act where their owners have the focus.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    dbe::Query* Query = nullptr;
    LookupGridModel* DataSource1 = nullptr; // the grid's model over Query
    QTableView* DBGrid1 = nullptr;
    QWidget* Panel1 = nullptr; // the search panel
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QMenu* PopupMenu1 = nullptr; // the window's menu
    QAction* Pesquisar1 = nullptr;
    QAction* N1 = nullptr; // separator between the search and OK
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr; // the search box's menu; the dialog adds its item

    virtual void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    virtual void DBGrid1DblClick();
    // A click on a column title; titles sort nothing unless a dialog says how.
    virtual void DBGrid1TitleClick(int column);

protected:
    // `searchCaption` is the text of Pesquisar1.
    LookupDialog(const QString& searchCaption, QWidget* parent);

    // The window's texts (context "Lookup"); they follow a language chosen after start-up.
    l10n::TranslatedTexts& texts() const { return *texts_; }
    // A speed button appended to the toolbar, after the ones already there.
    QToolButton* makeToolbarButton(const QString& text);
    // Runs `handler` of this dialog inside the application's guard when `signal` fires.
    template <typename Sender, typename Signal, typename Dialog>
    void onSignal(Sender* sender, Signal signal, void (Dialog::*handler)()) {
        connect(sender, signal, this,
                app::guarded(this, std::bind_front(handler, static_cast<Dialog*>(this))));
    }
    QVBoxLayout* windowLayout() const { return windowLayout_; }
    MenuKeyRouter* keys() const { return keys_; }

private:
    l10n::TranslatedTexts* texts_ = nullptr;
    void createQuery();
    void buildWindow();
    void buildMenus(const QString& searchCaption);
    void connectHandlers();

    QHBoxLayout* toolbarRow_ = nullptr;
    QVBoxLayout* windowLayout_ = nullptr;
    MenuKeyRouter* keys_ = nullptr;
};

} // namespace lookup
