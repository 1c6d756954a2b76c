// Network characteristics: mean point errors and the accuracy of every
// observation group.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input_fixture.h"
#include "reports/network.h"

namespace kamir {
namespace {

using test::expect_block;
using test::find_line;

// Group shares chosen so that s = sqrt(Omega/Sr) is easy by hand:
//   session 1  0.0001 / 4     -> s = 0.005,  F = 1.00
//   session 2  0.0009 / 4     -> s = 0.015,  F = 3.00
//   GPS        0.0010 / 8     -> s = 0.0111803, F = 2.24
//   levelling  0.0004 / 4     -> s = 0.010,  F = 2.00
//   connection 0.000025 / 1   -> s = 0.005,  F = 1.00
//   sum        0.001425 / 13  -> s = 0.0104697, F = 2.09
struct NetworkRun {
    // The default run is an adjustment (IFALL 2; the planning test sets 1) of a connected network
    // (INETZ 2; the single-session test sets 1 and gets the free-network heading). It has two
    // sessions, and nonzero NNIV and NBEW, so the levelling and connection groups are reported as
    // well.
    NetworkRun() : run("")
    {
        RunState& rs = run.rs;
        rs.net.card.IFALL = 2;
        rs.net.card.ISESS = 2;
        rs.net.NNIV = 7;
        rs.net.cls.NBEW = 1;
        rs.net.cls.INETZ = 2;
        // Both mean point errors go through unchanged and print to five places as 0.00081 and
        // 0.00038.
        rs.st.MPFPRIO = 0.00081;
        rs.st.MPFPOST = 0.00038;
        rs.st.NIVGRP = {0.0004, 4.0};
        rs.st.BEWGRP = {0.000025, 1.0};
        session(1, 0.0001, 4.0);
        session(2, 0.0009, 4.0);
    }
    void session(int k, double omega, double red)
    {
        // Sessions are indexed from 1 and slot 0 stays unused. Resizing to 3 on every call keeps
        // what an earlier call stored, so the sessions can be set in any order.
        run.rs.st.SESGRP.resize(3);
        run.rs.st.SESGRP[static_cast<std::size_t>(k)] = {omega, red};
    }
    // The statistics are taken from rs at call time, so a test must change rs before calling this.
    void netzch() { NETZCH(run.ch, run.rs, network_statistics(run.rs)); }
    test::InputRun run;
};

TEST(Netzch, GroupsOfAnAdjustment)
{
    NetworkRun n;
    n.netzch();
    // Each group line gives the Omega share, the redundancy share, s = sqrt(Omega/red) and F = s /
    // 0.005. For session 2 that is sqrt(0.0009/4) = 0.015 and F = 3.00. The sum adds
    // 0.0001+0.0009+0.0004+0.000025 = 0.001425 over 4+4+4+1 = 13, so the GPS total is not counted
    // a second time.
    expect_block(n.run.results(),
                 {"", "/NETZ-STATISTIK", "MP-ERWARTET =   0.00081", "MP-ERREICHT =   0.00038",
                  "; BEOB.TYP      OMEGA-ANTEIL  RED-ANTEIL   SIGMA-POST FAKTOR",
                  "SESSION  1  =     0.00010000     4.00000    0.00500   1.00",
                  "SESSION  2  =     0.00090000     4.00000    0.01500   3.00",
                  "GPS  global =     0.00100000     8.00000    0.01118   2.24",
                  "NIVELLEMENT =     0.00040000     4.00000    0.01000   2.00",
                  "BEWEGL.PKT. =     0.00002500     1.00000    0.00500   1.00",
                  "SUMME       =     0.00142500    13.00000    0.01047   2.09"});
    const std::string rule = " ========================================================= ";
    const std::string dashes = " --------------------------------------------------------- ";
    // The report repeats the same figures with a bar after the type. Ruled lines frame the heading
    // and precede the sum, and dashed lines enclose the GPS total.
    expect_block(n.run.report(),
                 {"        ***************************************",
                  "        N E T Z - C H A R A K T E R I S T I K A",
                  "        ***************************************", "", "", "",
                  " ========================================================== ",
                  " M I T T L E R   P U N K T F E H L E R   D E S  N E T Z E S",
                  "        A N G E S C H L O S S E N E S  N E T Z             ",
                  " ========================================================== ",
                  " ERWARTETER MITTLERER PUNKTFEHLER =   0.00081  (m)",
                  " ERZIELTER  MITTLERER PUNKTFEHLER =   0.00038  (m)", "", "", rule,
                  " B E O B A C H T U N S G R U P P E N  - GENAUIGKEITEN      ", rule,
                  " BEOB.TYP    | OMEGA-ANTEIL   RED.ANTEIL    SIGMAD  FAKTOR ", rule,
                  " SESSION   1 |    0.00010000     4.00000    0.00500   1.00",
                  " SESSION   2 |    0.00090000     4.00000    0.01500   3.00", dashes,
                  " GPS  global |    0.00100000     8.00000    0.01118   2.24", dashes,
                  " NIVELLEMENT |    0.00040000     4.00000    0.01000   2.00",
                  " BEWEGL.PKT. |    0.00002500     1.00000    0.00500   1.00", rule,
                  " SUMME       |    0.00142500    13.00000    0.01047   2.09"});
    // heading block 17, two sessions, the GPS line, two groups, 2 before the sum
    EXPECT_EQ(n.run.ch.report.frame.LINECT, 7 + 17 + 2 + 1 + 2 + 2);
}

// The figures of the record against the hand values above; without
// control in all sessions the GPS total takes the last session's s and F.
TEST(Netzch, RecordOfTheGroups)
{
    NetworkRun n;
    struct Expected {
        double omega, red, s, F;
    };
    auto expect = [](const GroupAccuracy& g, const Expected& e) {
        EXPECT_NEAR(g.share.OMEGA, e.omega, 1e-15);
        EXPECT_NEAR(g.share.RED, e.red, 1e-12);
        EXPECT_NEAR(g.sigma, e.s, 1e-12);
        EXPECT_NEAR(g.factor, e.F, 1e-9);
    };
    const NetworkStatistics st = network_statistics(n.run.rs);
    // Exact equality holds because the two values pass through without arithmetic.
    EXPECT_EQ(st.MPFPRIO, 0.00081);
    EXPECT_EQ(st.MPFPOST, 0.00038);
    ASSERT_EQ(st.sessions.size(), 2u);
    expect(st.sessions[0], {0.0001, 4.0, 0.005, 1.0});
    expect(st.sessions[1], {0.0009, 4.0, 0.015, 3.0});
    ASSERT_TRUE(st.gps && st.levelling && st.connection);
    // The GPS total pools both sessions: 0.001 over 8 gives s = sqrt(0.000125) ≈ 0.0111803 and F ≈
    // 2.236, which prints as 2.24.
    expect(*st.gps, {0.001, 8.0, std::sqrt(0.000125), std::sqrt(0.000125) / 0.005});
    expect(*st.levelling, {0.0004, 4.0, 0.01, 2.0});
    expect(*st.connection, {0.000025, 1.0, 0.005, 1.0});
    expect(st.sum, {0.001425, 13.0, std::sqrt(0.001425 / 13.0), std::sqrt(0.001425 / 13.0) / 0.005});

    // With no levelling lines and no connection points, those two records are absent. The pooled
    // GPS redundancy of 5e-7 gives s = 0.005 and F = 1, and the sum then equals the GPS total
    // alone.
    n.run.rs.net.NNIV = 0;
    n.run.rs.net.cls.NBEW = 0;
    n.session(1, 0.0001, 0.0);
    n.session(2, 0.0009, 5e-7);
    const NetworkStatistics none = network_statistics(n.run.rs);
    EXPECT_FALSE(none.levelling || none.connection);
    ASSERT_TRUE(none.gps);
    expect(*none.gps, {0.001, 5e-7, 0.005, 1.0});
    expect(none.sum, {0.001, 5e-7, 0.005, 1.0});
}

TEST(Netzch, PlanningShowsSigma0AndFactorOne)
{
    NetworkRun n;
    // In planning, every group shows s = 0.005 and F = 1.00, while the Omega and redundancy shares
    // still print as in the adjustment.
    n.run.rs.net.card.IFALL = 1;
    n.netzch();
    expect_block(n.run.results(),
                 {"SESSION  1  =     0.00010000     4.00000    0.00500   1.00",
                  "SESSION  2  =     0.00090000     4.00000    0.00500   1.00",
                  "GPS  global =     0.00100000     8.00000    0.00500   1.00",
                  "NIVELLEMENT =     0.00040000     4.00000    0.00500   1.00",
                  "BEWEGL.PKT. =     0.00002500     1.00000    0.00500   1.00",
                  "SUMME       =     0.00142500    13.00000    0.00500   1.00"});
}

// One session without control, no other group: no GPS total line, and
// every group without redundancy shows s0 and 1.00.
TEST(Netzch, SingleSessionWithoutControl)
{
    NetworkRun n;
    RunState& rs = n.run.rs;
    rs.net.card.ISESS = 1;
    rs.net.NNIV = 0;
    rs.net.cls.NBEW = 0;
    rs.net.cls.INETZ = 1;
    // A redundancy of 5e-7 prints as 0.00000 but is not zero. Like the other small redundancies
    // here, it still yields s0 and 1.00 rather than sqrt(0.0002/5e-7).
    n.session(1, 0.0002, 5e-7);
    n.netzch();
    const auto res = n.run.results();
    expect_block(res, {"SESSION  1  =     0.00020000     0.00000    0.00500   1.00",
                       "SUMME       =     0.00020000     0.00000    0.00500   1.00"});
    const auto rep = n.run.report();
    EXPECT_GE(find_line(rep, "                 F R E I E S   N E T Z                     "), 0);
    // Both outputs are scanned, because with a single session the GPS total line must appear in
    // neither.
    for (const auto* lines : {&res, &rep})
        for (const std::string& line : *lines) EXPECT_EQ(line.find("GPS  global"), std::string::npos) << line;
}

}  // namespace
}  // namespace kamir
