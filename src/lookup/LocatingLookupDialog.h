#pragma once

#include "PredicateLookupDialog.h"

class QLabel;
class QToolButton;

namespace lookup {

// The predicate lookup of the report windows: a Localizar button, enabled once a value is typed,
// runs the search; a search that finds one row accepts it at once, one that finds several shows
// the first and leaves the dialog open, and one that finds none says so beside the search value,
// which keeps the focus with its text selected for retyping. Enter in the search box always
// searches; Enter in the grid chooses the row.
class LocatingLookupDialog : public PredicateLookupDialog {
    Q_OBJECT
public:
    // 1 while the search panel is offered.
    int Tag = 0;

    QToolButton* B_Localiza = nullptr;
    QLabel* Lbl_NenhumRegistro = nullptr; // "Nenhum registro encontrado", after a search

    // Focus on the search value while the search panel is offered, on the grid otherwise.
    void FormShow();
    void B_LocalizaClick();
    void Word_SearchChange();
    void Localizar1Click();
    void Pesquisar1Click();

    static QString noRecordText();

protected:
    explicit LocatingLookupDialog(QWidget* parent);

    // Runs the search the controls describe; false when it did not run (the user was told why).
    virtual bool searchRows();
};

} // namespace lookup
