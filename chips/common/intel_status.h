// The Intel write state machine's status register, as every family with the
// Intel command set reads and judges it (byte-wide boot-block flash, the
// firmware hub, the 16-bit B3/C3 parts).
#pragma once
#include <cstdint>

#include "core/session.h"

namespace tilvar {

namespace intel {

enum class Poll { Ready, Cancelled, TimedOut };
// Status reads until bit 7 (ready), with `settle` ticks either side of each
// read; Cancel ends it ("Anulowano wykonanie " or the family's cancelText,
// OperationFailed); so does a chip still busy after `limitSeconds` (an error,
// powered down).
Poll StatusPoll(Session& s, int32_t settle, double limitSeconds, uint8_t& status, const char* cancelText = nullptr);
// The status-error rules: Vpp low (vppText), command sequence, erase. True
// when one matched: reported through AbortWithMessage, OperationFailed set.
bool StatusError(Session& s, uint8_t status, const char* vppText);

enum class Programmed { Done, Retry, Stop };
// After a program write: the status polled and judged. Retry: the chip
// reports a program error and attempts remain (the caller clears the status
// and writes again); Stop: the run ends, reported ("  Błąd programowania"
// after the last attempt).
Programmed ProgramStatus(Session& s, int attempt, int attempts);

}  // namespace intel

}  // namespace tilvar
