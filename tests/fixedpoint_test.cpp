// The fast fixed-point fields against independent references: Fw.d against
// the plain digit-string implementation it replaced (exact expansion, then
// rounding of the digit text), and the round-to-nearest kernel against
// std::to_chars itself.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "io/fields.h"

using namespace kamir::io;

namespace {

// --- Reference: Fw.d through the exact expansion and string rounding -----

std::string ref_stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

// Right-aligns s in w columns; text longer than the field becomes w asterisks, e.g. w = 5 and
// "0.13" give " 0.13".
std::string ref_right(int w, const std::string& s)
{
    if (static_cast<int>(s.size()) > w) return ref_stars(w);
    return std::string(w - s.size(), ' ') + s;
}

std::string ref_rounded_digits(double v, int d)
{
    // Twenty-five digits beyond the field keep the digit that decides the rounding close to the
    // exact expansion of the double.
    const int prec = d + 25;
    char buf[128];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, prec);
    // The "*" result is a marker that ref_fmt_f turns into a field of asterisks.
    if (ec != std::errc{}) return "*";
    std::string s(buf, end);
    std::size_t dot = s.find('.');
    std::string intpart = s.substr(0, dot);
    std::string frac = s.substr(dot + 1, static_cast<std::size_t>(d));
    // Half away from zero on the magnitude: only the first dropped digit is looked at, so 0.125
    // with d = 2 gives digits "012" with next digit '5' and becomes "013".
    const bool up = s[dot + 1 + static_cast<std::size_t>(d)] >= '5';
    std::string digits = intpart + frac;
    // Carry through trailing nines: 9.96 with d = 1 turns "99" into "00", then a leading '1' is
    // inserted, giving "100", which prints as "10.0".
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
    // The last d digits form the fraction; with d = 0 the fraction is empty and the text ends in
    // the point, as "88." does.
    std::string ip = digits.substr(0, digits.size() - static_cast<std::size_t>(d));
    std::string fp = digits.substr(digits.size() - static_cast<std::size_t>(d));
    return ip + "." + fp;
}

std::string ref_fmt_f(int w, int d, double v)
{
    if (w <= 0) return {};
    if (!std::isfinite(v) || d < 0 || d > 40) return ref_stars(w);
    // From 1e30 up every field is asterisks, whatever its width.
    if (std::fabs(v) >= 1e30) return ref_stars(w);
    std::string num = ref_rounded_digits(v, d);
    if (num == "*") return ref_stars(w);
    // The minus sign needs both the sign bit and a magnitude of at least 1e-10, so -0.0 and -5e-11
    // print unsigned while -2e-10 keeps its sign.
    const bool negative = std::signbit(v) && std::fabs(v) >= 1e-10;
    const bool leading_zero = num.size() > 1 && num[0] == '0' && num[1] == '.';
    std::string with_sign = (negative ? "-" : "") + num;
    if (static_cast<int>(with_sign.size()) <= w) return ref_right(w, with_sign);
    // The leading zero is dropped only when the full text does not fit and d > 0: F8.7 of 0.001
    // needs 9 characters as "0.0010000" and so prints ".0010000".
    if (leading_zero) {
        std::string without = (negative ? "-" : "") + num.substr(1);
        if (d > 0 && static_cast<int>(without.size()) <= w) return ref_right(w, without);
    }
    return ref_stars(w);
}

// std::to_chars with a precision rounds the exact binary value to nearest, ties to even; the 400
// bytes hold the largest double's integer digits plus the decimals.
std::string ref_nearest(double v, int d)
{
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    EXPECT_EQ(res.ec, std::errc{});
    return std::string(buf, res.ptr);
}

std::string nearest(double v, int d)
{
    std::string out;
    // Starts from an empty string, so the result is only what append_fixed_nearest writes.
    append_fixed_nearest(out, v, d);
    return out;
}

// --- Values ---------------------------------------------------------------

struct Field {
    int w, d;
};

// The Fw.d fields of the reports and results files, the F16.d forms of
// G20.10, and wide fields that show every digit.
std::vector<Field> fields_in_use()
{
    std::vector<Field> f = {{9, 5},  {9, 4},   {12, 5}, {10, 6}, {7, 5},  {5, 3},  {10, 5}, {6, 4},
                            {4, 1},  {7, 4},   {5, 1},  {3, 1},  {4, 0},  {6, 1},  {8, 5},  {8, 7},
                            {11, 5}, {7, 1},   {6, 3},  {15, 4}, {12, 3}, {8, 4},  {3, 0},  {15, 5},
                            {15, 2}, {12, 6},  {12, 10}, {10, 4}, {8, 3},  {5, 2},  {5, 0},  {12, 8},
                            {12, 2}, {10, 3},  {10, 1}, {9, 6},  {2, 1},  {14, 6}, {12, 9}, {1, 1}};
    // Every d from 0 to 10 in the 16-column form of G20.10.
    for (int d = 0; d <= 10; ++d) f.push_back({16, d});
    // Below 1e30 an 80-column field holds at most 30 integer digits, a point and 40 decimals, so
    // these fields never overflow and every digit is compared.
    for (int d = 0; d <= 40; ++d) f.push_back({80, d});
    return f;
}

