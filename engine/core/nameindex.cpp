#include "core/nameindex.h"

#include <algorithm>
#include <cstring>

#include "core/largevector.h"

namespace kamir {

namespace {

// The name cut or padded to the index's width (and on to 16 characters),
// as two words.
struct Key {
    std::uint64_t head = 0, tail = 0;
};

Key key_of(std::string_view name)
{
    char text[16];
    std::memset(text, ' ', sizeof text);
    std::memcpy(text, name.data(), std::min(name.size(), NameIndex::kWidth));
    Key k;
    std::memcpy(&k.head, text, 8);
    std::memcpy(&k.tail, text + 8, 8);
    return k;
}

// First slot of a key among `size`: both words mixed, the high half of
// the hash scaled to the table.
std::size_t home_of(const Key& k, std::size_t size)
{
    std::uint64_t h = (k.head ^ (k.tail * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(((h >> 32) * size) >> 32);
}

}  // namespace

NameIndex::NameIndex(const std::vector<std::string>& NAMEH, int IHOEH)
{
    const std::size_t last = std::min(static_cast<std::size_t>(std::max(IHOEH, 0)),
                                      NAMEH.empty() ? 0 : NAMEH.size() - 1);
    // At most two thirds full: short probe runs.
    reserve_large(slots_, last + last / 2 + 16);
    slots_.resize(last + last / 2 + 16);
    for (std::size_t k = 1; k <= last; ++k) {
        // Only a name of the full width can equal a name cut or padded to it.
        if (NAMEH[k].size() != kWidth) continue;
        const Key key = key_of(NAMEH[k]);
        for (std::size_t s = home_of(key, slots_.size());; s = s + 1 == slots_.size() ? 0 : s + 1) {
            Slot& slot = slots_[s];
            if (slot.first == 0) {
                slot = Slot{key.head, key.tail, static_cast<int>(k), static_cast<int>(k)};
                break;
            }
            if (slot.head == key.head && slot.tail == key.tail) {
                slot.last = static_cast<int>(k);
                break;
            }
        }
    }
}

const NameIndex::Slot* NameIndex::slot_of(std::string_view name) const
{
    if (slots_.empty()) return nullptr;
    const Key key = key_of(name);
    for (std::size_t s = home_of(key, slots_.size());; s = s + 1 == slots_.size() ? 0 : s + 1) {
        const Slot& slot = slots_[s];
        if (slot.first == 0) return nullptr;
        if (slot.head == key.head && slot.tail == key.tail) return &slot;
    }
}

int NameIndex::find(std::string_view name) const
{
    const Slot* slot = slot_of(name);
    return slot ? slot->first : 0;
}

int NameIndex::find_last(std::string_view name) const
{
    const Slot* slot = slot_of(name);
    return slot ? slot->last : 0;
}

}  // namespace kamir
