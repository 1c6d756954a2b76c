// The engine library, loaded at run time from a given folder for one call
// of its entry point and released afterwards, so that every computation
// starts from a freshly loaded engine.
#pragma once

#include "argumenttext.h"

#include "kamir/platform.h"

#include <QLibrary>
#include <QString>

#include <optional>

class EngineLibrary {
public:
    explicit EngineLibrary(const QString& folder);
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    bool load();
    // Looks up the entry point; false when the library has none.
    bool findEntry();
    // Calls the entry point once with the buffer and its full length and
    // returns the engine's status of that run, when the library reports one.
    std::optional<int> run(const ArgumentText& argument);
    void release();

private:
    using Entry = void(KAMIR_CALL*)(const char*, int);
    using StatusQuery = int(KAMIR_CALL*)();

    QLibrary library_;
    Entry entry_ = nullptr;
};
