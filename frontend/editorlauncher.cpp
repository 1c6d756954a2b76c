/*
 * Starts the editor as a separate process, with the file name as its only argument.
 */
#include "editorlauncher.h"

#include <QProcess>
#include <QStringList>

bool startEditor(const QString& editorPath, const QString& fileName)
{
    QStringList arguments;
    if (!fileName.isEmpty())
        arguments << fileName;
    return QProcess::startDetached(editorPath, arguments);
}
