#include "io/fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kamir::io {

namespace {

// Magnitude below which a value that rounds to zero prints without sign.
constexpr double kSignedZeroMin = 1e-10;

// Powers of ten exact in a double.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxFastDecimals = 22;

// Scaled values below this bound have ulp(y) <= 2^-3.
constexpr double kFastLimit = 0x1p50;

// Decimal digit pairs "00" .. "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void stars(std::string& out, int w) { out.append(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }
std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string right(int w, const std::string& s)
{
    if (static_cast<int>(s.size()) > w) return stars(w);
    return std::string(w - s.size(), ' ') + s;
}

// Writes the last `count` digits of v in front of end (zero-padded) and
// removes them from v; returns the new front.
char* digits_before(char* end, std::uint64_t& v, int count)
{
    for (; count >= 2; count -= 2) {
        const std::size_t pair = 2 * static_cast<std::size_t>(v % 100);
        v /= 100;
        *--end = kDigitPairs[pair + 1];
        *--end = kDigitPairs[pair];
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return end;
}

// Writes all digits of v (at least one) in front of end; returns the front.
char* integer_before(char* end, std::uint64_t v)
{
    while (v >= 100) end = digits_before(end, v, 2);
    if (v >= 10) return digits_before(end, v, 2);
    *--end = static_cast<char>('0' + v);
    return end;
}

// |v|·10^d rounded to an integer in double arithmetic, when that gives the
// rounding of the exact value under either tie rule; false otherwise.
//
// Why it is exact: for 0 <= d <= 22, 10^d is a double, so Y = |v|·10^d is
// exact and y = fl(Y) differs from it by at most ulp(y)/2 <= 2^-53·y (for a
// subnormal y by at most 2^-1075). With y < 2^50 that is below 1/8, and the
// integer part n and fraction f of y are exact. When |f - 1/2| > 2^-51·y,
// Y lies strictly on the same side of n + 1/2 as y and within 1/8 of it, so
// Y rounds to n + 1 if f > 1/2 and to n if f < 1/2, whatever the tie rule.
// Ties and values within that margin of one go to the exact expansion.
bool scaled_rounded(double a, int d, std::uint64_t& rounded)
{
    if (d < 0 || d > kMaxFastDecimals) return false;
    const double y = a * kPow10[d];
    if (!(y < kFastLimit)) return false;  // also NaN and infinity
    const double n = std::floor(y);
    const double f = y - n;
    if (std::fabs(f - 0.5) <= y * 0x1p-51) return false;
    rounded = static_cast<std::uint64_t>(n) + (f > 0.5 ? 1 : 0);
    return true;
}

// "<integer digits>.<d digits>" of the scaled integer n, written in front
// of end (integer part "0" when below one); returns the front.
char* fixed_text_before(char* end, std::uint64_t n, int d)
{
    char* p = digits_before(end, n, d);
    *--p = '.';
    return integer_before(p, n);
}

// Digits of |v| rounded half away from zero to d decimals, as
// "<integer digits>.<d digits>" in [*first, result) (integer part "0" when
// below one); buf holds at least 128 characters. Nullptr when |v| is too
// large for it.
// The exact binary value is printed with d + 25 decimals (std::to_chars
// prints the exact expansion); digit d + 1 then decides the rounding. A carry
// through d + 25 nines cannot occur for a double at the magnitudes where
// digit d + 1 matters, so the truncated digits are exact enough.
char* exact_rounded_digits(char* buf, std::size_t size, double v, int d, char** first)
{
    // One character in front for a carry out of the leading digit.
    char* const start = buf + 1;
    const auto [end, ec] = std::to_chars(start, buf + size, std::fabs(v), std::chars_format::fixed, d + 25);
    if (ec != std::errc{}) return nullptr;
    char* const dot = std::find(start, end, '.');
    char* const last = dot + 1 + d;
    *first = start;
    if (*last >= '5') {
        char* p = last - 1;
        for (; p >= start; --p) {
            if (*p == '.') continue;
            if (*p != '9') break;
            *p = '0';
        }
        if (p < start) {
            *first = buf;
            *buf = '1';
        } else {
            ++*p;
        }
    }
    return last;
}

// The field of w characters for the digit text [b, e) ("I.F") and its sign:
// right-aligned; the zero before the point dropped when only that makes it
// fit (never with d = 0); asterisks when it does not fit.
void place_fixed(std::string& out, int w, int d, bool negative, const char* b, const char* e)
{
    auto len = static_cast<int>(e - b) + (negative ? 1 : 0);
    if (len > w) {
        if (d == 0 || b[0] != '0' || len - 1 > w) return stars(out, w);
        ++b;
        --len;
    }
    out.append(static_cast<std::size_t>(w - len), ' ');
    if (negative) out += '-';
    out.append(b, e);
}

}  // namespace

void append_blanks(std::string& out, int n) { out.append(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

void append_i(std::string& out, int w, long long v)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    const auto len = static_cast<int>(res.ptr - buf);
    if (len > w) return stars(out, w);
    out.append(static_cast<std::size_t>(w - len), ' ');
    out.append(buf, res.ptr);
}

void append_f(std::string& out, int w, int d, double v)
{
    if (w <= 0) return;
    if (!std::isfinite(v) || d < 0 || d > 40) return stars(out, w);
    const double a = std::fabs(v);
    const bool negative = std::signbit(v) && a >= kSignedZeroMin;
    if (std::uint64_t n = 0; scaled_rounded(a, d, n)) {
        char buf[48];
        char* const end = buf + sizeof buf;
        return place_fixed(out, w, d, negative, fixed_text_before(end, n, d), end);
    }
    if (a >= 1e30) return stars(out, w);  // far beyond any field
    // |v| < 1e30 and d <= 40 keep the text well inside this buffer.
    char buf[128];
    char* first = nullptr;
    const char* const last = exact_rounded_digits(buf, sizeof buf, v, d, &first);
    if (!last) return stars(out, w);
    place_fixed(out, w, d, negative, first, last);
}

char* put_fixed_nearest(char* first, char* last, double v, int d)
{
    if (std::uint64_t n = 0; scaled_rounded(std::fabs(v), d, n)) {
        char buf[48];
        char* const end = buf + sizeof buf;
        char* p = d > 0 ? fixed_text_before(end, n, d) : integer_before(end, n);
        if (std::signbit(v)) *--p = '-';
        const auto size = end - p;
        if (size > last - first) return nullptr;
        std::memcpy(first, p, static_cast<std::size_t>(size));
        return first + size;
    }
    const auto res = std::to_chars(first, last, v, std::chars_format::fixed, d);
    return res.ec == std::errc{} ? res.ptr : nullptr;
}

void append_fixed_nearest(std::string& out, double v, int d)
{
    // Room for the largest double in fixed notation with its decimals.
    const std::size_t old = out.size();
    out.resize(old + 320 + static_cast<std::size_t>(d > 0 ? d : 8));
    char* const end = put_fixed_nearest(out.data() + old, out.data() + out.size(), v, d);
    out.resize(end ? static_cast<std::size_t>(end - out.data()) : old);
}

std::string blanks(int n) { return std::string(n > 0 ? n : 0, ' '); }

std::string fit(std::string_view s, int w)
{
    std::string out(s.substr(0, static_cast<std::size_t>(w > 0 ? w : 0)));
    out.resize(static_cast<std::size_t>(w > 0 ? w : 0), ' ');
    return out;
}

std::string repeat(char c, int n) { return std::string(n > 0 ? n : 0, c); }

std::string fmt_i(int w, long long v)
{
    std::string out;
    append_i(out, w, v);
    return out;
}

std::string fmt_f(int w, int d, double v)
{
    std::string out;
    append_f(out, w, d, v);
    return out;
}

std::string fmt_e(int w, int d, double v)
{
    if (w <= 0) return {};
    if (!std::isfinite(v) || d <= 0) return stars(w);
    const bool negative = std::signbit(v) && v != 0.0;
    double a = std::fabs(v);
    int exp10 = 0;
    std::string mant;
    if (a == 0.0) {
        mant = std::string(static_cast<std::size_t>(d), '0');
    } else {
        // Scientific digits with d significant digits, then shift to 0.ddd.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", d - 1, a);
        std::string s(buf);
        std::size_t epos = s.find('e');
        int e = std::atoi(s.c_str() + epos + 1);
        std::string digits;
        for (std::size_t i = 0; i < epos; ++i)
            if (s[i] != '.') digits += s[i];
        mant = digits;
        exp10 = e + 1;
    }
    std::string expo;
    const int ae = std::abs(exp10);
    if (ae <= 99) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "E%c%02d", exp10 < 0 ? '-' : '+', ae);
        expo = buf;
    } else if (ae <= 999) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%c%03d", exp10 < 0 ? '-' : '+', ae);
        expo = buf;
    } else {
        return stars(w);
    }
    std::string body = "." + mant + expo;
    std::string sign = negative ? "-" : "";
    if (static_cast<int>(sign.size() + body.size() + 1) <= w) return right(w, sign + "0" + body);
    return right(w, sign + body);
}

