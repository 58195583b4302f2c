// The generic parallel read, verify and blank check most parallel families use.
#pragma once
#include <cstdint>

#include "core/session.h"

namespace tilvar {

void GenericRead(Session& s);
void GenericVerify(Session& s);
void GenericBlankCheck(Session& s);
// The end of a program run: when it wrote without failing, the generic verify
// in its after-programming form; then the board powered down and, when all
// passed, "Zaprogramowano OK  " (the user may take the chip out then).
void GenericVerifyAfterProgram(Session& s);
// The opening of a program run: a chip chosen, the offset confirmed, the
// gauge shown. The bytes to program (RunCount), 0 when there is nothing to do.
uint32_t OpenProgramRun(Session& s);
// The gauge moved to position, then the user's Cancel: "Anulowano wykonanie "
// (or the family's own cancelText) as an error and true when it was pressed.
bool CancelledAt(Session& s, uint32_t position, const char* cancelText = nullptr);

}  // namespace tilvar
