#include "io/fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kamir::io {

namespace {

// Magnitude below which a value that rounds to zero prints without sign.
constexpr double kSignedZeroMin = 1e-10;

std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string right(int w, const std::string& s)
{
    if (static_cast<int>(s.size()) > w) return stars(w);
    return std::string(w - s.size(), ' ') + s;
}

// Digits of |v| rounded half away from zero to d decimals, as
// "<integer digits>.<d digits>" (integer part "0" when below one).
// The exact binary value is printed with d + 25 decimals (std::to_chars
// prints the exact expansion); digit d + 1 then decides the rounding. A carry
// through d + 25 nines cannot occur for a double at the magnitudes where
// digit d + 1 matters, so the truncated digits are exact enough.
std::string rounded_digits(double v, int d)
{
    const int extra = 25;
    const int prec = d + extra;
    // |v| < 1e30 and d <= 40 keep the text well inside this buffer.
    char buf[128];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, prec);
    if (ec != std::errc{}) return "*";
    std::string s(buf, end);
    std::size_t dot = s.find('.');
    std::string intpart = s.substr(0, dot);
    std::string frac = s.substr(dot + 1, static_cast<std::size_t>(d));
    const bool up = s[dot + 1 + static_cast<std::size_t>(d)] >= '5';
    std::string digits = intpart + frac;
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    std::string ip = digits.substr(0, digits.size() - static_cast<std::size_t>(d));
    std::string fp = digits.substr(digits.size() - static_cast<std::size_t>(d));
    return ip + "." + fp;
}

}  // namespace

std::string blanks(int n) { return std::string(n > 0 ? n : 0, ' '); }

std::string fit(std::string_view s, int w)
{
    std::string out(s.substr(0, static_cast<std::size_t>(w > 0 ? w : 0)));
    out.resize(static_cast<std::size_t>(w > 0 ? w : 0), ' ');
    return out;
}

std::string repeat(char c, int n) { return std::string(n > 0 ? n : 0, c); }

std::string fmt_i(int w, long long v) { return right(w, std::to_string(v)); }

std::string fmt_f(int w, int d, double v)
{
    if (w <= 0) return {};
    if (!std::isfinite(v) || d < 0 || d > 40) return stars(w);
    if (std::fabs(v) >= 1e30) return stars(w);  // far beyond any field
    std::string num = rounded_digits(v, d);     // "123.4500" or "0.0010"
    if (num == "*") return stars(w);
    const bool negative = std::signbit(v) && std::fabs(v) >= kSignedZeroMin;
    // Leading zero: present in num when |v| < 1 after rounding.
    const bool leading_zero = num.size() > 1 && num[0] == '0' && num[1] == '.';
    std::string with_sign = (negative ? "-" : "") + num;
    if (static_cast<int>(with_sign.size()) <= w) return right(w, with_sign);
    if (leading_zero) {
        std::string without = (negative ? "-" : "") + num.substr(1);
        // With d = 0 dropping the zero would leave a bare point.
        if (d > 0 && static_cast<int>(without.size()) <= w) return right(w, without);
    }
    return stars(w);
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

std::string fmt_g(int w, int d, double v)
{
    if (w <= 0) return {};
    if (!std::isfinite(v)) return stars(w);
    const double a = std::fabs(v);
    if (a == 0.0) return fmt_f(w - 4, d - 1, v) + blanks(4);
    // Fixed form for 0.1 - half unit <= |v| < 10**d - half unit.
    const double lo = 0.1 - 0.5 * std::pow(10.0, -d - 1);
    const double hi = std::pow(10.0, d) - 0.5;
    if (a >= lo && a < hi) {
        int k = 0;  // number of integer digits
        while (k < d && a >= std::pow(10.0, k) - 0.5 * std::pow(10.0, k - d)) ++k;
        return fmt_f(w - 4, d - k, v) + blanks(4);
    }
    return fmt_e(w, d, v);
}

std::string fmt_a(int w, std::string_view s)
{
    if (w <= 0) return {};
    if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, static_cast<std::size_t>(w)));
    return blanks(w - static_cast<int>(s.size())) + std::string(s);
}

}  // namespace kamir::io
