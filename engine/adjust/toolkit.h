// Dense matrix routines on caller-owned arrays (column-major, 1-based).
//
// None of the routines keeps state; each works on the views and vectors it
// is handed. A MatView carries the allocated extents of its array; blocks
// are selected by 1-based offsets and counts. Vectors are 1-based: element
// 0 of every std::vector is unused. Sums run in ascending index order, so
// the same input always gives the same bits.
//
// A block or vector range outside the allocated extents is a fault of the
// caller and throws std::out_of_range (never a stray read or write).
#pragma once

#include <vector>

#include "core/matrix.h"
#include "core/warnings.h"

namespace kamir {

// V(1..N) := 0; nothing for N <= 0.
void NULLV(std::vector<double>& V, int N);

// A(1..M, 1..N) := 0.
void NULLM(MatView A, int M, int N);

// q = x' A x over the leading N x N block (A need not be symmetric).
double XTAX(int N, MatView A, const std::vector<double>& x);

// y := A x over the leading N x N block; y must not be x.
void MATVEK(MatView A, const std::vector<double>& x, std::vector<double>& y, int N);

// Normal-matrix product on sub-blocks, result in N(1, 1) onwards.
// A' = A(row0.., col0..) of DZA x DSA, P' = P(p0.., p0..) of order DP.
//   kind 1: N := A' P'^T A'^T (order DZA), needs DSA = DP;
//   kind 2: N := A'^T P'^T A' (order DSA), needs DZA = DP.
// A mismatch stops the run; any other kind leaves N alone.
void ATPA(MatView A, MatView P, MatView N, int row0, int DZA, int col0, int DSA, int p0,
          int DP, int kind);

// Right-hand-side product on sub-blocks; l'(p) = l(l0 + p - 1).
//   kind 1: n := A' P' l' (length DZA), needs DSA = DP;
//   kind 2: n := A'^T P' l' (length DSA), needs DZA = DP.
void ATPL(MatView A, MatView P, const std::vector<double>& l, std::vector<double>& n, int row0,
          int DZA, int col0, int DSA, int p0, int DP, int l0, int kind);

// General product E := op(A) op(B) over E's declared ZE x SE block:
// kind 1 A*B, 2 A^T*B, 3 A*B^T, 4 A^T*B^T. Each failed dimension check
// hands its message block to `warn` (the driver shows it on the screen); the product is formed anyway,
// clipped to the allocated extents of the three views (a term whose
// element lies outside A or B counts as absent, rows and columns outside E
// are not formed).
void MMSPEZ(MatView A, int ZA, int SA, MatView B, int ZB, int SB, MatView E, int ZE, int SE,
            int kind, const LineSink& warn);

// C := D C D^T with D(k, k) = 1, D(k, n) = -1 for k < n and row n zero:
// the covariance of the differences of the first n-1 heights to the last.
// D and E are work matrices at least as large as C.
void DIFKOV(int n, MatView C, MatView D, MatView E);

// Cofactor of an adjusted observation: r(t) := R(m, t), t = 1..c, then
// r' Q r over the leading nh + NPARAM(IANSATZ) block of Q.
double ZEILQF(MatView Q, MatView R, std::vector<double>& r, int c, int IANSATZ, int m, int nh);

}  // namespace kamir
