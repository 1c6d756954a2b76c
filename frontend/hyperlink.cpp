/*
 * A QLabel that paints itself as a link and opens its target when clicked. attach prepares the
 * plain and underlined fonts that applyFont switches between, so it belongs after the label's text
 * and font are set. Entering and leaving set over_ through setOver: over_ picks the hover colour
 * in textColour and, in Hover mode, the underlined font. A left click released inside the label
 * calls follow, which opens the target through the services and marks the label visited on
 * success.
 */
#include "hyperlink.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

const QColor HyperlinkLabel::linkColour(0, 0, 238);
const QColor HyperlinkLabel::visitedColour(85, 26, 139);
const QColor HyperlinkLabel::hoverColour(255, 0, 0);

namespace {

// The open service's result counts as success only above this value; any other result is passed to
// hyperlinkErrorMessage.
constexpr int shellSuccessAbove = 32;

} // namespace

HyperlinkLabel::HyperlinkLabel(QWidget* parent)
    : QLabel(parent), services_(Services::desktop())
{
}

void HyperlinkLabel::attach(const Services& services)
{
    services_ = services;
    // A label set up with only text links to that text, and one set up with only a target shows
    // the target.
    if (target_.isEmpty())
        target_ = text();
    if (text().isEmpty())
        setText(target_);
    // Both fonts come from the current font, so the two differ only in the underline.
    normalFont_ = font();
    normalFont_.setUnderline(false);
    underlinedFont_ = normalFont_;
    underlinedFont_.setUnderline(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(target_);
    resizeToFit();
    applyFont();
}

void HyperlinkLabel::setLinkTarget(const QString& target)
{
    target_ = target;
    setToolTip(target_);
    resizeToFit();
}

void HyperlinkLabel::setVisited(bool visited)
{
    visited_ = visited;
    update();
}

void HyperlinkLabel::setUnderline(Underline mode)
{
    underline_ = mode;
    applyFont();
}

void HyperlinkLabel::setAdjustToFit(bool adjust)
{
    adjustToFit_ = adjust;
    resizeToFit();
}

QColor HyperlinkLabel::textColour() const
{
    // Hover beats visited: a visited link under the mouse is drawn in the hover colour.
    if (over_)
        return hoverColour;
    return visited_ ? visitedColour : linkColour;
}

void HyperlinkLabel::applyFont()
{
    // Hover mode underlines only while the mouse is over the label; Always and Never ignore the
    // mouse.
    const bool underlined = underline_ == Underline::Always || (underline_ == Underline::Hover && over_);
    setFont(underlined ? underlinedFont_ : normalFont_);
    update();
}

void HyperlinkLabel::resizeToFit()
{
    if (!adjustToFit_)
        return;
    // The text's extent plus the frame, keeping the edge or the centre that
    // the alignment anchors.
    const QFontMetrics metrics(font());
    // The frame is whatever the widget adds around its contents rectangle, and it is kept in the
    // fitted size.
    const QSize frame = size() - contentsRect().size();
    const QSize fitted(metrics.horizontalAdvance(text()) + frame.width(), metrics.height() + frame.height());
    QRect area = geometry();
    const QPoint centre = area.center();
    const QPoint bottomRight = area.bottomRight();
    area.setSize(fitted);
    // Right-aligned, a label spanning x 100 to 179 fitted to width 50 becomes 130 to 179. Centred,
    // its centre 139 gives 114 to 163. Otherwise the left edge stays. Vertically, only
    // AlignVCenter moves the top.
    if (alignment() & Qt::AlignRight)
        area.moveRight(bottomRight.x());
    else if (alignment() & Qt::AlignHCenter)
        area.moveLeft(centre.x() - fitted.width() / 2);
    if (alignment() & Qt::AlignVCenter)
        area.moveTop(centre.y() - fitted.height() / 2);
    setGeometry(area);
}

void HyperlinkLabel::setOver(bool over)
{
    over_ = over;
    applyFont();
}

void HyperlinkLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    setOver(true);
}

void HyperlinkLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    setOver(false);
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release outside the label does not follow the link, so moving away before releasing
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        follow();
}

void HyperlinkLabel::follow()
{
    // over_ is cleared without applyFont, so the hover colour goes but a hover underline stays
    // until the next enter or leave.
    over_ = false;
    update();
    const int result = services_.urls->open(target_);
    if (result > shellSuccessAbove) {
        setVisited(true);
        return;
    }
    // On failure the result picks the error text shown next to the beep.
    QApplication::beep();
    services_.messages->show(window(), hyperlinkErrorMessage(result));
}

void HyperlinkLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Background and text colour come from the button colour and textColour, so the palette's text
    // colour plays no part.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(font());
    painter.setPen(textColour());
    painter.drawText(contentsRect(), static_cast<int>(alignment()), text());
}
