// Digital-level recordings for the import tests, written by hand: every
// staff reading, sight distance and every value the instrument computed
// (heights, running sums, end values) stands in the file, so that the
// reduction is checked against the instrument's own figures. The
// reductions are worked out by hand beside each fixture.
#pragma once

#include <string>
#include <vector>

namespace kamir::test {

// One DiNi M5 line: information type and text, up to three value blocks
// (type, value, unit), and the error mark of column 119.
struct M5Value {
    std::string type, value, unit;
};

inline std::string m5_line(int address, const std::string& type, const std::string& info,
                           const std::vector<M5Value>& values, char mark = ' ')
{
    auto left = [](std::string s, std::size_t w) { s.resize(w, ' '); return s; };
    auto right = [](const std::string& s, std::size_t w) { return std::string(w - s.size(), ' ') + s; };
    std::string line = "For M5|Adr " + right(std::to_string(address), 5) + "|" + left(type, 3) + " " + left(info, 27) + "|";
    for (std::size_t b = 0; b < 3; ++b) {
        if (b < values.size() && !values[b].type.empty())
            line += left(values[b].type, 2) + " " + right(values[b].value, 14) + " " + left(values[b].unit, 4) + "|";
        else
            line += std::string(22, ' ') + "|";
    }
    return line + mark + "\n";
}

// BF, single readings, GSI-8, line L01 from 1001 to 1002:
//   set-up 1: back 1001 1.38720 (25.000 m), fore 1 1.23450 (24.800 m): +0.15270
//   set-up 2: back 1 0.98760 (30.100 m), fore 1002 1.54320 (29.900 m): -0.55560
//   Δh = -0.40290 m; length 25.0 + 24.8 + 30.1 + 29.9 = 109.8 m = 0.10980 km;
//   heights 100.00000 (start), 100.15270, 99.59710; balance 0.20 m, 0.40 m.
inline const char* const kGsiBF =
    "410001+?......1 42....+00000L01 43....+000000BF\n"
    "110002+00001001 83...8+10000000\n"
    "110003+00001001 32...0+00025000 331.08+00138720\n"
    "110004+00000001 32...0+00024800 332.08+00123450\n"
    "110005+00000001 83...8+10015270 573..0+00000200 574..0+00049800\n"
    "110006+00000001 32...0+00030100 331.08+00098760\n"
    "110007+00001002 32...0+00029900 332.08+00154320\n"
    "110008+00001002 83...8+09959710 573..0+00000400 574..0+00109800\n"
    "410009+?......3 42....+00000L01 43....+00000002\n";

// BFFB, double readings, GSI-16, line L2 from 2001 to 2002:
//   set-up 1: B1 1.52341 F1 1.10230 F2 1.10235 B2 1.52348 (back 20.0 m, fore 20.5 m)
//             dh1 = 0.42111, dh2 = 0.42113, mean 0.42112, station difference -0.00002
//   set-up 2: B1 0.87650 F1 1.90010 F2 1.90004 B2 0.87652 (back 18.0 m, fore 17.0 m)
//             dh1 = -1.02360, dh2 = -1.02352, mean -1.02356, difference -0.00008
//   Δh = -0.60244 m; length 75.5 m = 0.07550 km; heights 50.00000, 50.42112,
//   49.39756; running sum of station differences -0.00002, -0.00010.
inline const char* const kGsiBFFB =
    "*410001+?..............1 42....+00000000000000L2 43....+000000000000BFFB\n"
    "*110002+0000000000002001 83...8+0000000005000000\n"
    "*110003+0000000000002001 32...0+0000000000020000 331.08+0000000000152341\n"
    "*110004+0000000000000011 32...0+0000000000020500 332.08+0000000000110230\n"
    "*110005+0000000000000011 32...0+0000000000020500 336.08+0000000000110235\n"
    "*110006+0000000000002001 32...0+0000000000020000 335.08+0000000000152348\n"
    "*110007+0000000000000011 83...8+0000000005042112 571..8-0000000000000002 572..8-0000000000000002\n"
    "*110008+0000000000000011 32...0+0000000000018000 331.08+0000000000087650\n"
    "*110009+0000000000002002 32...0+0000000000017000 332.08+0000000000190010\n"
    "*110010+0000000000002002 32...0+0000000000017000 336.08+0000000000190004\n"
    "*110011+0000000000000011 32...0+0000000000018000 335.08+0000000000087652\n"
    "*110012+0000000000002002 83...8+0000000004939756 571..8-0000000000000008 572..8-0000000000000010\n"
    "*410013+?..............3 42....+00000000000000L2 43....+0000000000000002\n";

// aBFFB, GSI-8, line L3 from 3001 to 3002 (set-up 2 in the order FBBF):
//   set-up 1: B1 2.00000 F1 0.50000 F2 0.50004 B2 2.00002 (25.0 m each side)
//             dh1 = 1.50000, dh2 = 1.49998, mean 1.49999
//   set-up 2: F1 1.20000 (3002, 24.0 m) B1 0.70000 (21, 26.0 m) B2 0.70001 F2 1.20003
//             dh1 = -0.50000, dh2 = -0.50002, mean -0.50001
//   Δh = 0.99998 m; length 100.0 m = 0.10000 km; heights 10.00000, 11.49999, 10.99998.
inline const char* const kGsiABFFB =
    "410001+?......1 42....+000000L3 43....+000aBFFB\n"
    "110002+00003001 83...8+01000000\n"
    "110003+00003001 32...0+00025000 331.08+00200000\n"
    "110004+00000021 32...0+00025000 332.08+00050000\n"
    "110005+00000021 32...0+00025000 336.08+00050004\n"
    "110006+00003001 32...0+00025000 335.08+00200002\n"
    "110007+00000021 83...8+01149999\n"
    "110008+00003002 32...0+00024000 332.08+00120000\n"
    "110009+00000021 32...0+00026000 331.08+00070000\n"
    "110010+00000021 32...0+00026000 335.08+00070001\n"
    "110011+00003002 32...0+00024000 336.08+00120003\n"
    "110012+00003002 83...8+01099998 574..0+00100000\n"
    "410013+?......3 42....+000000L3 43....+00000002\n";

// BBFF, double readings, DiNi M5, line 4 from 4001 to 4002:
//   set-up 1: B1 1.11111 B2 1.11115 (10.00 m) F1 2.22222 F2 2.22220 (11.00 m)
//             dh1 = -1.11111, dh2 = -1.11105, mean -1.11108
//   set-up 2: B1 3.00000 B2 3.00002 (12.00 m) F1 0.40000 F2 0.40000 (12.50 m)
//             dh1 = 2.60000, dh2 = 2.60002, mean 2.60001
//   Δh = 1.48893 m; length 45.5 m = 0.04550 km; heights 200.00000, 198.88892,
//   201.48893; back distances 22.00 m, fore distances 23.50 m.
inline std::string m5_bbff()
{
    return m5_line(1, "TO", "Start-Line  BBFF  4", {}) +
           m5_line(2, "KD1", "4001", {{}, {}, {"Z", "200.00000", "m"}}) +
           m5_line(3, "KD1", "4001", {{"Rb", "1.11111", "m"}, {"HD", "10.00", "m"}}) +
           m5_line(4, "KD1", "4001", {{"Rb", "1.11115", "m"}, {"HD", "10.00", "m"}}) +
           m5_line(5, "KD1", "41", {{"Rf", "2.22222", "m"}, {"HD", "11.00", "m"}}) +
           m5_line(6, "KD1", "41", {{"Rf", "2.22220", "m"}, {"HD", "11.00", "m"}}) +
           m5_line(7, "KD1", "41", {{}, {}, {"Z", "198.88892", "m"}}) +
           m5_line(8, "KD1", "41", {{"Rb", "3.00000", "m"}, {"HD", "12.00", "m"}}) +
           m5_line(9, "KD1", "41", {{"Rb", "3.00002", "m"}, {"HD", "12.00", "m"}}) +
           m5_line(10, "KD1", "4002", {{"Rf", "0.40000", "m"}, {"HD", "12.50", "m"}}) +
           m5_line(11, "KD1", "4002", {{"Rf", "0.40000", "m"}, {"HD", "12.50", "m"}}) +
           m5_line(12, "KD1", "4002", {{"Sh", "1.48893", "m"}, {"Db", "22.00", "m"}, {"Df", "23.50", "m"}}) +
           m5_line(13, "KD1", "4002", {{}, {}, {"Z", "201.48893", "m"}}) +
           m5_line(14, "TO", "End-Line  4", {});
}

// aBF, single readings, DiNi M5, line 5 from 5001 to 5002 (set-up 2 FB):
//   set-up 1: back 5001 1.50000 (30.00 m), fore 51 1.00000 (30.00 m): +0.50000
//   set-up 2: fore 5002 1.80000 (28.00 m), back 51 1.20000 (29.00 m): -0.60000
//   Δh = -0.10000 m; length 117.0 m = 0.11700 km; heights 300.00000, 300.50000, 299.90000.
inline std::string m5_abf()
{
    return m5_line(1, "TO", "Start-Line  aBF  5", {}) +
           m5_line(2, "KD1", "5001", {{}, {}, {"Z", "300.00000", "m"}}) +
           m5_line(3, "KD1", "5001", {{"Rb", "1.50000", "m"}, {"HD", "30.00", "m"}}) +
           m5_line(4, "KD1", "51", {{"Rf", "1.00000", "m"}, {"HD", "30.00", "m"}, {"Z", "300.50000", "m"}}) +
           m5_line(5, "KD1", "5002", {{"Rf", "1.80000", "m"}, {"HD", "28.00", "m"}}) +
           m5_line(6, "KD1", "51", {{"Rb", "1.20000", "m"}, {"HD", "29.00", "m"}}) +
           m5_line(7, "KD1", "5002", {{"Sh", "-0.10000", "m"}, {}, {"Z", "299.90000", "m"}}) +
           m5_line(8, "TO", "End-Line  5", {});
}

// The line L01 of kGsiBF levelled back, DiNi M5, one set-up:
//   back 1002 1.00000 (54.90 m), fore 1001 0.59690 (54.90 m): Δh = +0.40310 m,
//   length 109.8 m = 0.10980 km. Forward plus back: -0.40290 + 0.40310 = +0.20 mm.
inline std::string m5_bf_back()
{
    return m5_line(1, "TO", "Start-Line  BF  L01R", {}) +
           m5_line(2, "KD1", "1002", {{"Rb", "1.00000", "m"}, {"HD", "54.90", "m"}}) +
           m5_line(3, "KD1", "1001", {{"Rf", "0.59690", "m"}, {"HD", "54.90", "m"}}) +
           m5_line(4, "KD1", "1001", {{"Sh", "0.40310", "m"}, {"Db", "54.90", "m"}, {"Df", "54.90", "m"}}) +
           m5_line(5, "TO", "End-Line  L01R", {});
}

}  // namespace kamir::test
