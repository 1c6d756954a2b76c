// Output fields follow the Fortran edit descriptors.
#include <gtest/gtest.h>

#include <cmath>

#include "io/fields.h"

using namespace kamir::io;

namespace {

struct FCase {
    int w, d;
    double v;
    const char* out;
};

TEST(OutputFields, FixedPointFollowsFortranRules)
{
    const FCase cases[] = {
        {9, 5, 1.234567, "  1.23457"},
        {8, 7, 0.001, ".0010000"},       // no room for the leading zero
        {9, 7, 0.001, "0.0010000"},      // room for it
        {2, 1, 0.0, ".0"},
        {4, 0, 87.0, " 87."},            // d = 0 ends in the point
        {4, 0, 87.5, " 88."},
        {5, 2, 0.125, " 0.13"},          // exact tie rounds away from zero
        {5, 2, -0.125, "-0.13"},
        {5, 2, 2.675, " 2.67"},          // 2.675 is 2.67499999... in binary
        {5, 2, -0.001, "-0.00"},         // negative value rounding to zero keeps its sign
        {5, 2, -0.0, " 0.00"},           // exact zero carries no sign
        {5, 2, -2e-10, "-0.00"},         // above the noise level: signed
        {5, 2, -5e-11, " 0.00"},         // rounding noise prints like zero
        {16, 9, -9e-11, "     0.000000000"},
        {4, 2, -0.5, "-.50"},
        {3, 1, 99.96, "***"},            // rounds to 100.0: too wide
        {4, 1, -9.99, "****"},
        {6, 3, 1e40, "******"},
        {6, 3, NAN, "******"},
        {10, 4, 12.3456, "   12.3456"},
        {12, 5, -1234.567891, " -1234.56789"},
        {3, 1, 0.96, "1.0"},             // carry into the integer part
        {3, 1, 0.95, "0.9"},             // 0.95 is 0.94999... in binary
    };
    for (const FCase& c : cases)
        EXPECT_EQ(fmt_f(c.w, c.d, c.v), c.out) << "F" << c.w << "." << c.d << " of " << c.v;
}

TEST(OutputFields, IntegerTextAndBlanks)
{
    EXPECT_EQ(fmt_i(4, 17), "  17");
    EXPECT_EQ(fmt_i(3, -17), "-17");
    EXPECT_EQ(fmt_i(3, 1000), "***");
    EXPECT_EQ(fmt_i(3, -100), "***");
    EXPECT_EQ(fmt_a(11, "P1"), "         P1");      // Fortran right-aligns short texts
    EXPECT_EQ(fmt_a(3, "ABCDEF"), "ABC");
    EXPECT_EQ(fit("P1", 5), "P1   ");
    EXPECT_EQ(fit("ABCDEF", 3), "ABC");
    Rec r;
    r << X(1) << I(4, 12) << X(2) << A(11, "VON        ") << F(9, 5, -0.5);
    EXPECT_EQ(r.str(), "   12  VON         -0.50000");
}

TEST(OutputFields, GeneralFormUsesExponentOutsideFixedRange)
{
    EXPECT_EQ(fmt_g(20, 10, -0.1234567890e-10), "   -0.1234567890E-10");
    EXPECT_EQ(fmt_g(20, 10, 5e-11), "    0.5000000000E-10");
    EXPECT_EQ(fmt_g(20, 10, 0.0), "     0.000000000    ");  // F16.9 then four blanks
    EXPECT_EQ(fmt_g(20, 10, 1.5), "     1.500000000    ");
    EXPECT_EQ(fmt_g(20, 10, 1e12), "    0.1000000000E+13");
    EXPECT_EQ(fmt_e(10, 3, 1.0e-120), " 0.100-119");
}

}  // namespace
