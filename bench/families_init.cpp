// The benchmarks run with the chip families registered, as the front ends do.
#include "chips/families.h"

namespace {
const bool kRegistered = (tilvar::RegisterFamilies(), true);
}
