// The generic parallel read, verify and blank check most parallel families use.
#pragma once
#include "core/session.h"

namespace tilvar {

void GenericRead(Session& s);
void GenericVerify(Session& s);
void GenericBlankCheck(Session& s);
// The verify a program run ends with: VerifyAfterProgram set, the generic
// verify, "Zaprogramowano OK  " when nothing failed.
void VerifyAfterProgramRun(Session& s);

}  // namespace tilvar
