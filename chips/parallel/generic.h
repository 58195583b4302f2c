// The generic parallel read, verify and blank check most parallel families use.
#pragma once
#include "core/session.h"

namespace tilvar {

void GenericRead(Session& s);
void GenericVerify(Session& s);
void GenericBlankCheck(Session& s);
// The end of a program run that wrote without failing: the generic verify in
// its after-programming form, then "Zaprogramowano OK  " when it passed.
void GenericVerifyAfterProgram(Session& s);

}  // namespace tilvar
