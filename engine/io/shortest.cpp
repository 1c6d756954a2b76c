#include "io/shortest.h"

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

// "00" to "99": two digits a step.
constexpr char kPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

int decimal_length(std::uint64_t n)
{
    int len = 1;
    for (; n >= 10; n /= 10) ++len;
    return len;
}

// Writes the `len` digits of n so that the last one ends at `end`.
void put_digits(char* end, std::uint64_t n, int len)
{
    while (len >= 2) {
        end -= 2;
        std::memcpy(end, kPairs + 2 * (n % 100), 2);
        n /= 100;
        len -= 2;
    }
    if (len == 1) end[-1] = static_cast<char>('0' + n);
}

// d.ddde+XX with at least two exponent digits.
char* put_scientific(char* p, std::uint64_t digits, int len, int exp10)
{
    put_digits(p + len + 1, digits, len);  // digits at p + 1 .. p + len
    p[0] = p[1];
    if (len > 1) {
        p[1] = '.';
        p += len + 1;
    } else {
        p += 1;
    }
    *p++ = 'e';
    *p++ = exp10 < 0 ? '-' : '+';
    const unsigned e = static_cast<unsigned>(exp10 < 0 ? -exp10 : exp10);
    if (e >= 100) {
        *p++ = static_cast<char>('0' + e / 100);
    }
    std::memcpy(p, kPairs + 2 * (e % 100), 2);
    return p + 2;
}

// The value digits * 10^exp10 without an exponent; `a` is the magnitude.
char* put_fixed(char* p, double a, std::uint64_t digits, int len, int exp10)
{
    if (exp10 > 0) {
        // A whole number is written with its exact digits, which below 2^64
        // the integer conversion gives; beyond it the library does.
        if (a >= 0x1p64) return std::to_chars(p, p + kShortestChars, a).ptr;
        const auto n = static_cast<std::uint64_t>(a);
        const int n_len = decimal_length(n);
        put_digits(p + n_len, n, n_len);
        return p + n_len;
    }
    if (exp10 == 0) {
        put_digits(p + len, digits, len);
        return p + len;
    }
    const int whole = len + exp10;  // digits before the point
    if (whole > 0) {
        put_digits(p + len + 1, digits, len);
        std::memmove(p, p + 1, static_cast<std::size_t>(whole));
        p[whole] = '.';
        return p + len + 1;
    }
    const int zeros = -whole;
    p[0] = '0';
    p[1] = '.';
    std::memset(p + 2, '0', static_cast<std::size_t>(zeros));
    put_digits(p + 2 + zeros + len, digits, len);
    return p + 2 + zeros + len;
}

}  // namespace

char* put_shortest(char* p, double v)
{
    if (!std::isfinite(v)) return std::to_chars(p, p + kShortestChars, v).ptr;
    if (std::signbit(v)) *p++ = '-';
    const double a = std::fabs(v);
    if (a == 0.0) {
        *p = '0';
        return p + 1;
    }
    const auto dec = fmt::detail::dragonbox::to_decimal(a);
    const int len = decimal_length(dec.significand);
    const int sci_exp = dec.exponent + len - 1;
    // Lengths without the sign: fixed against d[.ddd]e+XX.
    const int fixed_len = dec.exponent >= 0 ? len + dec.exponent : (sci_exp >= 0 ? len + 1 : 2 - dec.exponent);
    const int sci_len = len + (len > 1 ? 1 : 0) + 2 + (sci_exp <= -100 || sci_exp >= 100 ? 3 : 2);
    if (fixed_len <= sci_len) return put_fixed(p, a, dec.significand, len, dec.exponent);
    return put_scientific(p, dec.significand, len, sci_exp);
}

#else

// Without fmt (the Windows cross build) the standard library forms it.
char* put_shortest(char* p, double v) { return std::to_chars(p, p + kShortestChars, v).ptr; }

#endif

}  // namespace kamir::io
