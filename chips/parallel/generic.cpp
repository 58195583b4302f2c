#include "chips/parallel/generic.h"

namespace tilvar {

// Filled in by the EPROM family.
void GenericRead(Session&) {}
void GenericVerify(Session&) {}
void GenericBlankCheck(Session&) {}

}  // namespace tilvar
