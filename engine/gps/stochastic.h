// The stochastic models of a GPS session and its weight matrix.
//
// Q is the cofactor matrix (covariance / s0^2) of the session's height
// differences to the reference point, position j = j-th retained point:
//   model 0: Q = (GLOBFAK * FAKLOK * c / s0)^2 * C, C read from the
//            session's covariance-matrix file, c its scale factor;
//   model 1: Q(j, j) = (FAKLOK * SIGSES / s0)^2, uncorrelated;
//   model 2: Q(j, j) = (FAKLOK * sigma_j / s0)^2, uncorrelated.
// The weight matrix P = Q^-1 replaces Q in place.
#pragma once

#include <string>
#include <vector>

#include "core/channels.h"
#include "core/matrix.h"
#include "gps/sessionblock.h"

namespace kamir {

// The covariance-matrix file that the name field stands for: trailing
// blanks dropped, a relative name taken from the control file's folder,
// an absolute one as it is. Empty for a blank field.
std::string covariance_path(const std::string& control_name, const std::string& field);

// The model's text lines in the report; for model 0 also the covariance
// matrix, read from its file and scaled into Q. Stops when the file is
// missing.
void stochastic_model(Channels& ch, const std::string& control_name, double GLOBFAK, SessionBlock& b,
                      MatView Q);

// Sigma of the height difference of the record at position J (not the
// reference): model 1 FAKLOK * SIGSES, model 0 s0 * sqrt(Q(J, J)),
// model 2 the value read.
double listed_sigma(const SessionBlock& b, MatView Q, int J, double read_sigma);

// Diagonal cofactor of a used point at position J (models 1 and 2; the
// full matrix of model 0 is there already). False when it gives no
// finite weight.
bool set_point_cofactor(const SessionBlock& b, MatView Q, int J, double sigma);

// Replaces the leading NDH x NDH block of Q by its inverse: the full
// inversion for model 0 and whenever Q is no longer diagonal (`full`),
// else the reciprocal diagonal.
void weight_matrix(Channels& ch, const SessionBlock& b, bool full, MatView Q, int NDH,
                   std::vector<std::vector<int>>& work);

}  // namespace kamir
