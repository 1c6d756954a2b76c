// The run state: switches, counters and statistics of one computation.
//
// One RunState is created by the driver per call of the entry point and
// set to the values below, so nothing survives from an earlier call. The
// work arrays live beside it (workarrays.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/argtext.h"
#include "core/unknowns.h"
#include "io/crs.h"

namespace kamir {

// Values of the parameter card (control-file lines 4 to 7).
struct ParameterCard {
    int IFALL = 1;      // 2 adjustment, 1 planning
    int IHOEH = 0;      // number of point records
    int IRELGEN = 0;    // number of point pairs for relative accuracy
    double ALPHA = 0.05;  // error probability of the relative-accuracy tests (dimensionless)
    double BETA = 0.9;    // power of the relative-accuracy tests (dimensionless)
    int INIV = 0;       // number of levelling records
    int IMODNIV = 0;    // 1: sigma from the accuracy model
    double A0 = 0.0, A1 = 0.0, A2 = 0.0, A3 = 0.0;  // levelling accuracy model: m, m/sqrt(km), m/km, m/km^2
    int NIVTST = 0;     // rejection rule of the levelling tests
    int ISESS = 0;      // number of GPS sessions
    int IANSATZ = 0;    // integration model code
    int ITEST = 0;      // rejection switch of the GPS tests
    double GLOBFAK = 1.0;  // global factor of the GPS covariances (dimensionless)
    int IGPSTY = 0;     // GPS session type: always 0 (height differences)
};

// Point classes of the point table and the kind of network.
struct PointClasses {
    int NNEU = 0;    // codes 0 and 1
    int NDAT = 0;    // code 1 (datum points)
    int NBEW = 0;    // code 2 (stochastic connection points)
    int NHIER = 0;   // code 4 (hierarchical connection points)
    int NPSEUD = 0;  // pseudo-observations of the code-2 points
    int INETZ = 1;   // 1 free, 2 connected
};

// Capacities derived from the dimension scan.
struct Capacities {
    int N = 0;      // points + 1 (all counts here are array extents, 1-based)
    int MDH = 0;    // levelling observations + 1
    int NS = 0;     // GPS sessions + 1
    int NB = 0;     // largest session + 1
    int NUMAX = 0;  // points + 12
    int NKMAX = 0;  // coordinate-file lines + 1 (0 until counted)
};

// One observation group's share of vTPv (sum of p*v*v) and of the
// redundancy (sum of the redundancy numbers r), and how many of its
// observations the tests rejected.
struct GroupShare {
    double OMEGA = 0.0;  // share of vTPv (square metres, weights dimensionless)
    double RED = 0.0;    // share of the redundancy (sum of redundancy numbers)
    int rejected = 0;    // observations the tests rejected
};

// Critical values and error probabilities of all tests of a run
// (dimensionless), fixed by the redundancy.
struct TestCharacteristics {
    double DELTA0 = 0.0;   // sqrt(lambda0)
    double KTPRIO = 0.0;   // normalised residual
    double KTPOST = 0.0;   // t-test
    double FKRITG = 0.0;   // global test
    double KPAPRIO = 0.0;  // parameter test, a priori
    double KPAPOST = 0.0;  // parameter test, a posteriori
    double ALFATG = 0.0, ALFATT = 0.0;
    double BETATG = 0.0;  // power of the global test against lambda0
    // Degrees of freedom as printed in the table: f and f - 1 as they
    // stand, also where the computation caps them at 500.
    int M_TG = 0, N_TT = 0, N_PAPOST = 0;
};

// Statistics shared by the result steps.
struct Statistics {
    static constexpr double SIGMA0 = 0.005;  // a-priori s0, metres
    static constexpr double ALFA0 = 0.001;   // error probability of the single-observation test
    static constexpr double BETA0 = 0.8;     // power of the single-observation test
    static constexpr double ALFAP = 0.05;    // error probability of the parameter tests
    double SIGPOST = 0.005;  // a-posteriori s0, metres (SIGMA0 in planning)
    double LTPL = 0.0;       // l'Pl, square metres, summed while the observations are read
    double OMEGA = 0.0;      // v'Pv, square metres, from the global test
    double OMEGA_NORMALS = 0.0;  // |l'Pl - x'n|, square metres: a check of OMEGA that loses digits when l'Pl >> v'Pv
    int NGPSDH = 0;          // number of GPS height differences
    int NRED = 0;            // redundancy (degrees of freedom)
    TestCharacteristics tests;  // critical values and error probabilities, from the global test
    double SP = 0.0;         // largest standard deviation of a height, a priori, metres
    double SPPOST = 0.0;     // the same, a posteriori, metres
    double MPFPRIO = 0.0;    // mean standard deviation of the heights, a priori, metres
    double MPFPOST = 0.0;    // the same, a posteriori, metres
    double TG = 0.0;          // test value of the global test (dimensionless)
    bool TG_ACCEPTED = true;  // the global test's verdict (adjustment only)
    GroupShare NIVGRP;  // levelling group, returned by NIVAUS for NETZCH
    GroupShare BEWGRP;  // stochastic connection points, returned by HOEAUS for NETZCH
    std::vector<GroupShare> SESGRP;  // GPS sessions 1..ISESS, returned by GPSAUS for NETZCH
};

// Coordinate results of the integration area.
struct AreaInfo {
    int NKOO = 0;      // coordinate records read
    int NLAGE = 0;     // points with coordinates
    double RESCHW = 0.0, HOSCHW = 0.0;  // centroid (east, north), metres
};

// What the input steps make of the control and coordinate files, each
// value computed once: EINPAR fills the card, the point classes and the
// numbering of the unknowns, EINNIV the used levelling count, SORTLA the
// integration area. Every later step only reads it.
struct NetworkDescription {
    ParameterCard card;
    PointClasses cls;
    AreaInfo area;
    Unknowns unk;   // numbering of the unknowns
    int NNIV = 0;   // levelling observations used (INIV less the struck ones)
};

struct RunState {
    NetworkDescription net;  // from the input steps
    Capacities cap;          // array extents from the dimension scan
    Statistics st;           // from the global test (LTPL and NGPSDH summed while reading)
    int IHTB = 1;   // 1: the results file (.HTB) is written
    std::uint64_t KOVMAX_MB = kDefaultKovLimitMB;  // largest .KOV written without asking (argument text)
    int picture_NKOO = 0;  // coordinate records read for the picture alone (no integration)
    // Coordinate system of the coordinate file as the user named it (blank
    // for none), and its transformation to WGS 84 when this build has one.
    std::string crs;
    std::shared_ptr<const io::WgsTransform> crs_transform;
    // File names as given (256-character fields, trailing blanks dropped
    // when a file is opened).
    std::string control_name, report_name, coord_name, results_name;
    // Covariance-matrix files named in the GPS sessions, as paths; with
    // the control and coordinate file the inputs that no output may hit.
    std::vector<std::string> covariance_paths;
};

}  // namespace kamir
