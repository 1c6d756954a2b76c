// The Qt face of one computation: the field texts turned into the names
// the file system uses, and the run of the engine on a thread of its own
// so that the window keeps painting.
#pragma once

#include "computation.h"
#include "runfiles.h"

#include <QObject>
#include <QString>

struct FileNames {
    QString input;
    QString coordinates;
    QString output;
};

RunFiles nativeNames(const FileNames& names);
FileNames fieldNames(const RunFiles& files);
// A name as the file system spells it, as text.
QString nativeText(const std::string& name);

// Runs one computation at a time off the user-interface thread and tells
// the outcome through `finished`, delivered on the thread that started it.
class ComputationRunner : public QObject {
    Q_OBJECT

public:
    explicit ComputationRunner(QObject* parent = nullptr);
    ~ComputationRunner() override;

    bool busy() const { return busy_; }
    // False, and nothing starts, while a computation runs. `crs`: the
    // coordinate system of the coordinate file, empty for none.
    bool start(const RunFiles& files, const QString& engineFolder, const std::string& crs = {});

signals:
    void finished(const RunOutcome& outcome);

private:
    bool busy_ = false;
    class QThread* thread_ = nullptr;
};
