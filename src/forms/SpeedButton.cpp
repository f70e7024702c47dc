/*
 * Paints a flat button whose look follows its state, and passes clicks to a replaceable handler.
 * Hover and enabled changes only ask for a repaint; paintEvent then works out edge, picture and
 * offset afresh from the current state. The disabled picture is prepared when the glyph is set, so
 * painting merely picks one of two pixmaps.
 */
#include "forms/SpeedButton.h"

#include "app/Application.h"
#include "forms/FormStyle.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

namespace forms {
namespace {

constexpr int glyphToCaptionSpacing = 1;

} // namespace

SpeedButton::SpeedButton(QWidget* parent)
    : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setFont(sansSerifFont(11, true));
    setTextColour(this, navyColour);
    // Read after setTextColour, so writing the palette back keeps what that call put there and
    // changes just the disabled text.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
    connect(this, &QAbstractButton::clicked, this,
            app::guarded(this, [this] { runClickHandler(); }));
}

void SpeedButton::runClickHandler() {
    // A copy: the handler may rebind the button while it runs.
    const ClickHandler handler = onClick_;
    // An empty std::function throws when called; the test lets an unbound button be clicked
    // without effect.
    if (handler)
        handler(this);
}

void SpeedButton::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    QStyleOption option;
    option.initFrom(this);
    disabledGlyph_ =
        glyph.isNull() ? QPixmap() : style()->generatedIconPixmap(QIcon::Disabled, glyph, &option);
    update();
}

QSize SpeedButton::sizeHint() const {
    return {65, 26};
}

bool SpeedButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    // Enabling or disabling swaps the pixmap and the text colour, so it needs a repaint as
    // hovering does.
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A checked button stays sunken after the mouse is released. Down is tested before hot, so a
    // pressed button under the mouse is drawn sunken, not raised.
    const bool down = isDown() || isChecked();
    const bool hot = isEnabled() && underMouse();
    if (down)
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
    else if (hot)
        qDrawShadePanel(&painter, rect(), palette(), false, 1);

    const QPixmap& pixmap = isEnabled() ? glyph_ : disabledGlyph_;
    // Logical size, not pixels: a 24 x 24 pixmap with a device ratio of 2 takes up 12 x 12 here.
    const QSize glyphSize = pixmap.isNull() ? QSize() : pixmap.deviceIndependentSize().toSize();
    const int textHeight = fontMetrics().height();
    // Glyph and caption are centred as one block. With a 12-pixel glyph and 13-pixel text the
    // block is 12 + 1 + 13 = 26, so a 26-pixel button starts it at 0, or at 1 while down.
    const int blockHeight =
        (glyphSize.isEmpty() ? 0 : glyphSize.height() + glyphToCaptionSpacing) + textHeight;
    const int offset = down ? 1 : 0;
    int top = (height() - blockHeight) / 2 + offset;
    if (!glyphSize.isEmpty()) {
        painter.drawPixmap((width() - glyphSize.width()) / 2 + offset, top, pixmap);
        top += glyphSize.height() + glyphToCaptionSpacing;
    }
    const QRect textRect(offset, top, width(), textHeight);
    style()->drawItemText(&painter, textRect,
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), QPalette::ButtonText);
}

} // namespace forms
