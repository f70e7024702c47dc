#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <functional>

namespace forms {

// The tool strips' flat button: a small glyph above an underlined-mnemonic caption, a raised
// edge under the mouse, never the keyboard focus (so clicking it leaves the field being edited
// focused until the click handler decides otherwise).
//
// Its click handler is a value, like a method pointer of the platform's forms: it can be read,
// kept and replaced, which is how the report window base takes over the handlers its
// descendants bind. Clicks run the handler inside the application object's guard.
class SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QObject* Sender)>;

    explicit SpeedButton(QWidget* parent = nullptr);

    const ClickHandler& onClick() const { return onClick_; }
    void setOnClick(ClickHandler handler) { onClick_ = std::move(handler); }

    void setGlyph(const QPixmap& glyph);
    const QPixmap& glyph() const { return glyph_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void runClickHandler();

    ClickHandler onClick_;
    QPixmap glyph_;
    QPixmap disabledGlyph_;
};

} // namespace forms
