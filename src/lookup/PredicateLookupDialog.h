#pragma once

#include "LookupStyle.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace dbe {
class Query;
}

namespace lookup {

class MenuKeyRouter;
class QueryTableModel;

// What the lookup dialogs whose users build the search condition share: the caller's statement
// wrapped as a derived table with the two marker lines below it, a condition line written
// between the markers with the value always bound, and an order line after the second marker.
class PredicateLookupDialog : public QDialog {
    Q_OBJECT
public:
    dbe::Query* Query = nullptr;
    QueryTableModel* DataSource1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QWidget* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* N1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);

protected:
    PredicateLookupDialog(const QStringList& operators, const QString& searchCaption,
                          QWidget* parent);

    // Lines 1 to 5 of the layout, and the order line when `orderField` is given.
    void buildStatement(const QString& sql, const QString& orderField);
    // Opens the query and shows its first row.
    void openQuery();
    // Rewrites the condition from the search controls, binds the value and reopens the query.
    void search();
    // Fills the column chooser with the result's column names.
    void fillColumnChooser();
    // The value of column `resultField` (1-based) of the row the user accepted.
    QVariant acceptedValue(int resultField);

    // After every opening of the query.
    virtual void afterOpen();

    QToolButton* makeToolbarButton(const QString& text);
    QHBoxLayout* searchRow() const { return searchRow_; }
    MenuKeyRouter* keys() const { return keys_; }

private:
    QHBoxLayout* toolbarRow_ = nullptr;
    QHBoxLayout* searchRow_ = nullptr;
    MenuKeyRouter* keys_ = nullptr;
};

} // namespace lookup