// Doubles spread over the magnitudes that fit the fields, with random sign:
// uniform mantissa bits under a random binary exponent.
double random_double(std::mt19937_64& rng, int min_exp, int max_exp)
{
    std::uniform_int_distribution<int> exp(min_exp, max_exp);
    const std::uint64_t bits = rng();
    // The top 52 bits form the mantissa; the sign comes from the lowest bit, which the shift
    // drops, so sign and mantissa do not depend on each other.
    const double mant = 1.0 + static_cast<double>(bits >> 12) * 0x1p-52;
    const double v = std::ldexp(mant, exp(rng));
    return (bits & 1) ? -v : v;
}

// Decimal-looking values k / 10^m, as read from input files: most lie next
// to a decimal tie of some field.
double random_decimal(std::mt19937_64& rng)
{
    std::uniform_int_distribution<int> m(0, 14);
    // Up to 13 digits divided by 10^0 through 10^14.
    std::uniform_int_distribution<long long> k(-9'999'999'999'999LL, 9'999'999'999'999LL);
    return static_cast<double>(k(rng)) / std::pow(10.0, m(rng));
}

// Exact binary ties of d decimals: (2j + 1) / 2^(d + 1) lies halfway
// between two multiples of 10^-d, and its neighbours one ulp either side.
std::vector<double> ties_and_neighbours(std::mt19937_64& rng, int d, int count)
{
    std::vector<double> out;
    std::uniform_int_distribution<long long> j(0, (1LL << 40) - 1);
    for (int i = 0; i < count; ++i) {
        // (2j + 1) * 2^-(d + 1) equals (2j + 1) * 5^(d + 1) / 10^(d + 1), and its digit at place d
        // + 1 is the final 5, so it is an exact tie; e.g. d = 2 and j = 0 give 0.125. Shifting by
        // i % 40 mixes small and large numerators.
        const double t = std::ldexp(static_cast<double>(2 * (j(rng) >> (i % 40)) + 1), -(d + 1));
        for (double v : {t, -t})
            for (double x : {v, std::nextafter(v, 0.0), std::nextafter(v, 2 * v)}) out.push_back(x);
    }
    return out;
}

// Values around the carries into a new integer digit: 10^k and the rounding
// boundary 10^k - 10^-d / 2, each with its neighbours.
std::vector<double> near_powers_of_ten(int d)
{
    std::vector<double> out;
    for (int k = -12; k <= 17; ++k) {
        const double p = std::pow(10.0, k);
        // For d = 1 and k = 2 these are 100 and 99.95, the values where a third integer digit
        // appears.
        for (double b : {p, p - 0.5 * std::pow(10.0, -d)}) {
            double x = b;
            // Three ulps below the boundary, then seven consecutive values upward, each with both
            // signs.
            for (int s = 0; s < 3; ++s) x = std::nextafter(x, 0.0);
            for (int s = 0; s < 7; ++s, x = std::nextafter(x, 1e300)) {
                out.push_back(x);
                out.push_back(-x);
            }
        }
    }
    return out;
}

std::vector<double> special_values()
{
    const double inf = std::numeric_limits<double>::infinity();
    // Signed zeros, infinities, NaNs of both signs, subnormal and extreme doubles, values around
    // the 1e-10 sign threshold, 2^53, the 1e30 cutoff, and exact halves.
    return {0.0,      -0.0,     inf,      -inf,     std::numeric_limits<double>::quiet_NaN(),
            -std::numeric_limits<double>::quiet_NaN(),  std::numeric_limits<double>::denorm_min(),
            -std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
            std::numeric_limits<double>::max(),         -std::numeric_limits<double>::max(),
            1e-10,    -1e-10,   std::nextafter(-1e-10, 0.0), 9.99e-11, -5e-11,
            0x1p50,   -0x1p50,  std::nextafter(0x1p50, 0.0), 0x1p53, 1e15, 1e16, 1e22, 1e29,
            -1e29,    1e30,     std::nextafter(1e30, 0.0), 1e300, -1e300, 0.5, -0.5, 1.5, 2.5};
}

void expect_f_matches(const Field& f, double v)
{
    // The "<" prefix shows that append_f adds to the string and leaves what is already there in
    // place.
    std::string got = "<";  // appending keeps what is already there
    append_f(got, f.w, f.d, v);
    ASSERT_EQ(got, "<" + ref_fmt_f(f.w, f.d, v)) << "F" << f.w << "." << f.d << " of " << v;
}

