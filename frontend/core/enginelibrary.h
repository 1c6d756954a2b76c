// The engine library, loaded at run time from a given folder for one call
// of its entry point and released afterwards, so that every computation
// starts from a freshly loaded engine. dlopen on Linux, LoadLibraryA on
// Windows; the program has no link-time dependency on the library.
#pragma once

#include "argumenttext.h"

#include <optional>
#include <string>

// What one call of the entry point left behind: the status and the reason
// of a stop (UTF-8), and the engine's summary of a run, each when the
// library exports the function that tells it.
struct EngineRun {
    std::optional<int> status;
    std::string message;
    std::optional<std::string> summary;
};

class EngineLibrary {
public:
    explicit EngineLibrary(const std::string& folder);
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    // The full file name tried, so that a failure can name it.
    const std::string& path() const { return path_; }

    bool load();
    // Looks up the entry point; false when the library has none.
    bool findEntry();
    // Calls the entry point once with the buffer and its full length.
    EngineRun run(const ArgumentText& argument);
    void release();

private:
    void* symbol(const char* name) const;

    std::string path_;
    void* handle_ = nullptr;
    void* entry_ = nullptr;
};
