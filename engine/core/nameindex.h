// The positions of the point names, looked up in constant time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kamir {

// Built once the order of the point table is final (after the
// reordering): each name maps to its first and its last position among
// 1 .. IHOEH. Each slot holds the 11 characters of its name as two
// words, so a lookup builds no string and reads one place in memory.
class NameIndex {
public:
    static constexpr std::size_t kWidth = 11;

    NameIndex() = default;
    NameIndex(const std::vector<std::string>& NAMEH, int IHOEH);

    // Position of the point named `name` (cut or padded to 11 characters,
    // compared exactly), 0 when no point has it.
    int find(std::string_view name) const;

    // Position of the last point named `name`, 0 when no point has it.
    int find_last(std::string_view name) const;

private:
    struct Slot {
        std::uint64_t head = 0, tail = 0;  // the name padded to 16 characters
        int first = 0;                     // 0: empty slot
        int last = 0;
    };
    const Slot* slot_of(std::string_view name) const;

    std::vector<Slot> slots_;  // open addressing, linear probing
};

}  // namespace kamir
