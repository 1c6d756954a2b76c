// Reading fixed-column fields and free-format lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/records.h"
#include "support.h"

using namespace kamir::io;
using kamir::test::ScratchDir;

namespace {

TEST(FixedColumns, RealFieldsFollowFortranRules)
{
    struct Case {
        const char* text;
        int d;
        double value;
    } cases[] = {
        {"        123456", 4, 12.3456},   // implied decimals
        {"   123.456    ", 4, 123.456},   // a written point wins
        {"   1 2 3.5    ", 4, 123.5},     // blanks inside are ignored
        {"              ", 4, 0.0},       // empty reads 0
        {"     -1234", 6, -0.001234},
        {"   1.5E2", 4, 150.0},
        {"   15E2", 1, 150.0},            // implied decimals on the mantissa
        {"   1.5D-2", 4, 0.015},
        {"   1.5-2", 4, 0.015},           // exponent sign without letter
        {"   +7.", 0, 7.0},
    };
    for (const auto& c : cases) {
        auto v = parse_fixed_real(c.text, c.d);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    for (const char* bad : {"12a.5", "1.2.3", "-", "E5", "1.5E", "abc"})
        EXPECT_FALSE(parse_fixed_real(bad, 4).has_value()) << bad;
}

TEST(FixedColumns, IntegerFields)
{
    EXPECT_EQ(parse_fixed_int("   "), 0);
    EXPECT_EQ(parse_fixed_int(" 1 2"), 12);
    EXPECT_EQ(parse_fixed_int("-7"), -7);
    EXPECT_FALSE(parse_fixed_int("1.0").has_value());
    EXPECT_FALSE(parse_fixed_int("x").has_value());
    EXPECT_FALSE(parse_fixed_int("99999999999").has_value());
}

TEST(FixedColumns, RecordNamesFileLineAndFieldOnError)
{
    ScratchDir dir;
    TextFile f;
    ASSERT_TRUE(f.open(dir.write("punkte.txt", "first\nP1          12a.5678      \n")));
    FixedRecord::read(f, "Punkt");
    FixedRecord rec = FixedRecord::read(f, "Punkt");
    EXPECT_EQ(rec.text(1, 11), "P1         ");
    EXPECT_EQ(rec.text(40, 5), "     ");  // beyond the line: blanks
    try {
        rec.real(13, 15, 4, "H0");
        FAIL() << "no error";
    } catch (const InputError& e) {
        EXPECT_EQ(e.file, dir.path("punkte.txt"));
        EXPECT_EQ(e.line, 2);
        EXPECT_EQ(e.field, "H0 (Spalten 13-27)");
        EXPECT_EQ(e.found, "12a.5678       ");  // columns 13-27, blank past the end
        EXPECT_EQ(e.kind, InputError::Kind::NotANumber);
    }
    try {
        FixedRecord::read(f, "Punkt");
        FAIL() << "no error";
    } catch (const InputError& e) {
        EXPECT_EQ(e.kind, InputError::Kind::EndOfFile);
        EXPECT_EQ(e.line, 3);
    }
}

// Values checked against the C library reading the same decimal number
// written plainly (digits and a power of ten), which rounds it once.
TEST(FixedColumns, RealFieldsRoundLikeTheDecimalNumberTheyWrite)
{
    const std::string digits90(90, '7');
    struct Case {
        std::string text;
        int d;
        std::string plain;  // the same number for strtod
    } cases[] = {
        {"0.1", 0, "1e-1"},
        {"   3500123.4567", 4, "35001234567e-4"},
        // 1 + 2^-53, halfway between two doubles, and just above it.
        {"1.00000000000000011102230246251565404236316680908203125", 0,
         "100000000000000011102230246251565404236316680908203125e-53"},
        {"-1.00000000000000011102230246251565404236316680908203126", 0,
         "-100000000000000011102230246251565404236316680908203126e-53"},
        {"123456789012345", 9, "123456789012345e-9"},      // implied decimals
        {"4.9E-324", 0, "49e-325"},                        // the smallest subnormal
        {"2.4703282292062328E-324", 0, "24703282292062328e-340"},  // rounds to it
        {"1E-400", 0, "1e-400"},                           // below every double: reads 0
        {"." + digits90, 0, digits90 + "e-90"},             // longer than any buffer
    };
    for (const auto& c : cases) {
        auto v = parse_fixed_real(c.text, c.d);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, std::strtod(c.plain.c_str(), nullptr)) << c.text;
    }
    EXPECT_EQ(*parse_list_real("1D-400"), 0.0);
    // Beyond 1e15 in magnitude, or beyond any double: refused.
    for (const char* bad : {"1E16", "-1000000000000001", "1E400", "9.9Q999999"})
        EXPECT_FALSE(parse_fixed_real(bad, 0).has_value()) << bad;
    EXPECT_EQ(*parse_fixed_real("1E15", 0), 1e15);
}

TEST(FixedColumns, IntegerLimits)
{
    EXPECT_EQ(parse_fixed_int("2147483647"), 2147483647);
    EXPECT_EQ(parse_fixed_int("-2147483648"), -2147483648LL);
    EXPECT_EQ(parse_fixed_int("0000000000002147483647"), 2147483647);  // leading zeros
    EXPECT_FALSE(parse_fixed_int("2147483648").has_value());
    EXPECT_FALSE(parse_fixed_int("+-1").has_value());
    EXPECT_EQ(parse_list_int("+12"), 12);
}

// The file is read in blocks: lines, CR LF pairs and over-long lines that
// straddle a block's end read as they would one character at a time.
TEST(TextFileLines, LinesAcrossBlocksReadAsWritten)
{
    std::vector<std::string> lines;
    std::string content;
    for (int k = 0; content.size() < 700 * 1024; ++k) {
        const std::string line(static_cast<std::size_t>((k * 7919) % 3001), static_cast<char>('a' + k % 26));
        lines.push_back(line);
        content += line + (k % 3 == 0 ? "\r\n" : "\n");
    }
    content += "no line end\r";  // last line without LF keeps nothing else
    lines.push_back("no line end");
    ScratchDir dir;
    TextFile f;
    ASSERT_TRUE(f.open(dir.write("blocks.txt", content)));
    std::string line;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ASSERT_TRUE(f.next(line)) << k;
        ASSERT_EQ(line, lines[k]) << k;
        ASSERT_EQ(f.line_number(), static_cast<long>(k + 1));
    }
    EXPECT_FALSE(f.next(line));
    EXPECT_FALSE(f.next(line));
    ASSERT_TRUE(f.rewind());
    long count = 0;
    while (f.skip()) ++count;
    EXPECT_EQ(count, static_cast<long>(lines.size()));
    ASSERT_TRUE(f.rewind());
    ASSERT_TRUE(f.next(line));
    EXPECT_EQ(line, lines[0]);
}

