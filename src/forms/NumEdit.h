#pragma once

#include <QLineEdit>
#include <QPoint>
#include <QString>

// A single-line edit box for one number with a fixed number of decimals. While it has the focus
// it shows the plain editing text; otherwise it paints the number itself, formatted with the
// locale's separators and aligned like the editing text (alignment(), right by default). The
// number lives only in the text: value() parses it every time, setValue() rewrites it.
//
// Typing goes through a character filter: digits, one decimal separator ('.' and ',' both type
// the locale's one), '-' toggles the sign, and the decimal part never grows beyond decimals().
// A range (minValue()..maxValue(), unused while both are 0) is checked when the focus leaves;
// a value outside it keeps the focus in the box and OnExit is not emitted.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(quint8 Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double Value READ value WRITE setValue USER true)

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double value() const;
    void setValue(double value);

    quint8 decimals() const { return FDecimals; }
    void setDecimals(quint8 decimals);

    double maxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }
    double minValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }

    bool showSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool show);

    // The text painted while the box does not have the focus.
    QString displayedText() const;

    // Text to number: digits and the first decimal separator count, everything else is skipped;
    // a leading '-' makes the result negative. Never fails.
    static double ValueFromText(const QString& text, QChar decimalSeparator);

Q_SIGNALS:
    // The focus came into the box from another control of the window (after the text became the
    // plain editing text, before it is selected).
    void OnEnter(TNumEdit* sender);
    // The focus left for another control and the value passed the range check.
    void OnExit(TNumEdit* sender);
    // The focus tried to leave with a value outside the range. Without a receiver the box beeps.
    void OnOutOfRange(TNumEdit* sender);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The refusal signal of the filter; a hook so that tests can count refusals.
    virtual void beep();

    // Runs one typed character through the filter steps. A null character afterwards means the
    // key was consumed (refused with a beep, or handled here).
    void KeyPress(QChar& key);

private:
    void FilterKey(QChar& key);
    void ToggleSign(QChar& key);
    void HandleDecimalSeparator(QChar& key);
    void LimitDecimals(QChar& key);
    bool IsInRange();
    // Left margin and top of the text line inside the contents rectangle.
    QPoint GetTextMargins() const;

    void refuse(QChar& key);
    void passOn(QChar key, QKeyEvent* event);
    bool fitsWidth(const QString& text) const;
    QRect textArea() const;
    int caretPosition() const;
    bool wholeTextSelected() const;
    bool isFocusChangeInsideWindow(Qt::FocusReason reason) const;
    void setEditingText(const QString& text, int caret);

    quint8 FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;

    // Entry handling ran and exit handling has not yet completed.
    bool entered_ = false;
    // The focus arrived with a mouse press: that press selects the whole text.
    bool selectOnMousePress_ = false;
};
