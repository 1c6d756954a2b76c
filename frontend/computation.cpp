#include "computation.h"

#include "enginelibrary.h"

#include "kamir/kamir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Shows the wait cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A name relative to the current directory becomes absolute, so that the
// old report deleted here, the files the engine opens after the change of
// directory and the report judged afterwards are the same files.
QString absoluteName(const QString& name)
{
    if (name.isEmpty())
        return name;
    return QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
}

const char* const kFinished = "Berechnungen abgeschlossen.";

QString message(const char* text)
{
    return QString::fromUtf8(text);
}

// A run succeeded when the engine finished it and left a report that is
// not empty. A stopped run also leaves a report, so the size alone cannot
// tell; the status decides where the engine reports one.
QString judgeRun(const QString& output, std::optional<int> status)
{
    QFile report(output);
    if (!report.open(QIODevice::ReadOnly))
        return message("Fehler beim Zugriff auf die Ausgabedatei.");
    if (report.size() < 1 || (status && *status != KAMIR_FINISHED))
        return message("Bei der Berechnung ist ein Fehler aufgetreten.");
    return message(kFinished);
}

} // namespace

bool computationFinished(const QString& runMessage) { return runMessage == message(kFinished); }

QString runComputation(const FileNames& typed, const QString& engineFolder)
{
    if (typed.input.isEmpty())
        return message("Bitte geben Sie einen Eingabedatei vor!");
    if (!QFileInfo::exists(typed.input))
        return message("Die Eingabedatei existiert nicht!");
    if (typed.output.isEmpty())
        return message("Bitte geben Sie einen Ausgabedatei vor!");

    const FileNames names{absoluteName(typed.input), absoluteName(typed.coordinates), absoluteName(typed.output)};
    const Composition composition = composeArgumentText(names);
    if (!composition.argument)
        return composition.refusal;

    // An old report must not survive a failed run and pass for its result.
    if (QFileInfo::exists(names.output)) {
        QFile::remove(names.output);
        if (QFileInfo::exists(names.output))
            return message("Fehler beim Löschen der Ausgabedatei!");
    }

    const WaitCursor waitCursor;
    EngineLibrary engine(engineFolder);
    if (!engine.load())
        return message("Fehler! Datei kamir.dll kann nicht geladen werden!");
    if (!engine.findEntry())
        return message("Fehler beim Zugriff auf die Datei kamir.dll!");

    // Relative names inside the control file refer to its folder.
    QDir::setCurrent(QFileInfo(names.input).absolutePath());
    const std::optional<int> status = engine.run(*composition.argument);
    engine.release();
    return judgeRun(names.output, status);
}
