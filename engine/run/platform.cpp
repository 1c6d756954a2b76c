#include "run/platform.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <unistd.h>
#endif

namespace kamir::platform {

std::uint64_t available_memory_bytes()
{
#if defined(_WIN32)
    MEMORYSTATUSEX st;
    st.dwLength = sizeof st;
    if (!GlobalMemoryStatusEx(&st)) return 0;
    // A 32-bit process cannot use more than its free address space, however
    // much physical memory the machine has.
    return st.ullAvailPhys < st.ullAvailVirtual ? st.ullAvailPhys : st.ullAvailVirtual;
#else
    // MemAvailable counts what can be had without swapping.
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemAvailable:", 0) == 0) {
            std::istringstream fields(line.substr(13));
            std::uint64_t kb = 0;
            if (fields >> kb) return kb * 1024u;
        }
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0) return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
    return 0;
#endif
}

bool file_exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool same_file(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (a.empty() || b.empty()) return false;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

}  // namespace kamir::platform
