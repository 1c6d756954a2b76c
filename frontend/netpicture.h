// "Netzbild": the network picture the engine writes beside the report
// (report name + ".svg") when the points have coordinates.
#pragma once

#include "services.h"

#include <QDateTime>
#include <QString>

class QWidget;

// The picture of a report name as typed, made absolute against the current
// folder (the run changes the current folder afterwards).
QString networkPicturePath(const QString& typedReport);

// True when the picture exists and was written at or after `runStart`, so
// that a picture of an earlier run is never shown as this one's.
bool pictureOfThisRun(const QString& picture, const QDateTime& runStart);

// Hands the picture to the desktop's viewer; tells the user when that fails.
void openNetworkPicture(const Services& services, QWidget* parent, const QString& picture);
