// The writers beneath the network picture: attribute values and texts
// appended part by part, the label grid's answers, and the SVG and the
// GeoJSON formed from one visit of the levelling lines.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "reports/geojson.h"
#include "reports/labelgrid.h"
#include "reports/netsvg.h"
#include "reports/svgwriter.h"

using namespace kamir;

namespace {

// The line of an element written alone on a page of 10 x 20 mm.
template <class Write>
std::string element_line(Write write)
{
    SvgWriter svg(10.0, 20.0);
    write(svg);
    const std::string doc = svg.finish();
    const std::size_t at = doc.find("\n  <");
    return at == std::string::npos ? doc : doc.substr(at + 1, doc.find('\n', at + 1) - at - 1);
}

TEST(SvgParts, TextIsEscapedAndNumbersGetFixedDigits)
{
    // Binary values below the decimal halfway point round down: 2.675 is
    // 2.67499999999999982236431605997495353221893310546875, 1.005 is
    // 1.00499999999999989341858963598497211933135986328125.
    const struct {
        const char* what;
        std::string line;
        const char* expected;
    } cases[] = {
        {"markup characters", element_line([](SvgWriter& s) { s.start("e").attr("a", "x<y&'\"z>").end_empty(); }),
         "  <e a=\"x&lt;y&amp;&apos;&quot;z&gt;\"/>"},
        {"halfway in decimal, below in binary",
         element_line([](SvgWriter& s) { s.start("e").attr("a", Fixed{2.675, 2}).attr("b", mm(1.005)).end_empty(); }),
         "  <e a=\"2.67\" b=\"1.00\"/>"},
        {"no negative zero", element_line([](SvgWriter& s) { s.start("e").attr("a", Fixed{-0.004, 2}).end_empty(); }),
         "  <e a=\"0.00\"/>"},
        {"parts in a row",
         element_line([](SvgWriter& s) {
             s.start("e").attr("points", mm(1.0), ",", mm(-2.5), " ", 42, "/", -7).end_empty();
         }),
         "  <e points=\"1.00,-2.50 42/-7\"/>"},
        {"text parts cleaned one by one",
         element_line([](SvgWriter& s) { s.start_text(1.0, 2.0).end_text("K\xc3\xb6ln", " \x01", "\xff", "<"); }),
         "  <text x=\"1.00\" y=\"2.00\">K\xc3\xb6ln  \xEF\xBF\xBD&lt;</text>"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, c.expected) << c.what;

    SvgWriter svg(10.0, 20.0);
    EXPECT_THROW(svg.start("e").attr("a", Fixed{NAN, 2}), std::domain_error);
    EXPECT_THROW(svg.title("s = ", Fixed{INFINITY, 1}), std::domain_error);
}

TEST(SvgParts, PiecesHandedOnMakeTheWholeDocument)
{
    const auto write = [](SvgWriter& svg) {
        for (int k = 0; k < 3000; ++k) {
            svg.start("g").attr("data-nr", k).open_here();
            svg.title("Nr. ", k, ", r = ", Fixed{k / 7.0, 3});
            svg.start("line").attr("x1", mm(k * 0.01)).end_empty();
            svg.close();
        }
    };
    SvgWriter whole(100.0, 100.0);
    write(whole);
    const std::string expected = whole.finish();
    std::string joined;
    int pieces = 0;
    SvgWriter streamed(100.0, 100.0, [&](std::string_view piece) {
        joined += piece;
        ++pieces;
    });
    write(streamed);
    EXPECT_TRUE(streamed.finish().empty());
    EXPECT_EQ(joined, expected);
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(expected.substr(expected.size() - 7), "</svg>\n");
}

// Boxes with corners on an eighth of a millimetre: exact in single
// precision, so that the grid's answer is the plain search's.
Box random_box(std::mt19937& rng, double cx, double cy)
{
    std::uniform_int_distribution<int> size(1, 40), offset(-30, 30);
    const double x0 = cx + offset(rng) / 8.0, y0 = cy + offset(rng) / 8.0;
    return {x0, y0, x0 + size(rng) / 8.0, y0 + size(rng) / 8.0};
}

TEST(LabelGrid, AnswersAsASearchOfEveryBox)
{
    // Clusters of tries around one place, as labels are placed, some of
    // them beyond the area; every try that is free is taken.
    const struct {
        double cell;
        Box area;
    } grids[] = {{3.0, {0.0, 0.0, 200.0, 150.0}}, {0.5, {10.0, 20.0, 60.0, 50.0}}, {50.0, {0.0, 0.0, 100.0, 100.0}}};
    for (const auto& g : grids) {
        BoxGrid grid(g.area, g.cell);
        std::vector<Box> taken;
        std::mt19937 rng(20261213);
        std::uniform_real_distribution<double> place(-10.0, 70.0);
        int free = 0, blocked = 0;
        for (int cluster = 0; cluster < 600; ++cluster) {
            const double cx = std::round(place(rng) * 8.0) / 8.0, cy = std::round(place(rng) * 8.0) / 8.0;
            for (int t = 0; t < 24; ++t) {
                const Box b = random_box(rng, cx, cy);
                bool expected = true;
                for (const Box& o : taken) expected = expected && !b.overlaps(o);
                ASSERT_EQ(grid.is_free(b), expected) << "cell " << g.cell << " cluster " << cluster << " try " << t;
                if (expected) {
                    grid.add(b);
                    taken.push_back(b);
                    ++free;
                    continue;
                }
                ++blocked;
            }
        }
        EXPECT_GT(free, 100);
        EXPECT_GT(blocked, 1000);
    }
}

// Three points with four lines between them, one of them rejected; the
// lines are handed on as often as they are visited.
struct LinePicture {
    NetPicture pic;
    std::vector<LevellingLineResult> lines;
    int visits = 0;

    LinePicture()
    {
        for (int k = 0; k < 3; ++k) {
            PicturePoint p;
            p.name = "P" + std::to_string(k + 1);
            p.east = 1000.0 * k;
            p.north = 500.0 * (k % 2);
            p.sd = 0.001 * (k + 1);
            pic.points.push_back(p);
        }
        const int ends[][2] = {{0, 1}, {1, 2}, {0, 2}, {2, 0}};
        for (int k = 0; k < 4; ++k) {
            LevellingLineResult l;
            l.nr = k + 1;
            l.from = ends[k][0] + 1;
            l.to = ends[k][1] + 1;
            l.dh = 0.5 * k;
            l.test.r = 0.2 * (k + 1);
            l.test.rejected = k == 2;
            lines.push_back(l);
        }
        pic.for_each_line = [this](const LineVisitor& visit) {
            ++visits;
            for (const LevellingLineResult& l : lines) visit({l, l.from - 1, l.to - 1});
        };
    }
};

TEST(PictureWriters, OneDrawingVisitFormsTheGeoJsonLinesAsWell)
{
    LinePicture one;
    const std::string svg_alone = picture_svg(one.pic);
    EXPECT_EQ(one.visits, 2);  // the labels of the rejected lines, then the drawing
    const std::string geojson_alone = picture_geojson(one.pic);
    EXPECT_EQ(one.visits, 3);

    LinePicture both;
    GeoJsonWriter geojson(both.pic);
    std::vector<int> seen;
    const std::string svg = picture_svg(both.pic, {}, 0, [&](const PictureLine& l) {
        seen.push_back(l.result.nr);
        geojson.line(l);
    });
    EXPECT_EQ(both.visits, 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(svg, svg_alone);
    EXPECT_EQ(geojson.finish(), geojson_alone);
    // Every line is in both files, the rejected one marked.
    for (const char* nr : {"\"nr\": 1,", "\"nr\": 2,", "\"nr\": 3,", "\"nr\": 4,"})
        EXPECT_NE(geojson_alone.find(nr), std::string::npos) << nr;
    EXPECT_NE(svg.find("class=\"niv verworfen\" data-nr=\"3\""), std::string::npos);
}

}  // namespace
