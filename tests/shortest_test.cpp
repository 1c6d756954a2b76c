// The shortest round-trip text of a double, checked against std::to_chars.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "io/shortest.h"

using namespace kamir::io;

namespace {

// The text of v, formed between guard bytes: a write outside the
// kShortestChars it may use shows as a marked text, never equal to the
// library's.
template <class Put>
std::string guarded(Put put)
{
    constexpr int kGuard = 16;
    char buf[kGuard + kShortestChars + kGuard];
    std::memset(buf, '#', sizeof buf);
    char* const start = buf + kGuard;
    std::string text(start, put(start));
    const auto untouched = [](const char* p) { return std::all_of(p, p + kGuard, [](char c) { return c == '#'; }); };
    if (!untouched(buf) || !untouched(start + kShortestChars)) text += " <written outside its room>";
    return text;
}

std::string shortest(double v)
{
    return guarded([v](char* p) { return put_shortest(p, v); });
}

// The text of v's packed decimal; empty when it has none.
std::string packed(double v)
{
    std::uint64_t code = 0;
    if (!pack_shortest(v, code)) return {};
    return guarded([code](char* p) { return put_packed(p, code); });
}

std::string reference(double v)
{
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

double from_text(const std::string& text)
{
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Compares both forms of v and -v; keeps the count and the first mismatch.
class Agreement {
public:
    void check(double v)
    {
        check_one(v);
        check_one(-v);
    }
    void expect_none() const
    {
        EXPECT_EQ(mismatches_, 0u) << "first: " << first_ << " checked " << checked_;
        EXPECT_GT(checked_, 0u);
    }

private:
    // Both the direct text and, where v packs, the text of its packed
    // decimal.
    void check_one(double v)
    {
        ++checked_;
        const std::string want = reference(v), direct = shortest(v), from_code = packed(v);
        if (direct == want && (from_code.empty() || from_code == want)) return;
        if (mismatches_++ == 0) first_ = want + " written as " + direct + " (packed: " + from_code + ")";
    }
    std::uint64_t checked_ = 0;
    std::uint64_t mismatches_ = 0;
    std::string first_;
};

// A random decimal of `digits` digits (first one nonzero) times 10^exp10.
double random_decimal(std::mt19937_64& rng, int digits, int exp10)
{
    std::string text(1, static_cast<char>('1' + rng() % 9));
    for (int k = 1; k < digits; ++k) text += static_cast<char>('0' + rng() % 10);
    return from_text(text + "e" + std::to_string(exp10));
}

TEST(ShortestText, WorkedValues)
{
    struct Case {
        double v;
        const char* text;
    };
    // Fixed unless the exponent form is shorter: "1e-05" (5) beats
    // "0.00001" (7); "10000" and "1e+04" tie, so fixed.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {0.00015, "0.00015"},       // 7 against "1.5e-04", 7: fixed
        {0.000015, "1.5e-05"},
        {10000.0, "10000"},
        {100000.0, "1e+05"},
        {123400000.0, "123400000"},  // 9 against "1.234e+08", 9
        {1234000000.0, "1.234e+09"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e100, "1e+100"},
        {1e-100, "1e-100"},
        {5e-324, "5e-324"},          // smallest subnormal
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {-1.7976931348623157e308, "-1.7976931348623157e+308"},
        {std::ldexp(1.0, 60), "1152921504606846976"},  // a whole number prints all its digits
        {123456.789, "123456.789"},
        {-123.25, "-123.25"},
        {0.5, "0.5"},
        {-0.0050812333802765786, "-0.0050812333802765786"},  // 17 digits after "0.00"
        {0.026879340561172346, "0.026879340561172346"},
        {0.123456789012345, "0.123456789012345"},      // 15 digits after the point, the first at the start
        {0.00012345678901, "0.00012345678901"},        // 14 digits after the point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortest(c.v), c.text);
        EXPECT_EQ(reference(c.v), c.text);
    }
}

// What packs: finite nonzero values without zeros after their digits and
// with at most 63 digits after the point.
TEST(ShortestText, PackedDecimals)
{
    const struct {
        double v;
        bool packs;
    } cases[] = {
        {0.0, false}, {-0.0, false}, {std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false}, {300.0, false}, {1e22, false},
        {3.0, true}, {-3.0, true}, {0.5, true}, {-0.0023588791708042105, true}, {123.25, true},
        {1e-63, true}, {1.5e-47, true}, {1e-64, false}, {5e-324, false}, {1.7976931348623157e308, false},
    };
    std::uint64_t code = 0;
    if (!pack_shortest(0.5, code)) GTEST_SKIP() << "this build forms the text with the standard library";
    for (const auto& c : cases) {
        EXPECT_EQ(pack_shortest(c.v, code), c.packs) << c.v;
        if (c.packs) {
            EXPECT_EQ(packed(c.v), reference(c.v));
        }
    }
}

TEST(ShortestText, AgreesWithToCharsOnRandomBitPatterns)
{
    std::mt19937_64 rng(20261213);
    Agreement agree;
    for (int k = 0; k < 12'000'000; ++k) {
        const double v = std::bit_cast<double>(rng() & 0x7fffffffffffffffu);
        if (std::isfinite(v)) agree.check(v);
    }
    // Subnormals: the exponent field zero.
    for (int k = 0; k < 2'000'000; ++k) agree.check(std::bit_cast<double>(rng() & 0x000fffffffffffffu));
    agree.expect_none();
}

TEST(ShortestText, AgreesWithToCharsOnRandomMagnitudes)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> log10_of(-320.0, 300.0);
    Agreement agree;
    for (int k = 0; k < 6'000'000; ++k) {
        const double e = log10_of(rng);
        agree.check(std::pow(10.0, e) * (1.0 + 1e-3 * static_cast<double>(rng() % 1000)));
    }
    agree.expect_none();
}

TEST(ShortestText, AgreesWithToCharsAroundTheFixedOrExponentChoice)
{
    // Every digit count with every exponent where fixed and exponent forms
    // swap, and far beyond, each with random digits and both neighbours.
    std::mt19937_64 rng(7);
    Agreement agree;
    for (int digits = 1; digits <= 17; ++digits) {
        for (int exp10 = -digits - 30; exp10 <= 30; ++exp10) {
            for (int k = 0; k < 2'000; ++k) {
                const double v = random_decimal(rng, digits, exp10);
                agree.check(v);
                agree.check(std::nextafter(v, 0.0));
                agree.check(std::nextafter(v, INFINITY));
            }
        }
    }
    agree.expect_none();
}

TEST(ShortestText, AgreesWithToCharsOnIntegersAndPowers)
{
    std::mt19937_64 rng(99);
    Agreement agree;
    for (int n = 0; n <= 2'000'000; ++n) agree.check(static_cast<double>(n));
    for (int k = 0; k < 2'000'000; ++k) {
        agree.check(static_cast<double>(rng()));
        agree.check(static_cast<double>(rng() >> (rng() % 64)));
    }
    for (int e = -1074; e <= 1023; ++e) {
        const double two = std::ldexp(1.0, e);
        for (const double v : {two, std::nextafter(two, 0.0), std::nextafter(two, INFINITY), 3.0 * two}) agree.check(v);
    }
    for (int e = -323; e <= 308; ++e) {
        const double ten = from_text("1e" + std::to_string(e));
        for (const double v : {ten, std::nextafter(ten, 0.0), std::nextafter(ten, INFINITY)}) agree.check(v);
    }
    agree.check(std::numeric_limits<double>::max());
    agree.check(std::numeric_limits<double>::min());
    agree.check(std::numeric_limits<double>::denorm_min());
    agree.expect_none();
}

TEST(ShortestText, AgreesWithToCharsOnEveryFourDigitGroupInEveryPlace)
{
    // The digits are formed four at a time: every group value at each
    // place of a 15-digit significand (which reads back to the same
    // digits), as a whole number, with a point inside, after "0." and
    // "0.00", and with an exponent.
    Agreement agree;
    for (int x = 0; x < 10000; ++x) {
        const std::string group = std::to_string(10000 + x).substr(1);
        for (const std::size_t place : {1, 5, 9, 11}) {
            std::string digits = "123456789123456";
            digits.replace(place, 4, group);
            for (const char* exponent : {"e0", "e-10", "e-15", "e-17", "e-40", "e40"})
                agree.check(from_text(digits + exponent));
        }
    }
    agree.expect_none();
}

TEST(ShortestText, NonFiniteValuesAsTheLibraryWritesThem)
{
    for (const double v : {INFINITY, -INFINITY, NAN, -NAN}) EXPECT_EQ(shortest(v), reference(v));
}

}  // namespace
