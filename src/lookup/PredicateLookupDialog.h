#pragma once

#include "LookupDialog.h"
#include "LookupStyle.h"

#include <QStringList>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace lookup {

// What the lookup dialogs whose users build the search condition share: the caller's statement
// wrapped as a derived table with the two marker lines below it, a condition line written
// between the markers with the value always bound, and an order line after the second marker.
class PredicateLookupDialog : public LookupDialog {
    Q_OBJECT
public:
    QComboBox* ComboBox1 = nullptr; // the column to search
    QComboBox* ComboBox2 = nullptr; // the operator
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QAction* Localizar1 = nullptr; // the search box's menu item

    // Sorts by the clicked column.
    void DBGrid1TitleClick(int column) override;

protected:
    PredicateLookupDialog(const QStringList& operators, const QString& searchCaption,
                          QWidget* parent);

    // Lines 1 to 5 of the layout, and the order line when `orderField` is given.
    void buildStatement(const QString& sql, const QString& orderField);
    // Opens the query and shows its first row.
    void openQuery();
    // Rewrites the condition from the search controls, binds the value and reopens the query.
    void search();
    // Writes the condition of the search controls between the markers and binds its value; the
    // query is left closed.
    void writeSearchControls();
    // Fills the column chooser with the result's column names.
    void fillColumnChooser();
    // The value of column `resultField` (1-based) of the row the user accepted.
    QVariant acceptedValue(int resultField);

    // After every opening of the query.
    virtual void afterOpen();

    // Column, operator and value.
    QHBoxLayout* searchRow() const { return searchRow_; }
    // The case buttons, then room on the right.
    QHBoxLayout* caseRow() const { return caseRow_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateOperators();
    void buildSearchPanel(const QStringList& operators);

    QHBoxLayout* searchRow_ = nullptr;
    QHBoxLayout* caseRow_ = nullptr;
};

} // namespace lookup
