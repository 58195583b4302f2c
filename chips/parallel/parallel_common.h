// Small register-level helpers the parallel families share.
#pragma once
#include <cstdint>
#include <string>

#include "core/report.h"
#include "core/selection.h"
#include "hw/bus.h"

namespace tilvar::parallel {

using hw::kC0;
using hw::kC1;
using hw::kC3;

// One control bit changed, the register written.
inline void Ctl(Session& s, uint8_t bit, bool on) { hw::SetControl(s.hw, bit, on); }
inline void Wait(Session& s, int32_t ticks) { hw::DelayTicks(s.hw, ticks); }
// A byte straight onto the data register (the shadow keeps its serial levels).
inline void PutData(Session& s, uint8_t value) { s.hw.port.PortWrite(s.hw.port.DataPort, value); }

// A chip address as the adapter wants it: remapped when AddressSwap is set,
// then ORed with AddressPattern.
inline uint32_t AdapterAddress(const Session& s, uint32_t address) {
  if (s.hw.AddressSwap) address = hw::RemapAddress(address);
  return address | s.hw.AddressPattern;
}

// An offset at or past the chip's end leaves nothing to do: says so and
// returns true (before anything touches the buffer or the port).
inline bool OffsetOutsideChip(Session& s) {
  if (s.buf.BufferOffset < s.buf.FullDeviceSize) return false;
  Message(s, Format("Ofset 0x%.6X poza zakresem układu  ", s.buf.BufferOffset), kError);
  return true;
}

// The title after a read: prefix, device, " Bufor".
inline void ShowReadTitle(Session& s) {
  s.controls.title = std::string(kTitlePrefix) + s.controls.edDevice + " Bufor";
  s.ui.SetTitle(s.controls.title);
}

// The verify of the EPROM (eprom = true) or the generic verify.
void VerifyRun(Session& s, bool eprom);

}  // namespace tilvar::parallel
