// The work arrays of one run, sized by the dimension scan.
//
// All arrays are indexed from 1 (element 0 of every vector is unused) and
// matrices are stored by columns. Group A is allocated right after the
// scan, the coordinate list (group B) after the coordinate file has been
// counted. Sizes are computed in 64 bits and checked against the memory
// the machine can give before anything is allocated, so an absurd network
// ends with "PROGRAMMSTOP:ZUWENIG SPEICHER" instead of the out-of-memory
// killer.
//
// Some extents are smaller than the catalogue's upper bounds: the session
// normal matrix holds only the columns one session can touch (its points
// and at most ten integration parameters), order NB + 10, instead of a
// second NUMAX x NUMAX array; each session's stored weight matrix has the
// order of its own scanned size, not NB, and its design rows span only the
// unknowns it touches, not NUMAX columns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/nameindex.h"
#include "core/runstate.h"
#include "core/session.h"
#include "core/sparsenormals.h"

namespace kamir {

using RVec = std::vector<double>;
using IVec = std::vector<int>;
using Names = std::vector<std::string>;

// Point table (extent N).
struct PointTable {
    Names NAMEH;  // point names, 11 characters
    IVec IPTYP;   // point code: 0 new, 1 datum, 2 stochastic, 4 hierarchical connection point
    RVec H0;      // given (approximate) heights, metres
    RVec SIGMA;   // standard deviation of a stochastic connection point's height, metres
    RVec PBEW;    // its weight (SIGMA0 / SIGMA)^2, dimensionless, set when the point is listed
    RVec RE, HO;  // east and north reduced to the centroid of the integration area, km
    IVec IKOO;    // position in the coordinate list, 0 without coordinates
    RVec HAUSG;   // adjusted heights, metres, formed after the global test
    NameIndex index;  // positions by name, built by EINPAR once the order is final
};

// A levelling observation the user struck: listed, never used.
struct StruckLevelling {
    int nr = 0;
    std::string from, to;
    double dh = 0.0, sigma = 0.0, length = -1.0;  // metres, metres, km (-1 unknown)
};

// Used levelling observations (extent MDH), and the struck ones apart.
struct Levelling {
    Names VON, NACH;  // names of the start and end point
    IVec IVON, INACH; // their positions in the point table, found once on reading
    IVec NRB;         // observation number as read
    RVec DH;          // measured height difference, metres
    RVec PNIV;        // weight (SIGMA0 / sigma)^2, dimensionless
    RVec LEN;         // length of the line, km, when the accuracy model read one; -1 otherwise
    std::vector<StruckLevelling> struck;  // in file order
};

// GPS sessions (extent NS): session s at list[s], element 0 unused.
struct Sessions {
    int ns = 0, nb = 0;            // extents: sessions + 1, largest session + 1
    std::vector<GpsSession> list;  // the sessions' records

    GpsSession& session(int s) { return list[static_cast<std::size_t>(s)]; }
    const GpsSession& session(int s) const { return list[static_cast<std::size_t>(s)]; }
    // Retained points of session s; 0 outside the sessions.
    int points(int s) const
    {
        return s >= 1 && static_cast<std::size_t>(s) < list.size() ? session(s).size() : 0;
    }
    // Sizes each session's weight matrix, zero-filled: orders[s - 1] is the
    // order of session s (its scanned number of points; negative counts as
    // 0), so a session does not reserve the largest session's square.
    void size_weights(const std::vector<std::int64_t>& orders);
};

// Normal equations (extent NUMAX), filled through adjust/assembly.h. On
// the sparse path NMAT stays empty and the matrix is assembled into
// `sparse`. NGLOES hands the inverse, the unknowns and the inverted
// parameter block over to the solution it returns.
struct NormalEquations {
    Matrix NMAT;             // NUMAX x NUMAX normal matrix A'PA (weights dimensionless), until the solution
    bool sparse_path = false;  // chosen from the scanned counts: assembled into `sparse`, NMAT empty
    std::optional<SparseNormals> sparse;  // created once the unknowns are known
    RVec NVEK;               // right-hand side A'Pl, metres
    RVec XVEK;               // unknowns (height corrections, metres; parameters), formed for the dense solution (empty on the sparse path)
    Matrix NBLOCK;           // session A'PA; the parameter block is inverted here for the solution
    RVec NSVEK;              // session A'Pl, metres
    std::vector<IVec> INVIDX;  // six index vectors for the inversion (of NBLOCK order on the sparse path)
};

// Work of the GPS session being read (extent NB).
struct SessionWork {
    RVec WVEK;               // NB, misclosures of the session being read, metres
    Matrix PL;               // NB x NB, cofactor then weight matrix (dimensionless, relative to SIGMA0^2)
    Matrix WORK1, WORK2;     // NB x NB, work of the inversion
    std::vector<IVec> INVIDX;  // six index vectors of length NB
};

// Coordinate list (group B, extent NKMAX).
struct CoordinateList {
    Names name;        // point names, 11 characters
    RVec east, north;  // metres (as read, or projected from latitude and longitude)
    bool geographic = false;  // the file holds latitudes and longitudes
    RVec lon, lat;     // their degrees as read (geographic files only)
};

struct WorkArrays {
    PointTable pts;      // group A, extent N
    Levelling niv;       // group A, extent MDH
    Sessions gps;        // group A, extents NS and NB
    NormalEquations ne;  // group A, extent NUMAX
    SessionWork ses;     // group A, extents NB and NUMAX
    CoordinateList koo;  // group B, extent NKMAX
};

// Counts found by the dimension scan.
struct ScanCounts {
    // Point records, levelling records, sessions, points of the largest session.
    std::int64_t points = 0, levelling = 0, sessions = 0, largest_session = 0;
    // Points of each session, in order; when not one per session, every
    // session is taken as large as the largest.
    std::vector<std::int64_t> session_sizes{};
};

// Capacities from the scanned counts; nullopt when they do not fit 32 bits.
std::optional<Capacities> capacities_from(const ScanCounts& c);

// Bytes that group A needs for these counts; nullopt on 64-bit overflow.
// On the sparse path the normal matrix counts with the contributions the
// observations can make (the factor is checked once its size is known).
std::optional<std::uint64_t> group_a_bytes(const Capacities& cap, const ScanCounts& counts, bool sparse = false);
// The same with every session as large as the largest (NB - 1).
std::optional<std::uint64_t> group_a_bytes(const Capacities& cap, bool sparse = false);
std::optional<std::uint64_t> group_b_bytes(std::int64_t nkmax);

// Memory the engine may take for its arrays on this machine.
std::uint64_t memory_limit_bytes();

// Allocate group A (zero-filled) when it fits into `limit` bytes; false
// when it does not or the allocation fails.
// `sparse` leaves NMAT empty (the sparse path).
bool allocate_group_a(WorkArrays& w, const Capacities& cap, const ScanCounts& counts, std::uint64_t limit,
                      bool sparse = false);
bool allocate_group_a(WorkArrays& w, const Capacities& cap, std::uint64_t limit, bool sparse = false);
bool allocate_group_b(WorkArrays& w, std::int64_t nkmax, std::uint64_t limit);

}  // namespace kamir
