// The network picture and the GeoJSON beside the report: written only with
// coordinates, points and lines where the coordinates put them, the
// redundancy numbers and residuals of an independent adjustment, the
// rejected line marked, and no output over an input file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>

#include "reports/netsvg.h"
#include "io/cp437.h"
#include "reports/svgwriter.h"
#include "reports_fixture.h"

using namespace kamir;
using namespace kamir::test;

namespace {

struct Place {
    const char* name;
    double east, north;
};
const Place kPlaces[] = {{"P1", 4500000.0, 5600000.0}, {"P2", 4501800.0, 5600400.0}, {"P3", 4500600.0, 5598700.0},
                         {"P4", 4503500.0, 5601200.0}, {"P5", 4504200.0, 5599100.0}, {"P6", 4502300.0, 5598000.0}};

std::string coordinate_text()
{
    std::string t = "1\n";
    for (const Place& p : kPlaces) t += pad(p.name, 11) + " " + right(fixed(p.east, 4), 15) + " " + right(fixed(p.north, 4), 15) + "\n";
    return t;
}

// The free test network with a gross error of 30 mm on line 8 (P3 -> P6).
Net faulty_net()
{
    Net net = free_net(2);
    net.lines[7].dh += 0.030;
    return net;
}

// Value of attribute `name` inside `tag`, empty when absent.
std::string attribute(const std::string& tag, const std::string& name)
{
    const std::regex re(" " + name + "=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(tag, m, re) ? m[1].str() : std::string();
}

// Every start tag of `element` in the text whose class begins with `cls`.
std::vector<std::string> tags(const std::string& svg, const std::string& element, const std::string& cls)
{
    std::vector<std::string> out;
    const std::regex re("<" + element + " [^>]*class=\"" + cls + "[^>]*>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

// The JSON object text of the feature whose properties hold `key`: `value`.
std::string feature_with(const std::string& json, const std::string& key, const std::string& value)
{
    const std::size_t at = json.find("\"" + key + "\": " + value + ",");
    if (at == std::string::npos) return {};
    const std::size_t begin = json.rfind("{\"type\": \"Feature\"", at);
    return json.substr(begin, json.find("}}", at) - begin);
}

double json_number(const std::string& feature, const std::string& key)
{
    const std::size_t at = feature.find("\"" + key + "\": ");
    return at == std::string::npos ? NAN : std::stod(feature.substr(at + key.size() + 4));
}

struct PictureRun {
    ScratchDir dir;
    std::string report, svg, json;
    RunOutcome outcome;

    PictureRun(const Net& net, bool with_coordinates) : PictureRun(control_text(net), with_coordinates) {}
    PictureRun(const std::string& control, bool with_coordinates)
    {
        const std::string ctl = dir.write("netz.agl", control);
        const std::string koo = with_coordinates ? dir.write("netz.koo", coordinate_text()) : std::string();
        report = dir.path("netz.aus");
        outcome = run_engine(argtext(ctl, report, koo)).outcome;
        if (file_exists(report + ".svg")) svg = read_file(report + ".svg");
        if (file_exists(report + ".geojson")) json = read_file(report + ".geojson");
    }
};

TEST(NetPicture, PointsAndLinesOfALevellingNetworkWithItsCoordinates)
{
    const Net net = faulty_net();
    PictureRun run(net, true);
    ASSERT_EQ(run.outcome.status, KAMIR_FINISHED) << run.outcome.message;
    ASSERT_FALSE(run.svg.empty());
    ASSERT_FALSE(run.json.empty());

    // Points: one group each, with its class symbol; positions on the page
    // are the coordinates times one scale, north up.
    const std::vector<std::string> points = tags(run.svg, "g", "punkt");
    ASSERT_EQ(points.size(), std::size(kPlaces));
    std::map<std::string, std::pair<double, double>> page;
    for (const Place& p : kPlaces) {
        const std::size_t at = run.svg.find("data-name=\"" + std::string(p.name) + "\"");
        ASSERT_NE(at, std::string::npos) << p.name;
        const std::size_t sym = run.svg.find("class=\"symbol\"", at);
        const std::string tag = run.svg.substr(run.svg.rfind('<', sym), run.svg.find('>', sym) - run.svg.rfind('<', sym));
        const bool datum = net.points[net.index(p.name)].code == 1;
        EXPECT_EQ(tag.rfind(datum ? "<polygon" : "<circle", 0), 0u) << tag;
        EXPECT_NE(run.svg.find(datum ? "Datumspunkt" : "Neupunkt", at), std::string::npos);
        if (!datum) page[p.name] = {std::stod(attribute(tag, "cx")), std::stod(attribute(tag, "cy"))};
    }
    // P3, P4, P6 are new points: their page offsets scale the coordinate offsets alike.
    const double sx = (page["P4"].first - page["P3"].first) / (4503500.0 - 4500600.0);
    const double sy = (page["P4"].second - page["P3"].second) / (5601200.0 - 5598700.0);
    EXPECT_GT(sx, 0.0);
    EXPECT_NEAR(sy, -sx, 1e-4);
    EXPECT_NEAR(page["P6"].first - page["P3"].first, sx * 1700.0, 0.02);
    EXPECT_NEAR(page["P6"].second - page["P3"].second, -sx * -700.0, 0.02);

    // Lines: redundancy numbers and residuals of an independent adjustment.
    const NetAdjustment adj = adjust_net(net);
    const std::vector<std::string> lines = tags(run.svg, "line", "niv");
    ASSERT_EQ(lines.size(), net.lines.size());
    for (std::size_t k = 0; k < net.lines.size(); ++k) {
        const std::string nr = std::to_string(k + 1);
        const std::string& tag = lines[k];
        EXPECT_EQ(attribute(tag, "data-nr"), nr);
        EXPECT_EQ(attribute(tag, "data-from"), net.lines[k].from);
        EXPECT_EQ(attribute(tag, "data-to"), net.lines[k].to);
        EXPECT_NEAR(std::stod(attribute(tag, "data-r")), adj.lsq.r[k], 0.0006);
        const std::string f = feature_with(run.json, "nr", nr);
        ASSERT_FALSE(f.empty()) << nr;
        EXPECT_NEAR(json_number(f, "redundancy"), adj.lsq.r[k], 6e-5);
        EXPECT_NEAR(json_number(f, "residual"), adj.lsq.v[k], 6e-6);
        const bool rejected = k == 7;
        EXPECT_EQ(attribute(tag, "data-rejected"), rejected ? "1" : "0") << nr;
        EXPECT_EQ(attribute(tag, "class"), rejected ? "niv verworfen" : "niv");
        EXPECT_NE(f.find(rejected ? "\"rejected\": true" : "\"rejected\": false"), std::string::npos) << f;
    }
    EXPECT_EQ(tags(run.svg, "line", "verworfen-marke").size(), 2u);  // the cross on line 8

    // Points in the GeoJSON: their own coordinates, height and accuracy.
    for (const Place& p : kPlaces) {
        const std::string f = feature_with(run.json, "name", "\"" + std::string(p.name) + "\"");
        ASSERT_FALSE(f.empty()) << p.name;
        EXPECT_NE(f.find("[" + fixed(p.east, 4) + ", " + fixed(p.north, 4) + "]"), std::string::npos) << f;
        EXPECT_GT(json_number(f, "sd_height"), 0.0);
        EXPECT_NE(f.find("\"class\": "), std::string::npos);
    }
    EXPECT_EQ(run.json.rfind("{\"type\": \"FeatureCollection\"", 0), 0u);
    EXPECT_EQ(run.json.find("\"crs\""), std::string::npos);
}

// A levelled triangle of equal weights with misclosure w: each residual is
// -w/3, each redundancy number 1/3, f = 1, v'Pv = p w^2/3, so
// s0post = s0 |w| / (sigma sqrt 3), TG = w^2 / (3 sigma^2), and the tests
// TPRIO = |v| / (sigma sqrt r) = sqrt 3, TPOST = TPRIO s0 / s0post = 1,
// GF = -v/r = w. The sigmas come from the accuracy model A1 sqrt(S) with
// lines of 1 km; a fourth line, struck, is there with its length and no
// figure. The GIS file carries exactly these.
TEST(NetPicture, GisFileOfALevelledTriangleCarriesItsClosedFormResults)
{
    const double w = 0.006, sigma = 0.002, s0 = 0.005;
    Net net;
    net.points = {{"P1", 100.000, 1}, {"P2", 101.000, 0}, {"P3", 103.000, 0}};
    // The fifth value is the length in km: 1 km gives sigma = A1.
    net.lines = {{"P1", "P2", 1.000, 1.0}, {"P2", "P3", 2.000, 1.0}, {"P3", "P1", -3.000 + w, 1.0},
                 {"P1", "P3", 2.500, 2.5}};
    std::string control = control_text(net);
    const std::string card = "\n4 0 0 0 0 0 0\n";
    ASSERT_NE(control.find(card), std::string::npos);
    control.replace(control.find(card), card.size(), "\n4 1 0.0 " + fixed(sigma, 3) + " 0.0 0.0 0\n");
    control.insert(control.size() - 1, "x");  // column 54 of the last record: struck
    PictureRun run(control, true);
    ASSERT_EQ(run.outcome.status, KAMIR_FINISHED) << run.outcome.message;

    for (const char* nr : {"1", "2", "3"}) {
        const std::string f = feature_with(run.json, "nr", nr);
        ASSERT_FALSE(f.empty()) << nr;
        EXPECT_NEAR(json_number(f, "residual"), -w / 3.0, 1e-6) << f;
        EXPECT_NEAR(json_number(f, "redundancy"), 1.0 / 3.0, 1e-4) << f;
        EXPECT_NEAR(json_number(f, "sigma"), sigma, 1e-6) << f;
        EXPECT_NEAR(json_number(f, "tprio"), std::sqrt(3.0), 1e-3) << f;
        EXPECT_NEAR(json_number(f, "tpost"), 1.0, 1e-3) << f;
        EXPECT_NEAR(json_number(f, "gross_err"), w, 1e-6) << f;
        EXPECT_NE(f.find("\"boundary\": null"), std::string::npos) << f;
        EXPECT_NEAR(json_number(f, "length_km"), 1.0, 1e-9) << f;
        EXPECT_NE(f.find("\"struck\": false"), std::string::npos) << f;
    }
    const std::string struck = feature_with(run.json, "nr", "4");
    EXPECT_NEAR(json_number(struck, "length_km"), 2.5, 1e-9) << struck;
    EXPECT_NEAR(json_number(struck, "sigma"), sigma * std::sqrt(2.5), 1e-6) << struck;
    for (const char* absent : {"residual", "redundancy", "tprio", "gross_err"})
        EXPECT_NE(struck.find("\"" + std::string(absent) + "\": null"), std::string::npos) << absent;
    EXPECT_NE(struck.find("\"struck\": true"), std::string::npos) << struck;
    EXPECT_NEAR(json_number(run.json, "s0_prior"), s0, 1e-9);
    EXPECT_NEAR(json_number(run.json, "s0_post"), s0 * w / (sigma * std::sqrt(3.0)), 1e-7);
    const std::string global = run.json.substr(run.json.find("\"global_test\""));
    EXPECT_EQ(json_number(global, "redundancy"), 1.0);
    EXPECT_NEAR(json_number(global, "test_value"), w * w / (3.0 * sigma * sigma), 1e-4);
    // The given heights stand beside the adjusted ones: P2 moves by -v1.
    const std::string p2 = feature_with(run.json, "name", "\"P2\"");
    EXPECT_NEAR(json_number(p2, "given_h"), 101.0, 1e-9);
    EXPECT_NEAR(json_number(p2, "height") - json_number(feature_with(run.json, "name", "\"P1\""), "height"),
                1.0 - w / 3.0, 2e-5);
    EXPECT_EQ(run.json.find("\"kind\": \"gps\""), std::string::npos);
}

TEST(NetPicture, CleanNetworkMarksNothingAndTheReportStaysTheSame)
{
    ScratchDir dir;
    const std::string ctl = dir.write("netz.agl", control_text(free_net(2)));
    const std::string rep = dir.path("netz.aus");
    ASSERT_EQ(run_engine(argtext(ctl, rep)).outcome.status, KAMIR_FINISHED);
    EXPECT_FALSE(file_exists(rep + ".svg"));
    EXPECT_FALSE(file_exists(rep + ".geojson"));
    std::vector<std::string> before;
    for (const char* ext : {"", ".HTB", ".K1D", ".KOV"}) before.push_back(read_file(rep + ext));

    const std::string koo = dir.write("netz.koo", coordinate_text());
    ASSERT_EQ(run_engine(argtext(ctl, rep, koo)).outcome.status, KAMIR_FINISHED);
    std::size_t k = 0;
    for (const char* ext : {"", ".HTB", ".K1D", ".KOV"}) EXPECT_EQ(read_file(rep + ext), before[k++]) << ext;
    const std::string svg = read_file(rep + ".svg");
    EXPECT_EQ(tags(svg, "line", "niv").size(), 9u);
    EXPECT_TRUE(tags(svg, "line", "niv verworfen").empty());
    EXPECT_TRUE(tags(svg, "line", "verworfen-marke").empty());
}

TEST(NetPicture, OutputThatWouldOverwriteAnInputOrCannotBeWrittenIsAFileError)
{
    ScratchDir dir;
    const std::string ctl = dir.write("netz.agl", control_text(free_net(2)));
    // The coordinate file carries the name the picture would get.
    const std::string koo = dir.write("netz.aus.svg", coordinate_text());
    const EngineRun clash = run_engine(argtext(ctl, dir.path("netz.aus"), koo));
    EXPECT_EQ(clash.outcome.status, KAMIR_FILE_ERROR);
    EXPECT_EQ(read_file(koo), coordinate_text());

    const std::string koo2 = dir.write("lage.koo", coordinate_text());
    std::filesystem::create_directory(dir.path("b.aus.geojson"));
    const EngineRun blocked = run_engine(argtext(ctl, dir.path("b.aus"), koo2));
    EXPECT_EQ(blocked.outcome.status, KAMIR_FILE_ERROR);
    EXPECT_NE(blocked.outcome.message.find("b.aus.geojson"), std::string::npos);
    // The picture beside it is written whole.
    const std::string svg = read_file(dir.path("b.aus.svg"));
    ASSERT_GE(svg.size(), 7u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(NetPicture, GpsExampleDrawsItsSessionsFromTheReferencePoints)
{
    ScratchDir dir;
    const std::string ex = KAMIR_EXAMPLES;
    const std::string rep = dir.path("gps.aus");
    const EngineRun run =
        run_engine(argtext(ex + "/gps-integration.agl", rep, ex + "/gps-integration.koo"));
    ASSERT_EQ(run.outcome.status, KAMIR_FINISHED) << run.outcome.message;
    const std::string svg = read_file(rep + ".svg");
    // The last point of each session block is its reference.
    const std::vector<std::string> sessions = tags(svg, "g", "session");
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(attribute(sessions[0], "data-reference"), "HP3007");
    EXPECT_EQ(attribute(sessions[1], "data-reference"), "HP3008");
    EXPECT_EQ(attribute(sessions[2], "data-reference"), "HP3007");
    EXPECT_EQ(tags(svg, "g", "punkt").size(), 8u);
    EXPECT_EQ(tags(svg, "line", "niv").size(), 10u);
    EXPECT_TRUE(file_exists(rep + ".geojson"));
}

TEST(NetPicture, NumbersNamesAndRoundLengths)
{
    const struct {
        double x;
        int d;
        const char* text;
    } numbers[] = {{-0.0004, 2, "0.00"}, {1.25, 1, "1.2"}, {-12.3456, 3, "-12.346"}, {3512150.0, 4, "3512150.0000"}};
    for (const auto& n : numbers) EXPECT_EQ(fixed_number(n.x, n.d), n.text);
    // Code page 437 names become UTF-8, also where their bytes would form
    // UTF-8 (E1 81 84 is U+1044 there); markup characters are escaped.
    EXPECT_EQ(xml_escape(io::cp437_text("M\x81hle<&>")), "M\xc3\xbchle&lt;&amp;&gt;");
    EXPECT_EQ(io::cp437_text("GR\xE1\x81\x84\x01\x7F"), "GR\xC3\x9F\xC3\xBC\xC3\xA4  ");
    // The engine's own UTF-8 texts pass; what XML cannot hold does not.
    EXPECT_EQ(xml_escape("K\xc3\xb6ln \xE2\x89\xA4"), "K\xc3\xb6ln \xE2\x89\xA4");
    EXPECT_EQ(utf8_text("a\xC0\xBC\xEF\xBF\xBE\xED\xA0\x80\tb"),
              "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD b");
    const double lengths[][2] = {{0.3, 0.5}, {1.0, 1.0}, {1.2, 2.0}, {4.0, 5.0}, {7.0, 10.0}, {4700.0, 5000.0}};
    for (const auto& l : lengths) EXPECT_DOUBLE_EQ(nice_ceil(l[0]), l[1]) << l[0];
    EXPECT_EQ(redundancy_class(0.0999), 0);
    EXPECT_EQ(redundancy_class(0.1), 1);
    EXPECT_EQ(redundancy_class(0.3), 2);
    EXPECT_EQ(redundancy_class(0.5), 3);
}

}  // namespace
