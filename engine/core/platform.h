// The few services the engine needs from the operating system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kamir::platform {

// Memory the engine may allocate now: the tightest of the host's available
// memory, the control group's limit and the address-space limit (each
// less what is in use).
std::uint64_t available_memory_bytes();

// True when a file of that name exists (console questions).
bool file_exists(const std::string& path);

// Removes the file of that name when it is a regular file or a symbolic
// link (the link, never its target); a folder or device stays. True when
// nothing of that kind is left.
bool remove_file(const std::string& path);

// Bytes free for a new file of that name on its file system, nullopt when
// the system does not tell.
std::optional<std::uint64_t> free_bytes_for(const std::string& path);

// True when both names lead to one existing file.
bool same_file(const std::string& a, const std::string& b);

// Asks for the whole 2 MB pages inside [p, p + bytes) to be backed by
// large pages when first touched (Linux; elsewhere nothing). Fresh memory
// otherwise comes one 4 KB page a fault, and on virtual machines a fault
// costs microseconds: a gigabyte of solver arrays took seconds of faults.
// Call it before the range is first written; what lies in it stays as is.
void advise_large_pages(const void* p, std::size_t bytes);

}  // namespace kamir::platform
