/*
 * Converts forms laid out in dialog units into pixels for the dialog's font. dialogBaseUnits
 * measures the font once. toPixels scales each rectangle with rounding, and applyDialogUnits
 * applies that scaling to the direct children and to the dialog's own size.
 */
#include "dialogunits.h"

#include <QFontMetrics>
#include <QRect>
#include <QWidget>

namespace {

// Rounds to the nearest pixel: value 10, numerator 7, denominator 4 gives (70 + 2) / 4 = 18, not
// 17.
int scale(int value, int numerator, int denominator)
{
    return (value * numerator + denominator / 2) / denominator;
}

QRect toPixels(const QRect& units, DialogBaseUnits base)
{
    return {scale(units.x(), base.width, 4), scale(units.y(), base.height, 8),
            scale(units.width(), base.width, 4), scale(units.height(), base.height, 8)};
}

} // namespace

DialogBaseUnits dialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The letters' advance divided by 26 is twice the average width, halved with rounding: an
    // advance of 312 pixels gives (12 + 1) / 2 = 6.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QSize dialogUnitsToPixels(QSize units, DialogBaseUnits base)
{
    return toPixels(QRect(QPoint(0, 0), units), base).size();
}

void applyDialogUnits(QWidget* dialog)
{
    // Read first, because setFixedSize below replaces it.
    const QSize formSize = dialog->size();
    const DialogBaseUnits base = dialogBaseUnits(dialog->font());
    for (QObject* child : dialog->children()) {
        // Only direct children that are not windows are converted; deeper widgets keep their
        // geometry.
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            widget->setGeometry(toPixels(widget->geometry(), base));
    }
    dialog->setFixedSize(dialogUnitsToPixels(formSize, base));
}
