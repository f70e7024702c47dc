#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace ui {

// A set of mutually exclusive choices laid out in columns, without a frame, known by the index
// of the chosen item. Each item carries a value text of its own.
class RadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    // Replaces the items; `values` (same count, or empty) are the items' values.
    void setItems(const QStringList& captions, const QStringList& values = {});
    void setColumns(int columns);

    int count() const;
    // -1 when nothing is chosen.
    int itemIndex() const;
    void setItemIndex(int index);
    QString itemCaption(int index) const;
    QString itemValue(int index) const;
    QRadioButton* button(int index) const;

Q_SIGNALS:
    // The chosen item changed, by the user or by setItemIndex.
    void changed(int index);

private:
    void relayout();

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    QStringList values_;
    int columns_ = 1;
};

} // namespace ui
