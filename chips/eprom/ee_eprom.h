// Electrically erasable EPROMs: W27E/W27C, SST27SF, MX26C4000 (DeviceType
// 24), the MX26C1000/2000 multiple-time-programmable parts (30) and the
// SST37VF parts (37).
#pragma once
#include "core/selection.h"
#include "core/session.h"

namespace tilvar {

void M27E_Click(Session& s, const MenuItem& item);
void MX26C10001Click(Session& s, const MenuItem& item);
void SST37VF_Click(Session& s, const MenuItem& item);

// DeviceType 24 and 37: the erase with the erase jumper and a blank check.
void JumperErase(Session& s);
// DeviceType 37: one pulse per byte, then the generic verify.
void Sst37Program(Session& s);
// DeviceType 30: quick-pulse program with its own verify pass; erase pulses
// with erase verify.
void Mx26cProgram(Session& s);
void Mx26cErase(Session& s);

// The texts of the jumper erase's information boxes.
const char* JumperEraseBox(DeviceType deviceType);
const char* JumperEraseEndBox();

}  // namespace tilvar
