/*
 * Builds the German text that tells the caller the outcome. finished_summary covers an adjustment
 * or a planning run, and stopped_summary covers a stop. Both end with the line of files written.
 * rejected_observations adds up the rejections of every observation group.
 */
#include "run/summary.h"

#include <cstdio>

#include "io/escape.h"

namespace kamir {

namespace {

std::string fixed(int decimals, double v)
{
    char text[64];
    // The precision is passed as an argument, so fixed(5, 0.0012) gives "0.00120".
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string written_line(const std::vector<std::string>& written)
{
    std::string line = "Geschrieben: ";
    // Each name is escaped as UTF-8 and joined with ", ". An empty list gives "Geschrieben: keine
    // Datei" instead.
    for (std::size_t i = 0; i < written.size(); ++i) line += (i ? ", " : "") + io::escaped_utf8(written[i]);
    return written.empty() ? "Geschrieben: keine Datei" : line;
}

}  // namespace

int rejected_observations(const Statistics& st)
{
    int n = st.NIVGRP.rejected + st.BEWGRP.rejected;
    for (const GroupShare& s : st.SESGRP) n += s.rejected;
    return n;
}

std::string finished_summary(const GlobalTest& g, int rejected, const std::vector<std::string>& written,
                             const std::vector<std::string>& notes)
{
    std::string text;
    // A planning run has no global test, so it prints neither a posteriori sigma nor a rejected
    // count.
    if (!g.planning) {
        text += "Ausgleichung abgeschlossen\n";
        text += "Sigma a posteriori: " + fixed(5, g.s0) + " m (a priori " + fixed(5, Statistics::SIGMA0) + " m)\n";
        text += std::string("Globaltest: ") + (g.accepted ? "angenommen" : "verworfen") + " (Testgröße " +
                fixed(2, g.TG) + ", kritischer Wert " + fixed(2, g.tests.FKRITG) + ", Irrtumswahrscheinlichkeit " +
                fixed(3, g.tests.ALFATG) + ")\n";
        text += "Verworfene Beobachtungen: " + std::to_string(rejected) + "\n";
    } else {
        text += "Netzplanung abgeschlossen\n";
        text += "Sigma a priori: " + fixed(5, Statistics::SIGMA0) + " m (Netzplanung: kein Globaltest)\n";
    }
    // Notes come one per line, between the results and the line of files written.
    for (const std::string& note : notes) text += note + "\n";
    return text + written_line(written);
}

std::string stopped_summary(const std::string& reason, const std::vector<std::string>& written)
{
    return "Berechnung abgebrochen: " + reason + "\n" + written_line(written);
}

}  // namespace kamir
