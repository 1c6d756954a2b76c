// The positions of the point names, looked up in constant time.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kamir {

// Built once the order of the point table is final (after the
// reordering): each name maps to its first and its last position among
// 1 .. IHOEH.
class NameIndex {
public:
    NameIndex() = default;
    NameIndex(const std::vector<std::string>& NAMEH, int IHOEH);

    // Position of the point named `name` (cut or padded to 11 characters,
    // compared exactly), 0 when no point has it.
    int find(std::string_view name) const;

    // Position of the last point named `name`, 0 when no point has it.
    int find_last(std::string_view name) const;

private:
    std::unordered_map<std::string, int> first_;
    std::unordered_map<std::string, int> later_;  // last position of names that occur more than once
};

}  // namespace kamir