void expect_nearest_matches(double v, int d)
{
    std::string got = "<";
    append_fixed_nearest(got, v, d);
    ASSERT_EQ(got, "<" + ref_nearest(v, d)) << "d = " << d << " of " << v;
}

TEST(FixedPointFields, RandomValuesMatchTheExactExpansion)
{
    // A fixed seed makes every failing value reproducible.
    std::mt19937_64 rng(20261213);
    const std::vector<Field> fields = fields_in_use();
    std::uniform_int_distribution<std::size_t> pick(0, fields.size() - 1);
    for (int i = 0; i < 6'000'000; ++i) {
        const Field f = fields[pick(rng)];
        // Binary exponents -40 to 60 span about 9e-13 to 2.3e18.
        ASSERT_NO_FATAL_FAILURE(expect_f_matches(f, random_double(rng, -40, 60)));
        ASSERT_NO_FATAL_FAILURE(expect_f_matches(f, random_decimal(rng)));
    }
}

TEST(FixedPointFields, TiesBoundariesAndSpecialValuesMatchTheExactExpansion)
{
    std::mt19937_64 rng(7);
    for (const Field& f : fields_in_use()) {
        for (double v : ties_and_neighbours(rng, f.d, 2000)) ASSERT_NO_FATAL_FAILURE(expect_f_matches(f, v));
        for (double v : near_powers_of_ten(f.d)) ASSERT_NO_FATAL_FAILURE(expect_f_matches(f, v));
        for (double v : special_values()) ASSERT_NO_FATAL_FAILURE(expect_f_matches(f, v));
    }
}

TEST(FixedPointFields, ExactTiesRoundAwayFromZero)
{
    // Hand-checked: exact binary ties, and decimal texts lying just below one.
    struct Case {
        int w, d;
        double v;
        const char* out;
    };
    // 9.75 is an exact tie and rounds up to 9.8; either rounding of 99.95 needs more than three
    // columns.
    const Case cases[] = {
        {5, 2, 0.125, " 0.13"},   {5, 2, -0.125, "-0.13"},  {4, 0, 0.5, "  1."},
        {4, 0, 2.5, "  3."},      {4, 0, -2.5, " -3."},     {6, 3, 1.0625, " 1.063"},
        {3, 2, 0.375, ".38"},     {4, 1, 9.95, " 9.9"},     // 9.95 is 9.9499... in binary
        {4, 1, 9.75, " 9.8"},     {3, 1, 9.95, "9.9"},      {3, 1, 99.95, "***"},
    };
    for (const Case& c : cases) EXPECT_EQ(fmt_f(c.w, c.d, c.v), c.out) << c.v;
}

TEST(FixedPointNearest, RandomValuesMatchToChars)
{
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<int> decimals(0, 25);
    for (int i = 0; i < 4'000'000; ++i) {
        const int d = decimals(rng);
        ASSERT_NO_FATAL_FAILURE(expect_nearest_matches(random_double(rng, -40, 60), d));
        ASSERT_NO_FATAL_FAILURE(expect_nearest_matches(random_decimal(rng), d));
    }
    // Subnormals up to the largest double: long integer and fraction strings that still fit the
    // 400-byte buffer.
    for (int i = 0; i < 20'000; ++i)  // the whole range, long digit strings
        ASSERT_NO_FATAL_FAILURE(expect_nearest_matches(random_double(rng, -1074, 1023), decimals(rng)));
}

TEST(FixedPointNearest, TiesBoundariesAndSpecialValuesMatchToChars)
{
    std::mt19937_64 rng(11);
    for (int d = 0; d <= 30; ++d) {
        for (double v : ties_and_neighbours(rng, d, 5000)) ASSERT_NO_FATAL_FAILURE(expect_nearest_matches(v, d));
        for (double v : near_powers_of_ten(d)) ASSERT_NO_FATAL_FAILURE(expect_nearest_matches(v, d));
        for (double v : special_values()) ASSERT_NO_FATAL_FAILURE(expect_nearest_matches(v, d));
    }
}

TEST(FixedPointNearest, ExactTiesRoundToEven)
{
    // Hand-checked ties: the even neighbour wins, the sign stays.
    EXPECT_EQ(nearest(0.125, 2), "0.12");
    EXPECT_EQ(nearest(0.375, 2), "0.38");
    EXPECT_EQ(nearest(2.5, 0), "2");
    EXPECT_EQ(nearest(3.5, 0), "4");
    // Unlike Fw.d, the nearest kernel keeps the sign of a value that rounds to zero, and of -0.0.
    EXPECT_EQ(nearest(-0.5, 0), "-0");
    EXPECT_EQ(nearest(-0.0, 3), "-0.000");
    EXPECT_EQ(nearest(1e-7, 2), "0.00");
    // With d = 0 no decimal point is written.
    EXPECT_EQ(nearest(123456.0, 0), "123456");
}

}  // namespace