void append_g(std::string& out, int w, int d, double v)
{
    if (w <= 0) return;
    if (!std::isfinite(v)) return stars(out, w);
    const double a = std::fabs(v);
    if (a == 0.0) {
        append_f(out, w - 4, d - 1, v);
        return append_blanks(out, 4);
    }
    // Fixed form for 0.1 - half unit <= |v| < 10**d - half unit.
    const double lo = 0.1 - 0.5 * std::pow(10.0, -d - 1);
    const double hi = std::pow(10.0, d) - 0.5;
    if (a >= lo && a < hi) {
        int k = 0;  // number of integer digits
        while (k < d && a >= std::pow(10.0, k) - 0.5 * std::pow(10.0, k - d)) ++k;
        append_f(out, w - 4, d - k, v);
        return append_blanks(out, 4);
    }
    out += fmt_e(w, d, v);
}

void append_a(std::string& out, int w, std::string_view s)
{
    if (w <= 0) return;
    const auto len = static_cast<int>(s.size());
    if (len < w) append_blanks(out, w - len);
    out.append(s.substr(0, static_cast<std::size_t>(w)));
}

std::string fmt_g(int w, int d, double v)
{
    std::string out;
    append_g(out, w, d, v);
    return out;
}

std::string fmt_a(int w, std::string_view s)
{
    std::string out;
    append_a(out, w, s);
    return out;
}

}  // namespace kamir::io
