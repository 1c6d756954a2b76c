/*
 * A QPushButton that paints itself entirely. It draws the background, a frame chosen by the flat,
 * border, pressed and hover state, a centred icon and, when wanted, a focus rectangle. The event
 * handlers keep only hovering_: it is set when the mouse enters a flat, enabled button, and
 * cleared when the mouse leaves, focus is lost or the button is disabled. paintEvent reads
 * hovering_ together with isDown to choose the frame and the icon. setIcons fixes the icon size
 * from the "in" icon.
 */
#include "iconbutton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace {

// A frame one pixel wide: one colour on the top and left edge, the other on
// the bottom and right edge.
void drawThinFrame(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

IconButton::IconButton(QWidget* parent)
    : QPushButton(parent)
{
    // A small tool button never takes over the dialog's default button.
    setAutoDefault(false);
}

void IconButton::setIcons(const QIcon& iconIn, const QIcon& iconOut)
{
    iconIn_ = iconIn;
    // With no "out" icon, both states show the "in" icon.
    iconOut_ = iconOut.isNull() ? iconIn : iconOut;
    const QList<QSize> sizes = iconIn_.availableSizes();
    // The icon is drawn at its first offered size; an icon that lists no sizes is drawn at 16 by
    // 16.
    iconSize_ = sizes.isEmpty() ? QSize(16, 16) : sizes.constFirst();
    update();
}

void IconButton::setFlat(bool flat)
{
    flat_ = flat;
    update();
}

void IconButton::setDrawBorder(bool drawBorder)
{
    drawBorder_ = drawBorder;
    update();
}

void IconButton::setFocusFrameOnFlat(bool focusFrame)
{
    focusFrameOnFlat_ = focusFrame;
    update();
}

void IconButton::setHovering(bool hovering)
{
    // Unchanged states return early, so leave, focus loss and disabling repaint only when hovering
    // actually ends.
    if (hovering_ == hovering)
        return;
    hovering_ = hovering;
    update();
}

void IconButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // A drag that started elsewhere does not light the button up.
    const bool draggedIn = (QApplication::mouseButtons() & Qt::LeftButton) && !hovering_;
    // Only flat buttons light up; a raised button keeps its classic frame whatever the mouse does.
    if (isEnabled() && flat_ && !draggedIn)
        setHovering(true);
}

void IconButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    setHovering(false);
}

void IconButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    // Losing focus ends the hover even with the mouse still over the button; it lights again only
    // on the next enter.
    setHovering(false);
}

void IconButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // Disabling the button while the mouse is over it drops the raised frame at once.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setHovering(false);
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool pressed = isDown();
    painter.fillRect(rect(), palette().color(QPalette::Button));
    drawFrame(painter, pressed);
    drawIcon(painter, pressed);

    // Raised buttons always show focus, flat ones only with setFocusFrameOnFlat; the rectangle is
    // inset by 3 pixels to sit inside the frame.
    if (hasFocus() && (!flat_ || focusFrameOnFlat_)) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void IconButton::drawFrame(QPainter& painter, bool pressed) const
{
    const QPalette& colours = palette();
    if (!flat_) {
        // The classic three-dimensional border, black outside when default.
        qDrawWinButton(&painter, rect(), colours, pressed);
        // The black outline covers the outermost pixel ring of the three-dimensional border.
        if (hasFocus() || isDefault()) {
            painter.setPen(Qt::black);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        return;
    }
    // A flat button without a border shows a press only through the icon's shift.
    if (!drawBorder_)
        return;
    const QColor shadow = colours.color(QPalette::Dark);
    const QColor highlight = colours.color(QPalette::Light);
    // Dark top-left and light bottom-right look sunken when pressed; hovering reverses them to
    // look raised; an idle flat button has no frame.
    if (pressed)
        drawThinFrame(painter, rect(), shadow, highlight);
    else if (hovering_)
        drawThinFrame(painter, rect(), highlight, shadow);
}

void IconButton::drawIcon(QPainter& painter, bool pressed) const
{
    const QIcon& icon = (hovering_ || pressed) ? iconIn_ : iconOut_;
    if (icon.isNull())
        return;
    // The device pixel ratio keeps the icon sharp on dense screens; the Disabled mode gives the
    // greyed look.
    const QPixmap pixmap = icon.pixmap(iconSize_, devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    // Centred: on a 24 by 22 button a 16 by 16 icon starts at (4, 3), or at (5, 4) while pressed.
    QPoint topLeft((width() - iconSize_.width()) / 2, (height() - iconSize_.height()) / 2);
    if (pressed)
        topLeft += QPoint(1, 1);
    painter.drawPixmap(topLeft, pixmap);
}
