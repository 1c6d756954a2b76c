// The limits below which a computed value counts as zero, one name per
// decision. Several share a value but not a meaning: a redundancy number,
// a standard deviation and a pivot are compared with limits of their own.
#pragma once

namespace kamir {

// Solution of the normal equations.

// A diagonal element of the normal matrix below this marks a height that
// no observation determines.
constexpr double kUndeterminedDiagonal = 1e-12;
// A cofactor diagonal below -kNegativeCofactor * (largest diagonal) is no
// rounding residue: the height is not determined.
constexpr double kNegativeCofactor = 1e-8;
// A Gauss-Jordan pivot below this (absolute) is warned about.
constexpr double kSmallPivot = 1e-10;
// A pivot of the sparse factor below this share of its diagonal element
// of the normal matrix is warned about.
constexpr double kSmallRelativePivot = 1e-10;
// The bordered free-network system is singular when 1 - w g of its
// rank-one correction is at or below this in magnitude.
constexpr double kSingularBorder = 1e-12;
// Beyond this condition number of the normal matrix scaled to a unit
// diagonal, a rounding of 1e-16 grows past 1e-5 of the unknowns: the last
// printed digits of a metre-sized height are no longer safe.
constexpr double kTrustedCondition = 1e11;

// Input.

// A standard deviation of a stochastic connection point (metres) below
// this is no variance at all.
constexpr double kPointSigmaInput = 1e-6;
// A levelling value between -kLevellingZero and +kLevellingZero (metres)
// has no usable sign and is no usable standard deviation.
constexpr double kLevellingZero = 1e-16;
// A local factor of a GPS session below this means "none given" (1).
constexpr double kNoLocalFactor = 1e-10;
// A global GPS factor below this means "none given" (1).
constexpr double kNoGlobalFactor = 1e-10;
// An error probability ALPHA below this in magnitude means "none given"
// (0.05).
constexpr double kNoAlpha = 1e-6;
// A pivot of the Cholesky check of a session covariance matrix at or below
// this share of its diagonal element is a rest of rounding: the matrix is
// not positive definite.
constexpr double kSingularCovariance = 1e-12;

// Redundancy numbers (dimensionless, 0..1).

// A levelling line or connection point whose redundancy number is at or
// below this has no control: no test values are formed.
constexpr double kNoRedundancy = 1e-10;
// r = 1 - p q of a levelling line rounds like p times the cofactors q is
// formed from (a few hundred units of 1e-16 at most): where these are
// large, that rounding, not kNoRedundancy, is what zero means.
constexpr double kCofactorRounding = 1e-13;
// A connection point whose redundancy number is at or below these is
// marked uncontrolled (adjustment, planning).
constexpr double kPointControlAdjustment = 1e-6;
constexpr double kPointControlPlanning = 1e-5;
// A GPS height difference whose redundancy number is at or below these is
// marked uncontrolled (adjustment, planning).
constexpr double kGpsControlAdjustment = 0.0001;
constexpr double kGpsControlPlanning = 0.000001;
// A GPS height difference whose redundancy number is at or below this gets
// no test values.
constexpr double kNoGpsRedundancy = 1e-16;
// A session whose redundancy share is at or below this keeps the a-priori
// s0 as its standard deviation.
constexpr double kNoSessionRedundancy = 1e-6;
// An observation group whose redundancy share is at or below this is
// without control: its standard deviation is the a-priori s0.
constexpr double kNoGroupRedundancy = 1e-6;
// The reference point of a GPS session is controlled when its weight share
// exceeds this times the session's number of points.
constexpr double kNoReferenceRedundancy = 1e-10;

// Standard deviations and weights.

// An a-posteriori s0 below this share of the a-priori one means residuals
// that vanish: s0 keeps the a-priori value.
constexpr double kNoResiduals = 1e-16;

// An a-posteriori s0 (metres) at or below this leaves the a-posteriori
// test values of levelling lines, GPS differences, reference points and
// integration parameters at 0.
constexpr double kNoSigmaPost = 1e-16;
// The same for the connection points.
constexpr double kNoPointSigmaPost = 1e-12;
// A leave-one-out variance of a levelling line (square metres) below this
// falls back to s0post.
constexpr double kNoLooVariance = 1e-12;
// A leave-one-out standard deviation of a connection point (metres) at or
// below this falls back to s0post.
constexpr double kNoPointLooSigma = 1e-12;
// A diagonal element of W = P Qvv P of a GPS difference at or below these
// gives no weight to test with (adjustment, planning).
constexpr double kNoTestWeight = 1e-12;
constexpr double kNoPlanningTestWeight = 1e-16;
// An external reliability (metres) at or below this gives no share of the
// integration parameters.
constexpr double kNoReliability = 1e-16;

}  // namespace kamir
