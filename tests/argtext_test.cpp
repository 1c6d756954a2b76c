// Taking the argument text apart and naming the results file.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/argtext.h"
#include "core/files.h"

using namespace kamir;

namespace {

std::string padded(std::string s)
{
    s.resize(805, ' ');
    return s;
}

TEST(ArgumentText, FieldsBetweenCommas)
{
    struct Case {
        std::string text;
        int ikons;
        const char *control, *report, *coords;
    } cases[] = {
        {padded("a.agl,a.aus,a.koo,"), 0, "a.agl", "a.aus", "a.koo"},
        {padded("a.agl,a.aus,a.koo,rest,more,"), 0, "a.agl", "a.aus", "a.koo"},
        {padded("a.agl,a.aus"), 0, "a.agl", "", ""},            // no second comma
        {padded("a.agl a.aus a.koo"), 0, "", "", ""},         // no comma at all
        {padded("  a.agl,a.aus,a.koo,"), 1, "", "", ""},        // blank first: console mode
        {padded("x, y ,,"), 0, "x", " y ", ""},                 // names kept as they stand
        {std::string("a,b\0,c,", 7), 0, "a", "", ""},           // a zero byte ends the text
        {std::string(), 1, "", "", ""},                         // empty text reads as blanks
    };
    for (const Case& c : cases) {
        Arguments a = ARGTXT(c.text.c_str());
        EXPECT_EQ(a.IKONS, c.ikons) << c.text;
        EXPECT_EQ(trim_name(a.control), trim_name(c.control)) << c.text;
        EXPECT_EQ(a.report, c.report) << c.text;
        EXPECT_EQ(trim_name(a.coords), c.coords) << c.text;
    }
}

TEST(ArgumentText, ReadsAtMost805CharactersAndCutsNamesAt256)
{
    std::string longname(300, 'n');
    Arguments a = ARGTXT(padded(longname + ",r,k,").c_str());
    EXPECT_EQ(a.control, std::string(256, 'n'));
    EXPECT_EQ(a.report, "r");

    // The third comma stands at position 806: it is never seen.
    std::string text = "c," + std::string(400, 'r') + "," + std::string(402, 'k') + ",";
    ASSERT_EQ(text.find_last_of(','), 805u);
    Arguments b = ARGTXT(text.c_str());
    EXPECT_EQ(trim_name(b.coords), "");
}

TEST(ArgumentText, ReadsAtMostTheGivenLength)
{
    const std::string text = "a.agl,a.aus,,";
    EXPECT_EQ(argument_text(text.c_str(), 5), "a.agl");
    EXPECT_EQ(argument_text(text.c_str(), 100), text);  // the zero byte ends it
    EXPECT_EQ(argument_text(text.c_str(), 0), "");
    EXPECT_EQ(argument_text(text.c_str(), -3), "");
    EXPECT_EQ(argument_text(nullptr, 10), "");
    const std::string long_text(900, 'x');
    EXPECT_EQ(argument_text(long_text.c_str(), 900), std::string(805, 'x'));
}

TEST(ArgumentText, FourthFieldLimitsTheCofactorExport)
{
    EXPECT_EQ(ARGTXT(padded("a,b,c,4096,").c_str()).kov_limit, "4096");
    const Arguments console = ARGTXT(padded(" ,,,7,").c_str());
    EXPECT_EQ(console.IKONS, 1);
    EXPECT_EQ(console.kov_limit, "7");
    EXPECT_EQ(console.report, "");
    const struct {
        const char* field;
        std::optional<std::uint64_t> mb;
    } cases[] = {{"", 1024},       {"   ", 1024},       {" 2048 ", 2048},
                 {"1", 1},         {"0", std::nullopt}, {"12a", std::nullopt},
                 {"-5", std::nullopt}, {"1 2", std::nullopt}, {"1099511627776", 1099511627776u},
                 {"1099511627777", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(kov_limit_mb(c.field), c.mb) << c.field;
}

TEST(ArgumentText, FifthFieldNamesTheCoordinateSystem)
{
    const struct {
        std::string text;
        const char *crs, *kov_limit;
    } cases[] = {
        {padded("a.agl,a.aus,a.koo,"), "", ""},  // the front end's text of old
        {padded("a,b,c,4096,"), "", "4096"},
        {padded("a,b,c,,EPSG:31467,"), "EPSG:31467", ""},
        {padded("a,b,c,4096, EPSG:31467 ,"), " EPSG:31467 ", "4096"},
        {padded("a,b,c,,EPSG:31467"), "", ""},  // without its comma
        // Up to the last comma: a PROJ text or WKT may hold commas.
        {padded("a,b,c,,+proj=tmerc +towgs84=598.1,73.7,418.2 +type=crs,"),
         "+proj=tmerc +towgs84=598.1,73.7,418.2 +type=crs", ""},
        {padded(" ,,,,EPSG:25832,"), "EPSG:25832", ""},  // console mode too
        {std::string("a,b,c,,EPSG:31467,\0EPSG:1,", 26), "EPSG:31467", ""},  // a zero byte ends it
    };
    for (const auto& c : cases) {
        const Arguments a = ARGTXT(c.text.c_str());
        EXPECT_EQ(a.crs, c.crs) << c.text;
        EXPECT_EQ(a.kov_limit, c.kov_limit) << c.text;
    }
    EXPECT_EQ(trim_field("  EPSG:31467  "), "EPSG:31467");
    EXPECT_EQ(trim_field("   "), "");
}

TEST(ArgumentText, ResultsFileIsReportNamePlusHtb)
{
    EXPECT_EQ(results_file_name("netz.aus   "), "netz.aus.HTB");
    EXPECT_EQ(results_file_name(" netz"), " netz.HTB");
    EXPECT_EQ(results_file_name(std::string(255, 'x')).size(), 256u);
}

}  // namespace
