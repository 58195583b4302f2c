// The EPROM chip record: the common facts and what only the EPROMs have.
#pragma once
#include <span>

#include "core/chip_record.h"
#include "core/device_type.h"

namespace tilvar {

// The routine the EPROM program dispatcher (DeviceType 0, 13, 24) runs for
// the part, as its pins and its sheet's method need it.
enum class EpromProgramming : uint8_t {
  Own,           // the chip's DeviceType has program routines of its own
  PulsePair,     // 2716 type: the pulse is the strobe line high, two waits of tWP
  VerifyAtVpp,   // separate /PGM: each byte read back at Vpp (program verify)
  VerifyAtVcc,   // /CE-/PGM with its own Vpp pin: Vpp dropped for the read-back
  TwoPass,       // /OE and Vpp share a pin: a program pass, then verify and repair
};

struct EpromChip {
  ChipRecord chip;
  DeviceType type = DeviceType::Eprom27C;  // the routines that drive it
  bool epr64 = false;                      // separate program-enable pin (Epr64Mode)
  EpromProgramming programming = EpromProgramming::Own;
};

// The EPROM record whose common part is r (nullptr: another family's).
const EpromChip* EpromRecord(const ChipRecord* r);
// Every EPROM record, in menu order.
std::span<const EpromChip> EpromChips();

}  // namespace tilvar
