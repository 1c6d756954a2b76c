// The program's pictures and icons, drawn from the SVG files of the
// resources.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

QIcon programIcon();
QIcon browseIcon();
QIcon editIcon();
QPixmap startPicture(QSize size);
QPixmap aboutPicture(QSize size);