TEST(TextFileLines, OverlongLineNamesItsLength)
{
    // 300,000 characters: longer than a block of the reader as well.
    const std::size_t length = 300000;
    ScratchDir dir;
    const std::string path = dir.write("long.txt", "kurz\n" + std::string(length, 'x') + "\r\nnach\n");
    for (bool keep : {true, false}) {
        TextFile f;
        ASSERT_TRUE(f.open(path));
        std::string line;
        ASSERT_TRUE(f.next(line));
        try {
            keep ? f.next(line) : f.skip();
            FAIL() << "no error";
        } catch (const InputError& e) {
            EXPECT_EQ(e.kind, InputError::Kind::TooLong);
            EXPECT_EQ(e.line, 2);
            EXPECT_EQ(e.found, std::to_string(length + 1));  // the CR counts
        }
        ASSERT_TRUE(f.next(line));  // reading goes on after the long line
        EXPECT_EQ(line, "nach");
    }
    // A line of the limit's length reads; a CR after it makes it too long.
    TextFile f;
    const std::string longest(TextFile::kMaxLine, 'y');
    ASSERT_TRUE(f.open(dir.write("limit.txt", longest + "\n" + longest + "\r\n")));
    std::string line;
    ASSERT_TRUE(f.next(line));
    EXPECT_EQ(line, longest);
    EXPECT_THROW(f.next(line), InputError);
}

TEST(FreeFormat, ValuesSeparatedByBlanksAndCommas)
{
    ScratchDir dir;
    TextFile f;
    ASSERT_TRUE(f.open(dir.write("c.txt", "  10, 2  0.05,0.9 extra\n3*7\n1,,3\n4 / 9\n")));
    int n = 0, m = 0;
    double a = 0, b = 0;
    ListRead(f, "Zeile").integer(n, "N").integer(m, "M").real(a, "A").real(b, "B");
    EXPECT_EQ(n, 10);
    EXPECT_EQ(m, 2);
    EXPECT_DOUBLE_EQ(a, 0.05);
    EXPECT_DOUBLE_EQ(b, 0.9);
    int x = 0, y = 0, z = 0;
    ListRead(f, "Zeile").integer(x, "X").integer(y, "Y").integer(z, "Z");
    EXPECT_EQ(x + y + z, 21);  // repeat count
    int p = 0, q = 5, r = 0;
    ListRead(f, "Zeile").integer(p, "P").integer(q, "Q").integer(r, "R");
    EXPECT_EQ(p, 1);
    EXPECT_EQ(q, 5);  // null value keeps the variable
    EXPECT_EQ(r, 3);
    int s = 0, t = -1;
    ListRead(f, "Zeile").integer(s, "S").integer(t, "T");
    EXPECT_EQ(s, 4);
    EXPECT_EQ(t, -1);  // slash ends the read
}

TEST(FreeFormat, TooFewValuesRunOnToTheNextLine)
{
    ScratchDir dir;
    TextFile f;
    ASSERT_TRUE(f.open(dir.write("c.txt", "\n  2\n5 6\n7\n")));
    int a = 0, b = 0;
    ListRead(f, "Zeile 4").integer(a, "IFALL");  // empty line 1: takes line 2
    EXPECT_EQ(a, 2);
    ListRead(f, "Zeile").integer(a, "A").integer(b, "B");
    EXPECT_EQ(f.line_number(), 3);
    int c = 0, d = 0;
    // Line 4 holds one value; the run-on meets the end of the file.
    EXPECT_THROW(ListRead(f, "Zeile").integer(c, "C").integer(d, "D"), InputError);
    EXPECT_EQ(c, 7);
}

TEST(FreeFormat, ErrorsNameFieldAndLine)
{
    ScratchDir dir;
    TextFile f;
    ASSERT_TRUE(f.open(dir.write("c.txt", "2.5 1\n")));
    int a = 0;
    try {
        ListRead(f, "Berechnungsfall").integer(a, "IFALL");
        FAIL();
    } catch (const InputError& e) {
        EXPECT_EQ(e.kind, InputError::Kind::NotAnInteger);
        EXPECT_EQ(e.line, 1);
        EXPECT_EQ(e.found, "2.5");
        EXPECT_NE(e.field.find("IFALL"), std::string::npos);
    }
}

}  // namespace
