/*
 * Removes a struck point's row and column from a session's cofactor matrix, in place.
 */
#include "gps/strzei.h"

#include <stdexcept>

namespace kamir {

void STRZEI(MatView C, int k, int m)
{
    // Requires 1 <= k <= m, with m inside the view.
    if (m < 1 || k < 1 || k > m || m > C.rows || m > C.cols)
        throw std::out_of_range("STRZEI: Position ausserhalb der Matrix");
    for (int j = 1; j <= m; ++j)
        for (int i = k; i < m; ++i) C(i, j) = C(i + 1, j);
    for (int j = k; j < m; ++j)
        for (int i = 1; i < m; ++i) C(i, j) = C(i, j + 1);
    for (int i = 1; i <= m; ++i) {
        C(m, i) = 0.0;
        C(i, m) = 0.0;
    }
}

}  // namespace kamir
