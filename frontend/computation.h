// "Berechnen": checks the file names, deletes the old report, runs the
// engine once and tells whether the computation succeeded.
#pragma once

#include "argumenttext.h"

#include <QString>

// Runs one computation with the names as typed and returns the message for
// the user. The engine library is loaded from engineFolder. Afterwards the
// current directory is the control file's folder.
QString runComputation(const FileNames& typed, const QString& engineFolder);

// True for the message of a finished computation.
bool computationFinished(const QString& runMessage);
