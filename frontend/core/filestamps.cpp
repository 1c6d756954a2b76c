/*
 * Records each name's write time when constructed and later tells which files have changed since.
 * written compares a fresh time with the recorded one; writtenFiles applies it to the recorded
 * names, in their order.
 */
#include "filestamps.h"

#include <algorithm>
#include <system_error>

namespace {

std::optional<std::filesystem::file_time_type> writeTime(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path path(name);
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return time;
}

} // namespace

FileStamps::FileStamps(std::vector<std::string> names) : names_(std::move(names))
{
    for (const std::string& name : names_)
        before_.push_back(writeTime(name));
}

bool FileStamps::written(const std::string& name) const
{
    const auto now = writeTime(name);
    if (!now)
        return false;
    const auto known = std::find(names_.cbegin(), names_.cend(), name);
    // A name that was not recorded counts as written whenever it exists now.
    if (known == names_.cend())
        return true;
    const auto& before = before_[static_cast<std::size_t>(known - names_.cbegin())];
    // A file absent before and present now counts as written; one present before counts only when
    // its write time differs from the one recorded.
    return !before || *before != *now;
}

std::vector<std::string> FileStamps::writtenFiles() const
{
    std::vector<std::string> result;
    for (const std::string& name : names_)
        if (written(name))
            result.push_back(name);
    return result;
}
