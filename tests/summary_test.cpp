// The summary of a finished run, read from the global test's record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/summary.h"

namespace kamir {
namespace {

TEST(Summary, FinishedRunReadsTheGlobalTestRecord)
{
    GlobalTest g;
    g.s0 = 0.0041234;
    g.TG = 0.6801;
    g.tests.FKRITG = 1.3127;
    g.tests.ALFATG = 0.14512;
    g.accepted = true;
    EXPECT_EQ(finished_summary(g, 2, {"netz.aus"}, {"Hinweis"}),
              "Ausgleichung abgeschlossen\n"
              "Sigma a posteriori: 0.00412 m (a priori 0.00500 m)\n"
              "Globaltest: angenommen (Testgröße 0.68, kritischer Wert 1.31, Irrtumswahrscheinlichkeit 0.145)\n"
              "Verworfene Beobachtungen: 2\n"
              "Hinweis\n"
              "Geschrieben: netz.aus");

    g.accepted = false;
    g.TG = 2.5;
    const std::string rejected = finished_summary(g, 0, {}, {});
    EXPECT_NE(rejected.find("Globaltest: verworfen (Testgröße 2.50,"), std::string::npos) << rejected;
    EXPECT_NE(rejected.find("\nGeschrieben: keine Datei"), std::string::npos) << rejected;

    // Planning: no a-posteriori sigma and no verdict, whatever the record holds.
    g.planning = true;
    EXPECT_EQ(finished_summary(g, 0, {"a.aus", "a.aus.HTB"}, {}),
              "Netzplanung abgeschlossen\n"
              "Sigma a priori: 0.00500 m (Netzplanung: kein Globaltest)\n"
              "Geschrieben: a.aus, a.aus.HTB");
}

}  // namespace
}  // namespace kamir
