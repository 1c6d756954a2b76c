/*
 * Takes the error box's text from linkErrorText and converts it to QString.
 */
#include "hyperlink.h"

#include "linkerrors.h"

QString hyperlinkErrorMessage(int error)
{
    return QString::fromStdString(linkErrorText(error));
}
