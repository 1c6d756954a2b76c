// No nested dissection: the engine library orders by minimum degree only.
#include "core/sparsematrix.h"

namespace kamir {

bool nested_dissection_available() { return false; }

namespace sparse {

bool nested_dissection(const SpMat&, Perm&) { return false; }

}  // namespace sparse
}  // namespace kamir
