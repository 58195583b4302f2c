// Word-wide flash behind the 16-bit adapter: the low byte of a word reaches
// the chip from the data register, the high byte from a latch loaded on a
// control-bit-0 low pulse (PutDataWord); the read-back register takes the low
// byte with control bit 0 set and the high byte with it cleared. Buffer byte
// 2w holds the low byte of chip word w, byte 2w + 1 the high byte. The read,
// verify and blank check here serve every word-wide part (the JEDEC 29LV and
// 39VF parts and the Intel boot-block parts on the TSOP48 adapter).
#pragma once
#include <cstdint>

#include "chips/common/parallel_timing.h"
#include "core/session.h"

namespace tilvar {

// The word at the address just shifted: the low lane, then (`gap` ticks
// later) the high lane after `settle` ticks with control bit 0 cleared;
// control bit 0 set again and `after` ticks waited.
uint16_t ReadWordHere(Session& s, int32_t settle, int32_t gap = 0, int32_t after = parallel::tOEhigh.count);
// A word of an ID or CFI table at chip word address `address`: the address
// shifted, a bus-mode blip of `busWait` ticks, the outputs on for `outWait`
// ticks, then ReadWordHere(settle).
uint16_t ReadTableWord(Session& s, uint32_t address, int32_t busWait, int32_t outWait, int32_t settle);
// Read array (0xFF as a word, latch cleared), sent once after the address
// register was cleared: leaves any command or ID mode a chip was left in.
void WordReset(Session& s);

void WordRead(Session& s);
void WordVerify(Session& s);
void WordBlankCheck(Session& s);

}  // namespace tilvar
