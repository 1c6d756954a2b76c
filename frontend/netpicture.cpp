#include "netpicture.h"

#include <QFileInfo>
#include <QUrl>

QString networkPicturePath(const QString& typedReport)
{
    return QFileInfo(typedReport.trimmed()).absoluteFilePath() + QStringLiteral(".svg");
}

bool pictureOfThisRun(const QString& picture, const QDateTime& runStart)
{
    const QFileInfo info(picture);
    // File times may lag the clock by a tick; one second of grace.
    return info.isFile() && info.lastModified() >= runStart.addSecs(-1);
}

void openNetworkPicture(const Services& services, QWidget* parent, const QString& picture)
{
    if (services.urls->open(QUrl::fromLocalFile(picture).toString()) <= 32)
        services.messages->show(parent, QStringLiteral("Das Netzbild kann nicht angezeigt werden."));
}
