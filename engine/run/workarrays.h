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
// order of its own scanned size, not NB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "adjust/matrix.h"
#include "adjust/sparsenormals.h"
#include "run/nameindex.h"
#include "run/runstate.h"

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
    RVec HAUSG;   // adjusted heights, metres, from the global test
    NameIndex index;  // positions by name, built by EINPAR once the order is final
};

// Used levelling observations (extent MDH).
struct Levelling {
    Names VON, NACH;  // names of the start and end point
    IVec NRB;         // observation number as read
    RVec DH;          // measured height difference, metres
    RVec PNIV;        // weight (SIGMA0 / sigma)^2, dimensionless
};

// GPS session data (extents NS and NB).
struct Sessions {
    int ns = 0, nb = 0;      // extents: sessions + 1, largest session + 1
    Names GPSNAM;            // ns x nb point names, (s, j) at (s-1) + (j-1)*ns
    RVec HGPS;               // ns x nb GPS heights, metres
    RVec FAKLOK;             // local factor of each session's covariances, dimensionless
    RVec SIGSES;             // mean standard deviation of a session's height differences, metres
    IVec IANZ;               // number of points of each session
    // Stored weight matrices: session s owns an order x order block (its
    // scanned number of points) from PLOFF[s] on, by columns; a session
    // does not reserve the largest session's square.
    RVec PLSES;                       // the weight matrices, SIGMA0^2 times the inverse covariance (dimensionless)
    std::vector<std::size_t> PLOFF;   // offset of session s's block in PLSES
    IVec PLORD;                       // order of session s's block

    std::string& name(int s, int j) { return GPSNAM[idx(s, j)]; }
    const std::string& name(int s, int j) const { return GPSNAM[idx(s, j)]; }
    double& height(int s, int j) { return HGPS[idx(s, j)]; }
    double height(int s, int j) const { return HGPS[idx(s, j)]; }
    double& weight(int s, int a, int b) { return PLSES[weight_index(s, a, b)]; }
    double weight(int s, int a, int b) const { return PLSES[weight_index(s, a, b)]; }
    // Order of session s's stored weight matrix; 0 outside the sessions.
    int weight_order(int s) const
    {
        return s >= 1 && static_cast<std::size_t>(s) < PLORD.size() ? PLORD[static_cast<std::size_t>(s)] : 0;
    }
    // Sizes the stored weight matrices, zero-filled; orders[s - 1] is the
    // order of session s (negative counts as 0).
    void size_weights(const std::vector<std::int64_t>& orders);

private:
    std::size_t weight_index(int s, int a, int b) const
    {
        const auto i = static_cast<std::size_t>(s);
        return PLOFF[i] + static_cast<std::size_t>(a - 1) +
               static_cast<std::size_t>(PLORD[i]) * static_cast<std::size_t>(b - 1);
    }
    std::size_t idx(int s, int j) const
    {
        return static_cast<std::size_t>(s - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ns);
    }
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
    RVec XVEK;               // unknowns (height corrections, metres; parameters), formed for the solution
    Matrix NBLOCK;           // session A'PA; the parameter block is inverted here for the solution
    RVec NSVEK;              // session A'Pl, metres
    RVec GVEC1, GVEC2;       // work of the GPS session results
    std::vector<IVec> INVIDX;  // six index vectors for the inversion
};

// Work of one GPS session (extents NB and NUMAX).
struct SessionWork {
    Matrix ASES;             // NB x NUMAX design matrix (dimensionless; parameter columns in km powers)
    RVec UVEC;               // NUMAX, work of the session results
    RVec WVEK;               // NB, reduced observations / residuals, metres
    RVec BVEC1, BVEC2;       // NB, work of the session results
    Matrix PL;               // NB x NB, cofactor then weight matrix (dimensionless, relative to SIGMA0^2)
    Matrix WORK1, WORK2;     // NB x NB, work of the inversion and the session results
    std::vector<IVec> INVIDX;  // six index vectors of length NB
};

// Coordinate list (group B, extent NKMAX).
struct CoordinateList {
    Names name;        // point names, 11 characters
    RVec east, north;  // metres (as read, or projected from latitude and longitude)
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
