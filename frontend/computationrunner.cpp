/*
 * Converts between field texts and the byte names of the file system, and runs one computation at
 * a time on a worker thread. start sets busy_; the worker posts the outcome back to this object's
 * thread, which joins and disposes of the thread, clears the state and emits finished.
 */
#include "computationrunner.h"

#include <QFile>
#include <QMetaObject>
#include <QThread>

RunFiles nativeNames(const FileNames& names)
{
    const auto native = [](const QString& name) { return QFile::encodeName(name).toStdString(); };
    // RunFiles takes control, coordinates and report in this order; fieldNames maps them back in
    // the same order.
    return {native(names.input), native(names.coordinates), native(names.output)};
}

QString nativeText(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

FileNames fieldNames(const RunFiles& files)
{
    return {nativeText(files.control), nativeText(files.coordinates), nativeText(files.report)};
}

ComputationRunner::ComputationRunner(QObject* parent) : QObject(parent) {}

ComputationRunner::~ComputationRunner()
{
    // The engine cannot be interrupted: the window waits for it to return.
    if (thread_ != nullptr) {
        thread_->wait();
        delete thread_;
    }
}

bool ComputationRunner::start(const RunFiles& files, const QString& engineFolder, const std::string& crs)
{
    if (busy_)
        return false;
    // busy_ is set before the thread exists, so a second start from the same thread is refused at
    // once.
    busy_ = true;
    const std::string folder = QFile::encodeName(engineFolder).toStdString();
    // The files, folder and crs are captured by value, so the caller's objects may go away during
    // the run.
    thread_ = QThread::create([this, files, folder, crs] {
        const RunOutcome outcome = runComputation(files, folder, crs);
        QMetaObject::invokeMethod(this, [this, outcome] {
            // This runs on the object's thread after the worker has posted it, so wait only waits
            // out the worker's last return.
            thread_->wait();
            thread_->deleteLater();
            thread_ = nullptr;
            busy_ = false;
            emit finished(outcome);
        });
    });
    thread_->start();
    return true;
}
