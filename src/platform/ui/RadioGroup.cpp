/*
 * Keeps a row of radio buttons in which an item's index, its id in the button group and its place
 * in buttons_ are the same number. setItems() builds the buttons under that rule, and the lookups
 * and the changed() signal rely on it. The button group holds the choice itself; no copy is kept
 * here.
 */
#include "ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

namespace ui {

RadioGroup::RadioGroup(QWidget* parent)
    : QWidget(parent)
    , group_(new QButtonGroup(this)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // A switch toggles two buttons, the old one off and the new one on; reporting the second
        // alone gives one signal per choice.
        if (on)
            Q_EMIT changed(id);
    });
}

void RadioGroup::setItems(const QStringList& captions, const QStringList& values) {
    for (QRadioButton* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    // Values that do not pair up with the captions are dropped whole, and itemValue() then returns
    // an empty string.
    values_ = values.size() == captions.size() ? values : QStringList();
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions.at(i), this);
        b->setObjectName(QStringLiteral("item%1").arg(i));
        group_->addButton(b, i);
        buttons_.append(b);
    }
    relayout();
}

void RadioGroup::setColumns(int columns) {
    columns_ = std::max(1, columns);
    relayout();
}

void RadioGroup::relayout() {
    auto* grid = static_cast<QGridLayout*>(layout());
    // Rounded up: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows, so items 0 to 2 fill the
    // first column and 3 and 4 the second.
    const int rows = (int(buttons_.size()) + columns_ - 1) / columns_;
    // Filled column by column.
    for (int i = 0; i < buttons_.size(); ++i)
        grid->addWidget(buttons_.at(i), rows == 0 ? 0 : i % rows, rows == 0 ? 0 : i / rows);
}

int RadioGroup::count() const {
    return int(buttons_.size());
}

int RadioGroup::itemIndex() const {
    return group_->checkedId();
}

// An index out of range, such as -1, clears the choice; changed() is not emitted for that.
void RadioGroup::setItemIndex(int index) {
    if (index >= 0 && index < buttons_.size()) {
        buttons_.at(index)->setChecked(true);
        return;
    }
    // Exclusive groups refuse to uncheck their last button.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_->setExclusive(true);
}

QString RadioGroup::itemCaption(int index) const {
    return index >= 0 && index < buttons_.size() ? buttons_.at(index)->text() : QString();
}

QString RadioGroup::itemValue(int index) const {
    return index >= 0 && index < values_.size() ? values_.at(index) : QString();
}

QRadioButton* RadioGroup::button(int index) const {
    return index >= 0 && index < buttons_.size() ? buttons_.at(index) : nullptr;
}

} // namespace ui
