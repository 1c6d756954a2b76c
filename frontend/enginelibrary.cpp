#include "enginelibrary.h"

#include <QDir>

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
constexpr const char* statusName = "KAMIR_STATUS";

} // namespace

EngineLibrary::EngineLibrary(const QString& folder)
    : library_(QDir(folder).filePath(QString::fromLatin1(fileName)))
{
}

EngineLibrary::~EngineLibrary()
{
    release();
}

bool EngineLibrary::load()
{
    return library_.load();
}

bool EngineLibrary::findEntry()
{
    entry_ = reinterpret_cast<Entry>(library_.resolve(entryName));
    return entry_ != nullptr;
}

std::optional<int> EngineLibrary::run(const ArgumentText& argument)
{
    entry_(argument.buffer.data(), argumentBufferSize);
    const auto status = reinterpret_cast<StatusQuery>(library_.resolve(statusName));
    if (status == nullptr)
        return std::nullopt;
    return status();
}

void EngineLibrary::release()
{
    entry_ = nullptr;
    if (library_.isLoaded())
        library_.unload();
}
