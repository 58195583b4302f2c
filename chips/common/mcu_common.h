// What the microcontroller runs share.
#pragma once
#include <cstdint>

#include "core/report.h"
#include "hw/bus.h"

namespace tilvar {

// The 20-pin adapters' data-bit permutation (MCS-51 and AVR adapters).
inline uint8_t ToBoardOrder(uint8_t v) {
  static constexpr int kTo[8] = {7, 6, 0, 5, 1, 4, 2, 3};
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (v & (1u << i)) r = static_cast<uint8_t>(r | (1u << kTo[i]));
  return r;
}

inline uint8_t FromBoardOrder(uint8_t v) {
  static constexpr int kFrom[8] = {2, 4, 6, 7, 5, 3, 1, 0};
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (v & (1u << i)) r = static_cast<uint8_t>(r | (1u << kFrom[i]));
  return r;
}

}  // namespace tilvar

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
