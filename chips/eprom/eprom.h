// UV EPROMs: the 27Cxxx (CMOS, DeviceType 0) and 27xxx (NMOS, 13) menu
// groups, the 16-bit parts on the adapter, and the M87C256 (33).
#pragma once
#include <cstdint>
#include <span>

#include "core/selection.h"
#include "core/session.h"

namespace tilvar {

// One menu item of the two EPROM groups.
struct EpromItem {
  int32_t tag;
  const char* caption;
  uint32_t size;
  int32_t package;   // ChipPackage
  int dipPattern;    // argument of the switch-pattern routine
  bool epr64;        // separate program-enable pin
};

std::span<const EpromItem> M27CItems();
std::span<const EpromItem> M27Items();

void M27C_Click(Session& s, const MenuItem& item);
void M27_Click(Session& s, const MenuItem& item);

// Read: chip address n into buffer index n.
void EpromRead(Session& s);
void EpromVerify(Session& s);
// Picks one of the four programming routines by Tag and size.
void EpromProgram(Session& s);
void ProgramPulsePair(Session& s);
void ProgramVerifyAtVpp(Session& s);
void ProgramVerifyAtVcc(Session& s);
void ProgramTwoPass(Session& s);

void M87C256Read(Session& s);
void M87C256Program(Session& s);
void M87C256Verify(Session& s);
void M87C256BlankCheck(Session& s);

}  // namespace tilvar
