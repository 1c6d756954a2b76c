/*
 * Renders the SVG resources into pixmaps and icons. render draws one drawing into a transparent
 * pixmap; icon puts together two renderings of the same drawing, at its default size and at twice
 * that size.
 */
#include "artwork.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

QPixmap render(const QString& resource, QSize size)
{
    QSvgRenderer renderer(resource);
    // An empty requested size falls back to the drawing's default size. Otherwise the drawing is
    // stretched to fill the given size.
    QPixmap pixmap(size.isEmpty() ? renderer.defaultSize() : size);
    // A new pixmap's contents are undefined, so it is cleared first; the parts the drawing leaves
    // empty stay transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

// An icon in the drawing's own size and twice that, for dense screens.
QIcon icon(const QString& resource)
{
    const QSize size = QSvgRenderer(resource).defaultSize();
    QIcon result;
    result.addPixmap(render(resource, size));
    result.addPixmap(render(resource, size * 2));
    return result;
}

} // namespace

QIcon programIcon()
{
    return icon(QStringLiteral(":/artwork/kamirwin.svg"));
}

QIcon browseIcon()
{
    return icon(QStringLiteral(":/artwork/browse.svg"));
}

QIcon editIcon()
{
    return icon(QStringLiteral(":/artwork/edit.svg"));
}

QPixmap startPicture(QSize size)
{
    return render(QStringLiteral(":/artwork/start.svg"), size);
}

QPixmap aboutPicture(QSize size)
{
    return render(QStringLiteral(":/artwork/about.svg"), size);
}
