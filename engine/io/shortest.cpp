#include "io/shortest.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef KAMIR_WITH_FMT
#include <fmt/format.h>
#endif

namespace kamir::io {

#ifdef KAMIR_WITH_FMT
namespace {

// Digits of the longest significand.
constexpr int kMaxDigits = 17;

// "00" to "99": two digits a step.
constexpr char kPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// Digits of n (0 < n < 10^19): from its bit width, corrected by one comparison.
int decimal_length(std::uint64_t n)
{
    static constexpr std::uint64_t kPowers[] = {
        1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000, 100000000000,
        1000000000000, 10000000000000, 100000000000000, 1000000000000000, 10000000000000000,
        100000000000000000, 1000000000000000000};
    // 1233 / 4096 is just above log10(2): a length of at most one too few.
    const int guess = (static_cast<int>(std::bit_width(n)) * 1233) >> 12;
    return guess + (n >= kPowers[guess] ? 1 : 0);
}

// The eight digits of n < 10^8 as characters, the first in the lowest
// byte: n split in halves of four digits, each of two, each of one, in
// the lanes of one word (x / 100 as x * 10486 >> 20 for x < 10^4, x / 10
// as x * 103 >> 10 for x < 100).
[[gnu::always_inline]] inline std::uint64_t eight_digits(std::uint32_t n)
{
    std::uint64_t x = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
    std::uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007Fu;
    x = q | ((x - q * 100) << 16);
    q = ((x * 103) >> 10) & 0x000F000F000F000Fu;
    x = q | ((x - q * 10) << 8);
    return x + 0x3030303030303030u;
}

void store(char* p, std::uint64_t chars) { std::memcpy(p, &chars, sizeof chars); }

// The `len` digits of n < 10^17 at p, in whole words: up to seven
// characters after them are overwritten.
void put_digits(char* p, std::uint64_t n, int len)
{
    if (len <= 8) {
        store(p, eight_digits(static_cast<std::uint32_t>(n)) >> (8 * (8 - len)));
        return;
    }
    const auto low = static_cast<std::uint32_t>(n % 100000000);
    std::uint64_t high = n / 100000000;
    if (len == kMaxDigits) {
        *p++ = static_cast<char>('0' + high / 100000000);
        high %= 100000000;
        len -= 1;
    }
    const int k = len - 8;  // digits of `high`
    store(p, eight_digits(static_cast<std::uint32_t>(high)) >> (8 * (8 - k)));
    store(p + k, eight_digits(low));
}

// d[.ddd]e+XX, at least two exponent digits.
char* put_scientific(char* p, std::uint64_t digits, int len, int exp10)
{
    put_digits(p + 1, digits, len);
    p[0] = p[1];
    p[1] = '.';
    p += len > 1 ? len + 1 : 1;
    *p++ = 'e';
    *p++ = exp10 < 0 ? '-' : '+';
    const unsigned e = static_cast<unsigned>(exp10 < 0 ? -exp10 : exp10);
    if (e >= 100) *p++ = static_cast<char>('0' + e / 100);
    std::memcpy(p, kPairs + 2 * (e % 100), 2);
    return p + 2;
}

// The same value without an exponent, `digits` * 10^exp10 with exp10 <= 0.
// Being chosen, this form has at most three zeros after the point.
char* put_fixed(char* p, std::uint64_t digits, int len, int exp10)
{
    const int whole = len + exp10;  // digits before the point
    if (whole <= 0) {
        std::memcpy(p, "0.000", 5);
        put_digits(p + 2 - whole, digits, len);
        return p + 2 - whole + len;
    }
    put_digits(p, digits, len);
    if (exp10 < 0) {
        std::memmove(p + whole + 1, p + whole, static_cast<std::size_t>(-exp10));
        p[whole] = '.';
        return p + len + 1;
    }
    return p + len;
}

}  // namespace

char* put_shortest(char* p, double v)
{
    if (!std::isfinite(v) || std::endian::native != std::endian::little)
        return std::to_chars(p, p + kShortestChars, v).ptr;
    if (std::signbit(v)) *p++ = '-';
    const double a = std::fabs(v);
    if (a == 0.0) {
        *p = '0';
        return p + 1;
    }
    auto [digits, exp10] = fmt::detail::dragonbox::to_decimal(a);
    int len = decimal_length(digits);
    const int sci_exp = exp10 + len - 1;
    // Lengths without the sign: fixed against d[.ddd]e+XX.
    const int fixed_len = exp10 >= 0 ? len + exp10 : (sci_exp >= 0 ? len + 1 : 2 - exp10);
    const int sci_len = len + (len > 1 ? 1 : 0) + (sci_exp <= -100 || sci_exp >= 100 ? 5 : 4);
    if (fixed_len > sci_len) return put_scientific(p, digits, len, sci_exp);
    if (exp10 > 0) {
        // A whole number is written with its exact digits, not the shortest
        // ones padded with zeros; the library forms the few beyond 10^17.
        if (a >= 1e17) return std::to_chars(p, p + kShortestChars, a).ptr;
        digits = static_cast<std::uint64_t>(a);
        len = decimal_length(digits);
        exp10 = 0;
    }
    return put_fixed(p, digits, len, exp10);
}

#else

// Without fmt (the Windows cross build) the standard library forms it.
char* put_shortest(char* p, double v) { return std::to_chars(p, p + kShortestChars, v).ptr; }

#endif

}  // namespace kamir::io
