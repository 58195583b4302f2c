// UV EPROMs: the 27Cxxx (CMOS, DeviceType 0) and 27xxx (NMOS, 13) menu
// groups, the 16-bit parts on the adapter, and the M87C256 (33).
#pragma once

#include "core/selection.h"
#include "core/session.h"

namespace tilvar {

// The selection of an EPROM leaf of any of the five handlers: the frame and
// the values of the leaf's record.
void SelectEprom(Session& s, const MenuItem& item);

void M27C_Click(Session& s, const MenuItem& item);
void M27_Click(Session& s, const MenuItem& item);

// Read: chip address n into buffer index n.
void EpromRead(Session& s);
void EpromVerify(Session& s);
// Runs the programming routine the selected part's record names.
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
