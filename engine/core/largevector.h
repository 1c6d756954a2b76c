// Large arrays whose memory is advised for large pages before first use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "core/platform.h"

namespace kamir {

// Makes room for n elements without touching it; fresh room is advised
// for large pages (platform::advise_large_pages) before anything is
// written into it.
template <class T, class A>
void reserve_large(std::vector<T, A>& v, std::size_t n)
{
    if (v.capacity() >= n) return;
    v.reserve(n);
    platform::advise_large_pages(v.data(), v.capacity() * sizeof(T));
}

// v holds n copies of value, its room advised as above.
template <class T, class A>
void assign_large(std::vector<T, A>& v, std::size_t n, const T& value)
{
    if (v.capacity() < n) {
        // Dropped first: the old room would be copied into the new one.
        std::vector<T, A>().swap(v);
        reserve_large(v, n);
    }
    v.assign(n, value);
}

// A vector of n copies of value, its room advised as above.
template <class T>
std::vector<T> large_vector(std::size_t n, const T& value)
{
    std::vector<T> v;
    assign_large(v, n, value);
    return v;
}

// Uninitialised room of a quarter megabyte or more, placed on whole large
// pages and advised for them: every 2 MB of it costs one fault when first
// touched (instead of 64 faults a quarter megabyte). Smaller room comes
// from the ordinary heap.
namespace large_room {

constexpr std::size_t kPage = std::size_t{2} << 20;
constexpr std::size_t kFrom = std::size_t{256} << 10;

inline std::size_t rounded(std::size_t bytes) { return bytes < kFrom ? bytes : (bytes + kPage - 1) / kPage * kPage; }

inline void* allocate(std::size_t bytes)
{
    if (bytes < kFrom) return ::operator new(std::max<std::size_t>(bytes, 1));
    void* p = ::operator new(rounded(bytes), std::align_val_t{kPage});
    platform::advise_large_pages(p, rounded(bytes));
    return p;
}

inline void release(void* p, std::size_t bytes) noexcept
{
    if (bytes < kFrom)
        ::operator delete(p);
    else
        ::operator delete(p, std::align_val_t{kPage});
}

}  // namespace large_room

// Gives back room from large_room::allocate of `bytes`.
class LargeBufferDelete {
public:
    explicit LargeBufferDelete(std::size_t bytes = 0) : bytes_(bytes) {}
    void operator()(void* p) const noexcept { large_room::release(p, bytes_); }

private:
    std::size_t bytes_;
};

template <class T>
using LargeBuffer = std::unique_ptr<T[], LargeBufferDelete>;

// Room for n values of T, not initialised.
template <class T>
LargeBuffer<T> large_buffer(std::size_t n)
{
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    if (n > SIZE_MAX / sizeof(T) - large_room::kPage) throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(T);
    return LargeBuffer<T>(static_cast<T*>(large_room::allocate(bytes)), LargeBufferDelete(bytes));
}

}  // namespace kamir
