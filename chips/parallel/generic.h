// The generic parallel read, verify and blank check most parallel families use.
#pragma once
#include "core/session.h"

namespace tilvar {

void GenericRead(Session& s);
void GenericVerify(Session& s);
void GenericBlankCheck(Session& s);

}  // namespace tilvar
