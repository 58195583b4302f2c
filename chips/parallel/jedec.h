// JEDEC 5 V flash: 29Fxxx / SST29VF (DeviceType 4), 39SF/49F / SST39 (12),
// MXIC MX29F00x/040 (27) and the boot-block 29F00x/49F00x with a RESET/Vpp pin
// (23). Read, verify and blank check are the generic parallel routines.
#pragma once
#include <cstdint>

#include "core/selection.h"

namespace tilvar {

// Selection handlers of the two menu groups and the option check boxes.
void M29F_Click(Session& s, const MenuItem& item);
void AT49F00x_Click(Session& s, const MenuItem& item);
void cb5555Click(Session& s, bool checked);
void cbProtectClick(Session& s, bool checked);
void cbFujitsu_fastmodeClick(Session& s, bool checked);

// Dispatcher routines.
void JedecProgram(Session& s);          // 4, 12, 27: standard byte program
void JedecBootBlockProgram(Session& s); // 23: boot-block or unlock-bypass program
void JedecUnlockBypassProgram(Session& s);
void JedecChipErase(Session& s);        // all four
void JedecIdForm1(Session& s);          // 4, 27
void JedecIdForm2(Session& s);          // 12, 23

// MXIC sector-protection primitives (each a complete run, power-up to power-down).
uint8_t MxicAutoselectRead(Session& s, uint32_t address);
void MxicSectorProtectWrite(Session& s, uint32_t address);
void MxicChipUnprotectWrite(Session& s);

// Command-cycle forms, exposed for the bus-traffic tests.
enum class CycleForm { S, SF, A, AF, E, I1, I2, X, B };
struct Cycle {
  uint32_t address;
  uint8_t data;
};
void SendCycles(Session& s, CycleForm form, const Cycle* cycles, int count, int32_t strobe);

}  // namespace tilvar
