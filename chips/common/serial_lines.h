// Line helpers shared by the SPI, Microwire and CAT64LC runs.
#pragma once
#include <cstdint>
#include <string>

#include "chips/common/generic.h"  // CancelledAt: progress and Cancel in a verify or program run
#include "core/report.h"
#include "core/session.h"
#include "hw/bus.h"
#include "i18n/tr.h"

namespace tilvar::serial_lines {

inline void Wait(Session& s, int32_t n) { hw::DelayTicks(s.hw, n); }
// Data bit 0 for a bit on the chip's data input: cleared sends a 1.
inline void DataIn(Session& s, int v) { hw::SetData(s.hw, hw::kD0, v == 0); }
inline void Clock(Session& s, bool high) { hw::SetData(s.hw, hw::kD1, high); }
inline void Cs(Session& s, bool set) { hw::SetControl(s.hw, hw::kC3, set); }
// The chip's data output: status bit 7 cleared reads as a 1.
inline int DataOut(Session& s) { return hw::StatusBit7(s.hw) ? 0 : 1; }

// Bus mode, data in at 0 and clock low, control bit 3 as given, then the
// supply and its settling wait.
inline void RunStart(Session& s, bool c3, int32_t settle) {
  hw::SetControl(s.hw, hw::kC1, true);
  hw::Port& port = s.hw.port;
  port.DataShadow = static_cast<uint8_t>((port.DataShadow | hw::kD0) & ~hw::kD1);
  port.WriteData();
  Cs(s, c3);
  hw::SetControl(s.hw, hw::kC2, true);
  Wait(s, settle);
}

// After a unit of work: gauge, pump. True when Cancel was pressed.
inline bool Progress(Session& s, uint32_t position) {
  SetGauge(s, static_cast<int>(position));
  return Pump(s);
}

// The end of a verify: its success shows when it stands alone (a program
// run closes with its own message).
inline void VerifyEnd(Session& s) {
  hw::PowerDown(s.hw);
  if (!s.OperationFailed && !s.VerifyAfterProgram) Message(s, T("Weryfikacja OK  "), kSuccess);
  s.VerifyAfterProgram = true;
}

// The verify that closes a program run, then the run's success.
inline void ClosingVerify(Session& s, void (*verify)(Session&)) {
  s.VerifyAfterProgram = true;
  verify(s);
  if (!s.OperationFailed) Message(s, T("Zaprogramowano OK  "), kSuccess);
}

// A complete read: the message, the title, the whole chip loaded.
inline void ReadDone(Session& s, const char* text) {
  Message(s, text, kPlain);
  s.controls.title = std::string(kTitlePrefix) + s.controls.edDevice + " Bufor";
  s.ui.SetTitle(s.controls.title);
  s.buf.DataLength = s.buf.FullDeviceSize;
}

}  // namespace tilvar::serial_lines
