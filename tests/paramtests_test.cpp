// Integration parameters and their significance tests: the head, the
// column of every parameter in every approach, value rows (adjustment)
// and standard-deviation rows (planning), checked field by field against
// values worked by hand.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "adjust/paramtests.h"
#include "adjust/solution.h"
#include "adjust/toolkit.h"
#include "input_fixture.h"
#include "reports/paramtestsreport.h"

namespace kamir::test {
namespace {

constexpr int kNHUNB = 2;

// Value and cofactor of each parameter, and what they give with s0 = 0.005
// and s0post = 0.0025 (F9.5 of the value or of s = s0 sqrt q; PAPRIO =
// |x|/(s0 sqrt q) and PAPOST = |x|/(s0post sqrt q) as F7.1). A: 0.00123 /
// 0.0005 = 2.46, / 0.00025 = 4.92. C: 0.00021 / 0.0001 = 2.1 and 4.2.
// D: 0.00011 / 0.00005 = 2.2 and 4.4. M and F to I: 2e-5 / 5e-6 = 4, 8.
struct ParameterCase {
    double x, q;
    const char *value, *s, *tprio, *tpost;
};
const std::map<char, ParameterCase> kParameters = {
    {'A', {-0.00123, 0.01, " -0.00123", "  0.00050", "    2.5", "    4.9"}},
    {'B', {0.00456, 0.04, "  0.00456", "  0.00100", "    4.6", "    9.1"}},
    {'C', {0.00021, 0.0004, "  0.00021", "  0.00010", "    2.1", "    4.2"}},
    {'D', {-0.00011, 0.0001, " -0.00011", "  0.00005", "    2.2", "    4.4"}},
    {'E', {0.00021, 0.0004, "  0.00021", "  0.00010", "    2.1", "    4.2"}},
    {'F', {2e-5, 1e-6, "  0.00002", "  0.00001", "    4.0", "    8.0"}},
    {'G', {2e-5, 1e-6, "  0.00002", "  0.00001", "    4.0", "    8.0"}},
    {'H', {2e-5, 1e-6, "  0.00002", "  0.00001", "    4.0", "    8.0"}},
    {'I', {2e-5, 1e-6, "  0.00002", "  0.00001", "    4.0", "    8.0"}},
    {'M', {2e-5, 1e-6, "  0.00002", "  0.00001", "    4.0", "    8.0"}},
};

// Letters of an approach as they stand among the unknowns (M last).
std::string unknown_letters(int IANSATZ)
{
    const int family = IANSATZ >= 10 ? IANSATZ / 10 : IANSATZ;
    const std::string base = family == 1 ? "AB" : family == 2 ? "CDE" : family == 3 ? "ABCDE" : "ABCDEFGHI";
    return IANSATZ >= 10 ? base + "M" : base;
}

struct Written {
    std::vector<std::string> report, results;
};

// The record of the parameters of approach IANSATZ with s0post, and the
// run whose report and results file the writer fills.
struct Tested {
    InputRun run{"\n"};
    ParameterTests t;
};

void test_parameters(Tested& r, int IANSATZ, int IFALL, int ISESS, double s0post)
{
    InputRun& run = r.run;
    run.rs.net.card.ISESS = ISESS;
    run.rs.net.card.IANSATZ = IANSATZ;
    run.rs.net.card.IFALL = IFALL;
    run.rs.net.unk.heights = kNHUNB;
    run.rs.st.SIGPOST = s0post;
    run.rs.st.tests.KPAPRIO = 1.96;
    run.rs.st.tests.KPAPOST = 2.2622;
    const std::string letters = unknown_letters(IANSATZ);
    const int u = kNHUNB + static_cast<int>(letters.size());
    Matrix Q(u, u);
    RVec x(static_cast<std::size_t>(u) + 1, 0.0);
    for (std::size_t k = 0; k < letters.size(); ++k) {
        const ParameterCase& p = kParameters.at(letters[k]);
        const int j = kNHUNB + 1 + static_cast<int>(k);
        x[static_cast<std::size_t>(j)] = p.x;
        Q(j, j) = p.q;
        Q(j, 1) = Q(1, j) = 0.3;  // not read
    }
    r.t = parameter_tests(run.rs, run.rs.st, DenseSolution(Q, x, Matrix()));
}

Written run_partst(int IANSATZ, int IFALL, int ISESS = 1)
{
    Tested r;
    test_parameters(r, IANSATZ, IFALL, ISESS, 0.0025);
    InputRun& run = r.run;
    PARTST(run.ch, run.rs.IHTB, r.t);
    Written w;
    for (const std::string& l : run.report()) w.report.push_back(" " + l);
    w.results = run.results();
    return w;
}

std::string first_starting(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) return l;
    return "(no line " + prefix + ")";
}

// The blanks before and after the value, by approach and unit column.
TEST(ParameterTests, ValueRowsStandInTheColumnOfTheirUnit)
{
    struct Case {
        int IANSATZ;
        char letter;
        int before, after;
    };
    const Case cases[] = {{1, 'A', 19, 22},  {11, 'M', 9, 33}, {11, 'B', 19, 22}, {2, 'C', 29, 13},
                          {21, 'M', 9, 33},  {3, 'A', 19, 23}, {31, 'M', 9, 31},  {31, 'D', 29, 13},
                          {4, 'B', 19, 23},  {41, 'M', 9, 33}, {41, 'E', 29, 13}, {41, 'F', 40, 2},
                          {4, 'I', 40, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("IANSATZ " + std::to_string(c.IANSATZ) + " " + c.letter);
        const Written w = run_partst(c.IANSATZ, 2);
        const ParameterCase& p = kParameters.at(c.letter);
        const std::string label = std::string(1, c.letter) + " = ";
        EXPECT_EQ(first_starting(w.report, " " + label),
                  " " + label + std::string(static_cast<std::size_t>(c.before), ' ') + p.value +
                      std::string(static_cast<std::size_t>(c.after), ' ') + p.tprio + p.tpost);
        EXPECT_EQ(first_starting(w.results, label), label + " " + p.value + " " + p.tprio + p.tpost);
    }
}

// Blanks between label and value of a parameter by its unit column.
std::size_t before_value(char letter)
{
    if (letter == 'M') return 9;
    if (letter <= 'B') return 19;
    return letter <= 'E' ? 29 : 40;
}

// Rows come M first, then the letters; planning shows s = s0 sqrt q only,
// and the linear rows of approaches 1 and 11 stand further right in the
// results file.
TEST(ParameterTests, RowOrderAndStandardDeviationRows)
{
    struct Case {
        int IANSATZ, IFALL;
        std::string order;
    };
    const Case cases[] = {{11, 2, "MAB"}, {2, 1, "CDE"}, {41, 1, "MABCDEFGHI"}, {1, 1, "AB"}, {11, 1, "MAB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("IANSATZ " + std::to_string(c.IANSATZ) + " IFALL " + std::to_string(c.IFALL));
        const Written w = run_partst(c.IANSATZ, c.IFALL);
        const bool planning = c.IFALL == 1;
        // The rows follow the 13 records of the report head and the five
        // lines of the results head.
        ASSERT_EQ(w.report.size(), 13 + c.order.size());
        ASSERT_EQ(w.results.size(), 5 + c.order.size());
        for (std::size_t k = 0; k < c.order.size(); ++k) {
            const char letter = c.order[k];
            const ParameterCase& p = kParameters.at(letter);
            const std::string& rep = w.report[13 + k];
            const std::string& res = w.results[5 + k];
            if (!planning) {
                const std::string label = std::string(1, letter) + " = ";
                EXPECT_EQ(rep.substr(0, 5), " " + label);
                EXPECT_EQ(rep.substr(rep.size() - 14), std::string(p.tprio) + p.tpost);
                EXPECT_EQ(res, label + " " + p.value + " " + p.tprio + p.tpost);
                continue;
            }
            const std::string label = std::string("s") + letter + "= ";
            EXPECT_EQ(rep, " " + label + std::string(before_value(letter), ' ') + p.s);
            const bool wide = (c.IANSATZ == 1 || c.IANSATZ == 11) && letter != 'M';
            EXPECT_EQ(res, label + std::string(wide ? 20 : 1, ' ') + p.s);
        }
    }
}

TEST(ParameterTests, HeadOfBothFiles)
{
    const Written w = run_partst(11, 2);
    const std::string rule = " " + std::string(75, '-');
    const std::vector<std::string> head = {" ",
                                           " ",
                                           " " + std::string(52, '='),
                                           " BERECHNETE INTEGRATIONSPARAMETER UND SIGNIFIKANZTESTS",
                                           " " + std::string(52, '='),
                                           " KRITISCHE WERTE DER SIGNIFIKANZ-TESTS (Alfa = 5%) ",
                                           " A-PRIORI TEST \"PAPRIO\"    2.0",
                                           " A-POST.  TEST \"PAPOST\"    2.3",
                                           rule,
                                           " PARAMETER -  |   WERT  |  WERT   |  WERT    |  WERT    | PAPRIO PAPOST",
                                           rule,
                                           " BEZEICHNUNG  |   (-)   | (m/km)  |(m/km**2) |(m/km**3) |   (-)    (-)  ",
                                           rule};
    ASSERT_GE(w.report.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(w.report.begin(), w.report.begin() + 13), head);
    const std::vector<std::string> results_head = {"", "/INTEGRATIONSPARAMETER UND SIGNIFIKANZTESTS",
                                                   "KRIT.WERT \"PAPRIO\" =    2.0", "KRIT.WERT \"PAPOST\" =    2.3",
                                                   "; BEZ.  WERT   T_PRIO  T_POST"};
    ASSERT_GE(w.results.size(), results_head.size());
    EXPECT_EQ(std::vector<std::string>(w.results.begin(), w.results.begin() + 5), results_head);
}

// The record against the values worked by hand above (s0 = 0.005, s0post
// = 0.0025): B 0.00456 / (0.005 * 0.2) = 4.56 and 9.12, E as C; with
// s0post = 0 the a-posteriori test is left at 0.
TEST(ParameterTests, RecordHoldsValuesAndTestsWorkedByHand)
{
    struct Hand {
        char letter;
        double x, s, PAPRIO, PAPOST;
    };
    const Hand hand[] = {{'M', 2e-5, 5e-6, 4.0, 8.0},         {'A', -0.00123, 0.0005, 2.46, 4.92},
                         {'B', 0.00456, 0.001, 4.56, 9.12},     {'C', 0.00021, 0.0001, 2.1, 4.2},
                         {'D', -0.00011, 0.00005, 2.2, 4.4},    {'E', 0.00021, 0.0001, 2.1, 4.2},
                         {'F', 2e-5, 5e-6, 4.0, 8.0},           {'G', 2e-5, 5e-6, 4.0, 8.0},
                         {'H', 2e-5, 5e-6, 4.0, 8.0},           {'I', 2e-5, 5e-6, 4.0, 8.0}};
    for (const double s0post : {0.0025, 0.0}) {
        SCOPED_TRACE(s0post);
        Tested r;
        test_parameters(r, 41, 2, 1, s0post);
        EXPECT_TRUE(r.t.present);
        EXPECT_FALSE(r.t.planning);
        ASSERT_NE(r.t.approach, nullptr);
        EXPECT_EQ(r.t.approach->family, 4);
        EXPECT_EQ(r.t.KPAPRIO, 1.96);
        EXPECT_EQ(r.t.KPAPOST, 2.2622);
        ASSERT_EQ(r.t.params.size(), std::size(hand));
        for (std::size_t k = 0; k < std::size(hand); ++k) {
            const ParameterTest& p = r.t.params[k];
            EXPECT_EQ(p.letter, hand[k].letter);
            EXPECT_EQ(p.x, hand[k].x);
            EXPECT_NEAR(p.s, hand[k].s, 1e-15) << p.letter;
            EXPECT_NEAR(p.PAPRIO, hand[k].PAPRIO, 1e-9) << p.letter;
            EXPECT_NEAR(p.PAPOST, s0post > 0.0 ? hand[k].PAPOST : 0.0, 1e-9) << p.letter;
        }
    }
    // A code outside the table of approaches: present, without parameters.
    Tested unknown;
    test_parameters(unknown, 5, 2, 1, 0.0025);
    EXPECT_TRUE(unknown.t.present);
    EXPECT_EQ(unknown.t.approach, nullptr);
    EXPECT_TRUE(unknown.t.params.empty());
}

TEST(ParameterTests, NothingWithoutSessionsOrApproach)
{
    for (const auto& [IANSATZ, ISESS] : {std::pair{0, 1}, std::pair{3, 0}}) {
        const Written w = run_partst(IANSATZ, 2, ISESS);
        EXPECT_TRUE(w.report.empty());
        EXPECT_TRUE(w.results.empty());
    }
}

}  // namespace
}  // namespace kamir::test
