// Which outputs a run wrote: the write times of the files before the run,
// compared with the files afterwards. A file counts as written when it
// exists after the run and did not exist before or has another write time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class FileStamps {
public:
    explicit FileStamps(std::vector<std::string> names);

    bool written(const std::string& name) const;
    // The names written, in the order given.
    std::vector<std::string> writtenFiles() const;

private:
    std::vector<std::string> names_;
    std::vector<std::optional<std::filesystem::file_time_type>> before_;
};
