// What the microcontroller runs share.
#pragma once
#include "core/report.h"
#include "hw/bus.h"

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

// The end of a read run: the board powered down, then, when the read was not
// cut short, its message; only a complete read fills the buffer.
inline void FinishRead(Session& s, const char* text) {
  hw::PowerDown(s.hw);
  if (s.OperationFailed) return;
  Message(s, text, kSuccess);
  s.buf.DataLength = s.buf.DeviceSize;
}

}  // namespace tilvar::mcu
