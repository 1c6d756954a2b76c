// The report and results-file lines of the GPS session results: the
// legend, the table heading and the line of one height difference in its
// four forms (adjusted or planned, controlled or not).
#pragma once

#include <string>

#include "adjust/thresholds.h"
#include "gps/grosserror.h"
#include "gps/observationtest.h"
#include "io/fields.h"
#include "run/report.h"

namespace kamir {

// Everything reported of one GPS height difference.
struct GpsObservation {
    std::string ref, point;  // reference point and point, 11 characters
    double dh = 0.0;         // observed GPS height difference
    double dh_adj = 0.0;     // adjusted height difference in the target system
    double sigma = 0.0;      // s0post sqrt(a' Qxx a) of the adjusted observation
    double KORR = 0.0;       // part taken up by the polynomial: dh + VERB + KORR = dh_adj
    double VERB = 0.0;       // residual
    double r = 0.0;          // redundancy number
    GpsTest t;               // BEOTST
    Influence infl;          // EINFLU
    double EFX = 0.0, EFXpost = 0.0;
    double EFXSP = 0.0, EFXpostSP = 0.0;  // times SPPOST
    long long SZ = 0;        // percent by which EFX is smaller than EF
    bool controlled = false; // r above the threshold of the case
    bool rejected = false;

    GrossErrorBlock gross_error_block() const
    {
        return {t.GF, infl.EP, EFX, EFXSP, EFXpost, EFXpostSP, SZ};
    }
};

// The explanations after the first banner (not counted).
void write_gps_legend(Report& rep);

// Table heading of a session (LINECT += 7).
void write_gps_table_head(Report& rep, bool planning);

// Column heads of the planning results (written after the reference test).
extern const char* const kGpsPlanningResultsHead;

// The report line and results-file line of an observation, by its case.
io::Rec gps_report_line(const GpsObservation& o, bool planning);
io::Rec gps_results_line(const GpsObservation& o, bool planning);

}  // namespace kamir
