/*
 * Answers the engine's questions to the operating system: how much memory it may allocate, whether
 * a file exists, how much disk is free, whether two names reach one file, removing old outputs,
 * and large-page advice. On POSIX systems the memory figure is the smallest of three headrooms:
 * the host's available memory, the control group's limit less its usage, and the address-space
 * limit less the process size. A limit that cannot be read counts as unlimited. The file helpers
 * pass error codes instead of letting exceptions escape, so a failing query comes back as false or
 * nullopt.
 */
#include "core/platform.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <sys/mman.h>
#  include <sys/resource.h>
#  include <unistd.h>
#endif

namespace kamir::platform {

#if !defined(_WIN32)
namespace {

// As a headroom it means no limit was found, so the std::min in available_memory_bytes takes one
// of the other figures.
constexpr std::uint64_t kUnlimited = UINT64_MAX;

// First number of a text file (e.g. "max" reads as none).
std::optional<std::uint64_t> number_in(const std::string& path)
{
    std::ifstream in(path);
    std::uint64_t v = 0;
    // Extraction fails on text such as "max" or on a missing file, giving nullopt.
    if (in >> v) return v;
    return std::nullopt;
}

// MemAvailable counts what can be had without swapping.
std::uint64_t host_available()
{
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemAvailable:", 0) == 0) {
            std::istringstream fields(line.substr(13));
            std::uint64_t kb = 0;
            // The field is in kB: "MemAvailable: 2048 kB" gives 2097152 bytes.
            if (fields >> kb) return kb * 1024u;
        }
    }
    // Without a MemAvailable line this counts all physical memory, not just what is free; 0 when
    // even that is unknown.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0) return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
    return 0;
}

std::uint64_t headroom(std::optional<std::uint64_t> limit, std::optional<std::uint64_t> used)
{
    if (!limit) return kUnlimited;
    const std::uint64_t u = used.value_or(0);
    // Usage above the limit gives 0 rather than wrapping around: limit 1000, used 1200 gives 0.
    return *limit > u ? *limit - u : 0;
}

// Room left under the memory limit of the process's control group (v2 or
// v1); a limit that is not set ("max") reads as none.
std::uint64_t cgroup_headroom()
{
    std::string v2 = "/sys/fs/cgroup", v1 = "/sys/fs/cgroup/memory";
    std::ifstream in("/proc/self/cgroup");
    for (std::string line; std::getline(in, line);) {
        // A v2 line "0::/grp" appends "/grp" to the mount root; a v1 line "N:memory:/grp" appends
        // it to the v1 root.
        if (line.rfind("0::", 0) == 0) v2 += line.substr(3);
        const std::size_t memory = line.find(":memory:");
        if (memory != std::string::npos) v1 += line.substr(memory + 8);
    }
    const std::uint64_t room2 = headroom(number_in(v2 + "/memory.max"), number_in(v2 + "/memory.current"));
    const std::uint64_t room1 =
        headroom(number_in(v1 + "/memory.limit_in_bytes"), number_in(v1 + "/memory.usage_in_bytes"));
    // A version that is not mounted reads as unlimited, so the other one decides.
    return std::min(room1, room2);
}

// Room left under the address-space limit (ulimit -v).
std::uint64_t address_space_headroom()
{
    rlimit rl{};
    if (getrlimit(RLIMIT_AS, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return kUnlimited;
    // The first number in statm is the program's total size in pages.
    const std::optional<std::uint64_t> pages = number_in("/proc/self/statm");
    const long size = sysconf(_SC_PAGESIZE);
    const std::uint64_t used = pages && size > 0 ? *pages * static_cast<std::uint64_t>(size) : 0;
    return headroom(static_cast<std::uint64_t>(rl.rlim_cur), used);
}

}  // namespace
#endif

std::uint64_t available_memory_bytes()
{
#if defined(_WIN32)
    MEMORYSTATUSEX st;
    st.dwLength = sizeof st;
    // A 32-bit process cannot use more than its free address space, however
    // much physical memory the machine has.
    if (GlobalMemoryStatusEx(&st)) return std::min(st.ullAvailPhys, st.ullAvailVirtual);
    return 0;
#else
    // Host 8 GB, group room 2 GB, no address-space limit: 2 GB.
    return std::min({host_available(), cgroup_headroom(), address_space_headroom()});
#endif
}

bool file_exists(const std::string& path)
{
    std::error_code ec;
    // The error-code overload returns false on error, and a folder is no regular file.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool remove_file(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::symlink_status(path, ec);
    // symlink_status does not follow a link, so a link is removed and never its target; anything
    // else, or a name that cannot be examined, counts as nothing to remove.
    if (ec || !(std::filesystem::is_regular_file(st) || std::filesystem::is_symlink(st))) return true;
    return std::filesystem::remove(path, ec) && !ec;
}

std::optional<std::uint64_t> free_bytes_for(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, which stands for the current folder.
    if (folder.empty()) folder = ".";
    const std::filesystem::space_info info = std::filesystem::space(folder, ec);
    if (ec || info.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
    return static_cast<std::uint64_t>(info.available);
}

bool same_file(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (a.empty() || b.empty()) return false;
    // equivalent reports an error when either name does not exist, so an output not yet made never
    // matches.
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

void advise_large_pages(const void* p, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    if (p == nullptr || bytes < kLarge || begin > UINTPTR_MAX - bytes) return;
    // Rounds the start up and the end down to 2 MB boundaries: start 0x1F0000 with 5 MB gives
    // 0x200000 to 0x600000, 4 MB advised.
    const std::uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kLarge - 1);
    // Only advice: where the kernel has no large pages it keeps small ones.
    if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

}  // namespace kamir::platform
