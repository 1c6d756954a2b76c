// A scratch folder for one test, removed afterwards, and small file helpers.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

class ScratchFolder {
public:
    ScratchFolder()
    {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("kamirwin-core-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A text file as the program reads it: line ends as '\n' (Windows writes
// text files with "\r\n").
inline std::string readText(const std::string& path)
{
    std::string text = readFile(path);
    std::erase(text, '\r');
    return text;
}

// The name in the system's spelling: "/a/b" is "/a/b" on Linux and
// "Z:\a\b" on Windows, with the drive of the current folder.
inline std::string nativeName(const std::string& name)
{
    std::filesystem::path path(name);
    if (!path.is_absolute() && path.has_root_directory())
        path = std::filesystem::current_path().root_name() / path;
    return path.make_preferred().string();
}

// The engine library's file name.
#if defined(_WIN32)
inline constexpr const char* engineFileName = "kamir.dll";
#else
inline constexpr const char* engineFileName = "libkamir.so";
#endif
