#include "NumEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// QLineEdit keeps this many pixels between its contents rectangle and the text on either side.
constexpr int kLineEditTextMargin = 2;

constexpr char16_t kCtrlC = 3;
constexpr char16_t kBackspace = 8;
constexpr char16_t kCtrlV = 22;
constexpr char16_t kCtrlX = 24;

QChar decimalSeparator() {
    return QLocale().decimalPoint().at(0);
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isClipboardKey(QChar c) {
    return c.unicode() == kCtrlC || c.unicode() == kCtrlV || c.unicode() == kCtrlX;
}

// Ctrl+letter that the box does not take as a character of its own: a window shortcut on that
// key wins, and without one the filter refuses it.
bool isForeignControlLetter(const QKeyEvent& event) {
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) !=
        Qt::ControlModifier)
        return false;
    const int key = event.key();
    return key >= Qt::Key_A && key <= Qt::Key_Z && key != Qt::Key_C && key != Qt::Key_V &&
           key != Qt::Key_X;
}

// The characters a key press types, control characters included (Backspace, Enter, Ctrl+letter
// as their ASCII codes). None for keys that type nothing (navigation, Delete, function keys,
// Alt combinations): those reach the line edit untouched.
std::optional<QString> typedCharacters(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Backspace:
        return QString(QChar(kBackspace));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(u'\r'));
    default:
        break;
    }
    if (event.modifiers() & Qt::ControlModifier) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return QString(QChar(char16_t(event.key() - Qt::Key_A + 1)));
        return std::nullopt;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    }
    return text;
}

// The number with `decimals` decimals, the locale's separators and a plain '-' in front of a
// negative number; thousands grouped by three when asked. Digits stay ASCII whatever the locale,
// so that the text always parses back.
QString formatNumber(double value, int decimals, bool grouped) {
    if (!std::isfinite(value))
        return QString::number(value);
    const QLocale locale;
    const QString digits = QString::number(std::abs(value), 'f', decimals);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString integral = point < 0 ? digits : digits.left(point);
    if (grouped) {
        for (qsizetype i = integral.size() - 3; i > 0; i -= 3)
            integral.insert(i, locale.groupSeparator());
    }
    QString result = integral;
    if (point >= 0)
        result += decimalSeparator() + digits.mid(point + 1);
    // A value that rounds to zero shows no sign.
    const bool nonZero = std::any_of(digits.begin(), digits.end(), [](QChar c) {
        return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    });
    if (value < 0 && nonZero)
        result.prepend(QLatin1Char('-'));
    return result;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every character has to pass the key filter; composed input would bypass it.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

double TNumEdit::value() const {
    const QString current = text();
    // A freshly placed control carries its own name as text.
    if (!objectName().isEmpty() && current == objectName())
        return 0;
    return ValueFromText(current, decimalSeparator());
}

void TNumEdit::setValue(double value) {
    setText(formatNumber(value, FDecimals, false));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(quint8 decimals) {
    FDecimals = decimals;
    setText(formatNumber(value(), FDecimals, false));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show) {
    if (show == FShowSeparator)
        return;
    FShowSeparator = show;
    update();
}

QString TNumEdit::displayedText() const {
    return formatNumber(value(), FDecimals, FShowSeparator);
}

double TNumEdit::ValueFromText(const QString& text, QChar decimalSeparator) {
    QString digits = QStringLiteral("0");
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            digits += c;
        } else if (c == decimalSeparator && !hasSeparator) {
            digits += QLatin1Char('.');
            hasSeparator = true;
        }
    }
    // Only digits and at most one point: the conversion cannot fail (an overflow gives infinity).
    double result = digits.toDouble();
    if (digits != QLatin1String("0") && text.startsWith(QLatin1Char('-')))
        result = -result;
    return result == 0 ? 0.0 : result; // "-0" reads as a plain 0
}

