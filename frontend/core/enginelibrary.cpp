/*
 * Loads the engine library, looks up its entry point, calls it once and unloads it, with one
 * branch for Windows and one for dlopen systems. load releases any earlier handle first; findEntry
 * needs a loaded handle. run needs a found entry and afterwards queries the optional status,
 * message and summary exports. release clears both pointers, and the destructor calls it again.
 */
#include "enginelibrary.h"

#include "kamir/platform.h"

#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// The library's full file name, so that the console program "kamir" in the
// same folder is never taken for it, and the exported names: on Windows the
// entry point carries the decorated name of the standard calling convention.
#if defined(_WIN32)
constexpr const char* fileName = "kamir.dll";
constexpr const char* entryName = "KAMIR@8";
#elif defined(__APPLE__)
constexpr const char* fileName = "libkamir.dylib";
constexpr const char* entryName = "KAMIR";
#else
constexpr const char* fileName = "libkamir.so";
constexpr const char* entryName = "KAMIR";
#endif

using Entry = void(KAMIR_CALL*)(const char*, int);
using StatusQuery = int(KAMIR_CALL*)();
using TextQuery = const char*(KAMIR_CALL*)();

std::string libraryPath(const std::string& folder)
{
    // With no folder the bare file name is given, and the system loader's own search decides which
    // file is loaded.
    if (folder.empty())
        return fileName;
    // make_preferred turns the separators into the platform's own.
    return (std::filesystem::path(folder) / fileName).make_preferred().string();
}

} // namespace

EngineLibrary::EngineLibrary(const std::string& folder) : path_(libraryPath(folder)) {}

EngineLibrary::~EngineLibrary()
{
    release();
}

bool EngineLibrary::load()
{
    // Releasing first means a second load never leaves an earlier handle open.
    release();
#if defined(_WIN32)
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path_.c_str()));
#else
    // RTLD_NOW resolves all of the library's symbols at load time, so missing dependencies fail
    // here rather than during the run; RTLD_LOCAL keeps its symbols out of later lookups.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    return handle_ != nullptr;
}

void* EngineLibrary::symbol(const char* name) const
{
    // Without a handle every lookup yields null, so findEntry fails and run's optional queries are
    // skipped.
    if (handle_ == nullptr)
        return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}

bool EngineLibrary::findEntry()
{
    entry_ = symbol(entryName);
    return entry_ != nullptr;
}

EngineRun EngineLibrary::run(const ArgumentText& argument)
{
    // The full buffer length is passed, not the length of the text.
    reinterpret_cast<Entry>(entry_)(argument.buffer.data(), argumentBufferSize);
    EngineRun result;
    // Each query happens only when the library exports it; otherwise the field stays empty, and a
    // missing status reads as no status.
    if (const auto status = reinterpret_cast<StatusQuery>(symbol("KAMIR_STATUS")))
        result.status = status();
    // A null result leaves the message empty; the text is copied into a string while the library
    // is still loaded.
    if (const auto message = reinterpret_cast<TextQuery>(symbol("KAMIR_MESSAGE")); message && message())
        result.message = message();
    if (const auto summary = reinterpret_cast<TextQuery>(symbol("KAMIR_SUMMARY")); summary && summary())
        result.summary = summary();
    return result;
}

void EngineLibrary::release()
{
    // The entry is cleared even when nothing was loaded.
    entry_ = nullptr;
    if (handle_ == nullptr)
        return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
    handle_ = nullptr;
}
