// Dialog forms give positions and sizes in dialog units: a quarter of the
// average character width horizontally and an eighth of the character
// height vertically, measured in the dialog's font. A form laid out so
// keeps its proportions whatever font the desktop substitutes.
#pragma once

#include <QSize>

class QFont;
class QWidget;

struct DialogBaseUnits {
    int width;   // average character width in pixels
    int height;  // character height in pixels
};

DialogBaseUnits dialogBaseUnits(const QFont& font);

QSize dialogUnitsToPixels(QSize units, DialogBaseUnits base);

// Takes the dialog's size and the geometry of every direct child as set up
// from its form, in dialog units, and converts them to pixels; the dialog
// gets that size as its fixed size.
void applyDialogUnits(QWidget* dialog);
