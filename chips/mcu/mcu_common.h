// What the microcontroller runs share.
#pragma once
#include "core/report.h"

namespace tilvar::mcu {

// One unit of work done: the gauge, the user's turn; on Cancel the message
// (kind 1) and OperationFailed. True when the run must stop.
inline bool Cancelled(Session& s, int position, const char* text) {
  SetGauge(s, position);
  if (!Pump(s)) return false;
  Message(s, text, kError);
  s.OperationFailed = 1;
  return true;
}

}  // namespace tilvar::mcu
