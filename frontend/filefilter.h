// Open-file dialog filters written as "description|pattern|...||" (pairs of
// description and pattern, ended by two bars), turned into Qt's form.
#pragma once

#include <QString>
#include <QStringList>

// Each pair becomes "description(patterns)": the description is kept as
// written, so that a dialog that hides the filter details shows exactly it.
// "*.*" means every file and becomes "*"; patterns separated by ';' become
// a blank-separated list.
QStringList qtNameFilters(const QString& filter);
