// The end of a JEDEC-style chip erase, polled on DQ7.
#pragma once
#include <cstdint>
#include <functional>

#include "core/session.h"

namespace tilvar {

// The DQ7 poll that ends every JEDEC chip erase (5 V, 8/16-bit, firmware
// hub): up to `polls` polls, each moving the gauge and pumping (Cancel:
// cancelText), then status() waits and returns the byte the chip shows. DQ7
// high at the first poll means nothing was erasing (no chip, or every sector
// locked); DQ7 never high is timedOut. Both are errors, as is Cancel.
// beforePowerDown() takes the chip out of its mode; the success is said once
// the board is off.
void ChipErasePoll(Session& s, int polls, const std::function<uint8_t()>& status, const char* timedOut,
                   const char* cancelText, const std::function<void()>& beforePowerDown = {});

}  // namespace tilvar
