// STRZEI: a struck point's row and column leave a session's cofactor matrix.
#pragma once

#include "core/matrix.h"

namespace kamir {

// Removes row and column k from the leading m x m block of C: the later
// rows move up and the later columns move left by one, row m and column
// m become zero. The result is the (m-1) x (m-1) matrix without point k,
// in place, followed by a zero row and column.
void STRZEI(MatView C, int k, int m);

}  // namespace kamir
