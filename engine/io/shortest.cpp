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
// The whole table of cached powers of ten (10 KB): each number reads its
// power instead of recovering it by a multiplication, a quarter faster.
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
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

// The sixteen digits of high and low (each < 10^8) as characters, in
// three steps that split every lane in two, the first part in the lower
// half: the two numbers into halves of four digits in 32-bit lanes
// (x / 10^4 as x * 0xd1b71759 >> 45), those into pairs of digits in 16-bit
// lanes (x / 100 as x * 5243 >> 19), those into single digits in bytes
// (x / 10 as x * 6554 >> 16).
__m128i sixteen_digits(std::uint32_t high, std::uint32_t low)
{
    const __m128i eights = _mm_set_epi64x(low, high);
    const __m128i q4 = _mm_srli_epi64(_mm_mul_epu32(eights, _mm_set1_epi32(static_cast<int>(0xd1b71759u))), 45);
    const __m128i r4 = _mm_sub_epi32(eights, _mm_mul_epu32(q4, _mm_set1_epi32(10000)));
    const __m128i fours = _mm_or_si128(q4, _mm_slli_epi64(r4, 32));
    const __m128i q2 = _mm_srli_epi16(_mm_mulhi_epu16(fours, _mm_set1_epi16(5243)), 3);
    const __m128i r2 = _mm_sub_epi16(fours, _mm_mullo_epi16(q2, _mm_set1_epi16(100)));
    const __m128i twos = _mm_or_si128(q2, _mm_slli_epi32(r2, 16));
    const __m128i q1 = _mm_mulhi_epu16(twos, _mm_set1_epi16(6554));
    const __m128i r1 = _mm_sub_epi16(twos, _mm_mullo_epi16(q1, _mm_set1_epi16(10)));
    const __m128i ones = _mm_or_si128(q1, _mm_slli_epi16(r1, 8));
    return _mm_add_epi8(ones, _mm_set1_epi8('0'));
}

// The 17 digits of n < 10^17 at p, zeros in front: the first alone, the
// other sixteen in one store.
void put_17_digits(char* p, std::uint64_t n)
{
    const std::uint64_t first = n / kPowers[kMaxDigits - 1];
    const std::uint64_t high = n / kPowers[8];
    *p = static_cast<char>('0' + first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 1),
                     sixteen_digits(static_cast<std::uint32_t>(high - first * kPowers[8]),
                                    static_cast<std::uint32_t>(n - high * kPowers[8])));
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

// The text of digits * 10^exp10 (the shortest decimal of a, a positive),
// its sign already written.
char* put_decimal(char* p, std::uint64_t digits, int exp10, double a)
{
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

// A packed decimal: the sign in the top bit, -exp10 in the next six, the
// digits (below 10^17 < 2^57) in the rest.
constexpr int kDigitBits = 57;
constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
constexpr int kMostNegativeExponent = 63;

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
    return put_decimal(p, digits, exp10, a);
}

bool pack_shortest(double v, std::uint64_t& code)
{
    if (!std::isfinite(v) || v == 0.0) return false;
    const auto [digits, exp10] = fmt::detail::dragonbox::to_decimal(std::fabs(v));
    if (exp10 > 0 || exp10 < -kMostNegativeExponent) return false;
    code = (std::signbit(v) ? std::uint64_t{1} << 63 : 0) |
           static_cast<std::uint64_t>(-exp10) << kDigitBits | digits;
    return true;
}

char* put_packed(char* p, std::uint64_t code)
{
    *p = '-';
    p += code >> 63;
    const int exp10 = -static_cast<int>((code >> kDigitBits) & kMostNegativeExponent);
    // a only serves whole numbers beyond the digits, which are not packed.
    return put_decimal(p, code & kDigitMask, exp10, 0.0);
}

#else

char* put_shortest(char* p, double v) { return std::to_chars(p, p + kShortestChars, v).ptr; }

bool pack_shortest(double, std::uint64_t&) { return false; }

char* put_packed(char* p, std::uint64_t) { return p; }

#endif

}  // namespace kamir::io
