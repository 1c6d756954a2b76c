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
// Two extents are smaller than the catalogue's upper bounds: the session
// normal matrix holds only the columns one session can touch (its points
// and at most ten integration parameters), order NB + 10, instead of a
// second NUMAX x NUMAX array.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "adjust/matrix.h"
#include "run/runstate.h"

namespace kamir {

using RVec = std::vector<double>;
using IVec = std::vector<int>;
using Names = std::vector<std::string>;

// Point table (extent N).
struct PointTable {
    Names NAMEH;
    IVec IPTYP;
    RVec H0, SIGMA, RE, HO;  // H0: given heights
    IVec IKOO;
    RVec HAUSG;  // adjusted heights, from the global test
};

// Used levelling observations (extent MDH).
struct Levelling {
    Names VON, NACH;
    IVec NRB;
    RVec DH, PNIV;
};

// GPS session data (extents NS and NB).
struct Sessions {
    int ns = 0, nb = 0;
    Names GPSNAM;            // ns x nb, (s, j) at (s-1) + (j-1)*ns
    RVec HGPS;               // ns x nb
    RVec OMSES, REDSES;      // per-session results
    RVec FAKLOK, SIGSES;
    IVec IANZ;
    RVec PLSES;              // ns x nb x nb, first index fastest

    std::string& name(int s, int j) { return GPSNAM[idx(s, j)]; }
    double& height(int s, int j) { return HGPS[idx(s, j)]; }
    double& weight(int s, int a, int b)
    {
        return PLSES[static_cast<std::size_t>(s - 1) +
                     static_cast<std::size_t>(ns) *
                         (static_cast<std::size_t>(a - 1) + static_cast<std::size_t>(nb) * static_cast<std::size_t>(b - 1))];
    }

private:
    std::size_t idx(int s, int j) const
    {
        return static_cast<std::size_t>(s - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ns);
    }
};

// Normal equations and the solution (extent NUMAX).
struct NormalEquations {
    Matrix NMAT;             // NUMAX x NUMAX; after the solution its inverse
    RVec NVEK, XVEK;
    Matrix NBLOCK;           // session A'PA, later the inverted parameter block
    RVec NSVEK;              // session A'Pl
    RVec GVEC1, GVEC2;       // work of the GPS session results
    std::vector<IVec> INVIDX;  // six index vectors for the inversion
};

// Work of one GPS session (extents NB and NUMAX).
struct SessionWork {
    Matrix ASES;             // NB x NUMAX design matrix
    RVec UVEC;               // NUMAX, work of the session results
    RVec WVEK;               // NB, reduced observations / residuals
    RVec BVEC1, BVEC2;       // NB, work of the session results
    Matrix PL;               // NB x NB, cofactor then weight matrix
    Matrix WORK1, WORK2;     // NB x NB
    std::vector<IVec> INVIDX;  // six index vectors of length NB
};

// Coordinate list (group B, extent NKMAX).
struct CoordinateList {
    Names name;
    RVec east, north;
};

struct WorkArrays {
    PointTable pts;
    Levelling niv;
    Sessions gps;
    NormalEquations ne;
    SessionWork ses;
    CoordinateList koo;
};

// Counts found by the dimension scan.
struct ScanCounts {
    std::int64_t points = 0, levelling = 0, sessions = 0, largest_session = 0;
};

// Capacities from the scanned counts; nullopt when they do not fit 32 bits.
std::optional<Capacities> capacities_from(const ScanCounts& c);

// Bytes that group A needs; nullopt on 64-bit overflow.
std::optional<std::uint64_t> group_a_bytes(const Capacities& cap);
std::optional<std::uint64_t> group_b_bytes(std::int64_t nkmax);

// Memory the engine may take for its arrays on this machine.
std::uint64_t memory_limit_bytes();

// Allocate group A (zero-filled) when it fits into `limit` bytes; false
// when it does not or the allocation fails.
bool allocate_group_a(WorkArrays& w, const Capacities& cap, std::uint64_t limit);
bool allocate_group_b(WorkArrays& w, std::int64_t nkmax, std::uint64_t limit);

}  // namespace kamir
