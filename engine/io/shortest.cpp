#include "io/shortest.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

// The digits come from fmt's Dragonbox and are laid out with SSE2 (every
// x86-64 processor has it); elsewhere the standard library forms the text.
#if defined(KAMIR_WITH_FMT) && defined(__SSE2__)
#define KAMIR_FAST_SHORTEST 1
#include <emmintrin.h>
#include <bit>
#include <fmt/format.h>
#endif

namespace kamir::io {

#ifdef KAMIR_FAST_SHORTEST
namespace {

// Digits of the longest significand.
constexpr int kMaxDigits = 17;

// "00" to "99": two digits a step.
constexpr char kPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// 10^k for k = 0 .. kMaxDigits.
constexpr std::uint64_t kPowers[kMaxDigits + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000, 100000000000,
    1000000000000, 10000000000000, 100000000000000, 1000000000000000, 10000000000000000, 100000000000000000};

// Digits of n (0 < n < 10^17): from its bit width, corrected by one comparison.
int decimal_length(std::uint64_t n)
{
    // 1233 / 4096 is just above log10(2): a length of at most one too few.
    const int guess = (static_cast<int>(std::bit_width(n)) * 1233) >> 12;
    return guess + (n >= kPowers[guess] ? 1 : 0);
}

// The eight decimal digits of n < 10^8 as values 0..9 in the eight 16-bit
// lanes, the first in the lowest. n is split into its halves of four digits
// (n / 10^4 as n * 0xd1b71759 >> 45); each half, times 4 in four lanes,
// gives its first 1, 2, 3 and 4 digits by a multiply-high with 2^16 / 10^k
// scaled; each lane less ten times its left neighbour leaves one digit.
__m128i eight_digits(std::uint32_t n)
{
    const __m128i value = _mm_cvtsi32_si128(static_cast<int>(n));
    const __m128i high = _mm_srli_epi64(_mm_mul_epu32(value, _mm_set1_epi32(static_cast<int>(0xd1b71759u))), 45);
    const __m128i low = _mm_sub_epi32(value, _mm_mul_epu32(high, _mm_set1_epi32(10000)));
    const __m128i halves = _mm_slli_epi64(_mm_unpacklo_epi16(high, low), 2);
    const __m128i pairs = _mm_unpacklo_epi16(halves, halves);
    const __m128i spread = _mm_unpacklo_epi32(pairs, pairs);
    // 8389 / 2^23, 5243 / 2^19, 13108 / 2^17 and 1 / 4: 1/1000, 1/100, 1/10, 1.
    const __m128i scaled = _mm_mulhi_epu16(spread, _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768));
    const __m128i prefixes = _mm_mulhi_epu16(scaled, _mm_setr_epi16(128, 2048, 8192, -32768, 128, 2048, 8192, -32768));
    return _mm_sub_epi16(prefixes, _mm_slli_epi64(_mm_mullo_epi16(prefixes, _mm_set1_epi16(10)), 16));
}

// The 17 digits of n < 10^17 at p, zeros in front: the first alone, the
// other sixteen in one store.
void put_17_digits(char* p, std::uint64_t n)
{
    const std::uint64_t first = n / kPowers[kMaxDigits - 1];
    const std::uint64_t high = n / kPowers[8];
    const __m128i digits = _mm_packus_epi16(eight_digits(static_cast<std::uint32_t>(high - first * kPowers[8])),
                                            eight_digits(static_cast<std::uint32_t>(n - high * kPowers[8])));
    *p = static_cast<char>('0' + first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 1), _mm_add_epi8(digits, _mm_set1_epi8('0')));
}

// The `len` digits of n at p, then zeros up to 17 characters in all.
void put_digits(char* p, std::uint64_t n, int len) { put_17_digits(p, n * kPowers[kMaxDigits - len]); }

// d[.ddd]e+XX, at least two exponent digits.
char* put_scientific(char* p, std::uint64_t digits, int len, int exp10)
{
    put_digits(p + 1, digits, len);
    p[0] = p[1];
    p[1] = '.';
    p += len + (len > 1 ? 1 : 0);
    *p++ = 'e';
    *p++ = exp10 < 0 ? '-' : '+';
    const unsigned e = static_cast<unsigned>(exp10 < 0 ? -exp10 : exp10);
    if (e >= 100) *p++ = static_cast<char>('0' + e / 100);
    std::memcpy(p, kPairs + 2 * (e % 100), 2);
    return p + 2;
}

// 0.ddd with at most three zeros after the point: `digits` * 10^exp10.
char* put_fraction(char* p, std::uint64_t digits, int len, int exp10)
{
    std::memcpy(p, "0.000", 5);
    if (exp10 <= 2 - kMaxDigits) {
        // The 17 digits with zeros in front end where the text ends and
        // start within it: placed without waiting for the length, then the
        // point put back.
        put_17_digits(p + 2 - exp10 - kMaxDigits, digits);
        std::memcpy(p, "0.", 2);
    } else {
        put_digits(p + 2 - exp10 - len, digits, len);
    }
    return p + 2 - exp10;
}

// ddd.ddd: `digits` * 10^exp10 with `whole` digits before the point.
char* put_pointed(char* p, std::uint64_t digits, int len, int exp10)
{
    const int whole = len + exp10;
    put_digits(p, digits, len);
    std::memmove(p + whole + 1, p + whole, static_cast<std::size_t>(-exp10));
    p[whole] = '.';
    return p + len + 1;
}

}  // namespace

char* put_shortest(char* p, double v)
{
    if (!std::isfinite(v)) return std::to_chars(p, p + kShortestChars, v).ptr;
    *p = '-';
    p += std::signbit(v) ? 1 : 0;
    const double a = std::fabs(v);
    if (a == 0.0) {
        *p = '0';
        return p + 1;
    }
    const auto [digits, exp10] = fmt::detail::dragonbox::to_decimal(a);
    const int len = decimal_length(digits);
    const int whole = len + exp10;  // digits before the point
    // Fixed unless d[.ddd]e-XX is shorter: that is from the fourth zero
    // after the point on (the third for a single digit); a whole number
    // with more than five zeros (four for a single digit) is shorter with
    // its exponent.
    const int most_zeros = len > 1 ? 3 : 2;
    if (exp10 < 0) {
        if (whole > 0) return put_pointed(p, digits, len, exp10);
        if (-whole <= most_zeros) return put_fraction(p, digits, len, exp10);
        return put_scientific(p, digits, len, whole - 1);
    }
    if (exp10 > most_zeros + 2) return put_scientific(p, digits, len, whole - 1);
    if (exp10 == 0) {
        put_digits(p, digits, len);
        return p + len;
    }
    // A whole number is written with its exact digits, not the shortest
    // ones padded with zeros; the library forms the few beyond 10^17.
    if (a >= 1e17) return std::to_chars(p, p + kShortestChars, a).ptr;
    const auto exact = static_cast<std::uint64_t>(a);
    const int exact_len = decimal_length(exact);
    put_digits(p, exact, exact_len);
    return p + exact_len;
}

#else

char* put_shortest(char* p, double v) { return std::to_chars(p, p + kShortestChars, v).ptr; }

#endif

}  // namespace kamir::io