bool TNumEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        isForeignControlLetter(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    const std::optional<QString> typed = typedCharacters(*event);
    if (!typed || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    for (QChar key : *typed) {
        KeyPress(key);
        if (!key.isNull())
            passOn(key, event);
    }
    event->accept();
}

void TNumEdit::KeyPress(QChar& key) {
    if (!key.isNull())
        FilterKey(key);
    if (key == QLatin1Char('-'))
        ToggleSign(key);
    if (!key.isNull() && key == decimalSeparator())
        HandleDecimalSeparator(key);
    if (!key.isNull())
        LimitDecimals(key);
}

void TNumEdit::FilterKey(QChar& key) {
    const QChar separator = decimalSeparator();
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = separator;
    const char16_t code = key.unicode();
    const bool allowed = code == kCtrlC || code == kBackspace || code == kCtrlV || code == kCtrlX ||
                         key == QLatin1Char(',') || key == QLatin1Char('-') ||
                         key == QLatin1Char('.') || key == separator || isAsciiDigit(key);
    if (!allowed) {
        refuse(key);
        return;
    }
    // Nothing may be typed in front of the minus sign.
    if (value() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != QLatin1Char('-')) {
        refuse(key);
        return;
    }
    if (key == separator && FDecimals == 0)
        refuse(key);
}

void TNumEdit::ToggleSign(QChar& key) {
    // A wholly selected text is replaced by the minus sign as typed.
    if (wholeTextSelected())
        return;
    const int caret = caretPosition();
    const QString current = text();
    const double number = value();
    QString toggled = current;
    if (number > 0)
        toggled.prepend(QLatin1Char('-'));
    else if (number < 0)
        toggled.remove(0, 1);
    if (toggled != current)
        setEditingText(toggled, caret + int(toggled.size() - current.size()));
    else
        setCursorPosition(caret);
    key = QChar();
}

void TNumEdit::HandleDecimalSeparator(QChar& key) {
    const QString current = text();
    const int separatorPos = int(current.indexOf(decimalSeparator())) + 1; // 1-based, 0 if none
    const int length = int(current.size());
    const int caret = caretPosition();
    const bool whole = wholeTextSelected();
    if (separatorPos > 0 && !whole) {
        setCursorPosition(separatorPos);
        key = QChar();
        return;
    }
    // The separator goes in at the caret; no more than `decimals` digits may follow it.
    if (!whole && caret + FDecimals < length)
        setEditingText(current.left(caret + FDecimals), caret);
}

void TNumEdit::LimitDecimals(QChar& key) {
    const QString current = text();
    const int separatorPos = int(current.indexOf(decimalSeparator())) + 1;
    const int length = int(current.size());
    const int caret = caretPosition();
    if (separatorPos == 0 || caret < separatorPos || length - separatorPos < FDecimals ||
        hasSelectedText() || key.unicode() == kBackspace)
        return;
    // The clipboard keys type no digit: dropping a decimal for them would lose it for nothing.
    if (isClipboardKey(key))
        return;
    if (caret < length)
        setEditingText(current.left(length - 1), caret);
    else
        refuse(key);
}

bool TNumEdit::IsInRange() {
    if (FMaxValue == 0 && FMinValue == 0)
        return true;
    const double number = value();
    if (FMinValue <= number && number <= FMaxValue)
        return true;
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
        Q_EMIT OnOutOfRange(this);
    else
        beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // Window activation and closing popups hand the focus back without an entry; a failed range
    // check takes it back before the exit completed.
    if (entered_ || !isFocusChangeInsideWindow(event->reason())) {
        QLineEdit::focusInEvent(event);
        return;
    }
    setText(formatNumber(value(), FDecimals, false));
    QLineEdit::focusInEvent(event);
    entered_ = true;
    selectOnMousePress_ = event->reason() == Qt::MouseFocusReason;
    Q_EMIT OnEnter(this);
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    if (!entered_ || !isFocusChangeInsideWindow(event->reason())) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    // A hidden or disabled box cannot take the focus back; its exit simply completes.
    if (isVisible() && isEnabled() && !IsInRange()) {
        if (hasFocus())
            return;
        // The focus could not be taken back: leave without the exit event.
        entered_ = false;
        QLineEdit::focusOutEvent(event);
        update();
        return;
    }
    entered_ = false;
    selectOnMousePress_ = false;
    QLineEdit::focusOutEvent(event);
    update();
    Q_EMIT OnExit(this);
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // The click that brought the focus selects everything; later clicks place the caret.
    if (selectOnMousePress_ && event->button() == Qt::LeftButton)
        selectAll();
    selectOnMousePress_ = false;
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    const QRect area = textArea();
    painter.fillRect(area, palette().brush(group, QPalette::Base));
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(group, QPalette::Text));

    const QString shown = displayedText();
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(shown);
    const QPoint margins = GetTextMargins();
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    int x = area.left() + margins.x();
    if (horizontal & Qt::AlignRight)
        x = area.right() - width - margins.x();
    else if (horizontal & Qt::AlignHCenter)
        x = (area.left() + area.right() + 1 - width) / 2;
    painter.drawText(QPoint(x, area.top() + margins.y() + metrics.ascent()), shown);
}

QPoint TNumEdit::GetTextMargins() const {
    // The line is centred vertically as the editing text is, so the number does not jump when
    // the focus comes and goes.
    const int top = (textArea().height() - fontMetrics().height() + 1) / 2;
    return {kLineEditTextMargin, top};
}

void TNumEdit::beep() {
    QApplication::beep();
}

void TNumEdit::refuse(QChar& key) {
    beep();
    key = QChar();
}

void TNumEdit::passOn(QChar key, QKeyEvent* event) {
    if (key.unicode() < 0x20) {
        // Backspace and the clipboard keys keep the line edit's own handling.
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The box does not scroll: nothing can be typed beyond its visible width.
    QString result = text();
    const int caret = caretPosition();
    result.replace(caret, selectedText().size(), key);
    if (!fitsWidth(result)) {
        beep();
        return;
    }
    insert(QString(key));
}

bool TNumEdit::fitsWidth(const QString& candidate) const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
    const int room = textArea().width() - 2 * kLineEditTextMargin - cursorWidth;
    return fontMetrics().horizontalAdvance(candidate) <= room;
}

QRect TNumEdit::textArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .marginsRemoved(textMargins());
}

int TNumEdit::caretPosition() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::wholeTextSelected() const {
    // An empty text counts as wholly selected.
    return selectedText().size() == text().size();
}

bool TNumEdit::isFocusChangeInsideWindow(Qt::FocusReason reason) const {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void TNumEdit::setEditingText(const QString& newText, int caret) {
    setText(newText);
    setCursorPosition(std::clamp(caret, 0, int(newText.size())));
}
