// JEDEC 5 V flash: 29Fxxx / SST29VF (DeviceType 4), 39SF/49F / SST39 (12),
// MXIC MX29F00x/040 (27) and the boot-block 29F00x/49F00x with a RESET/Vpp pin
// (23). Read, verify and blank check are the generic parallel routines.
#pragma once
#include <cstdint>
#include <functional>

#include "chips/common/command_cycle.h"
#include "chips/common/erase_poll.h"
#include "core/chip_record.h"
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
void SendCycles(Session& s, CycleForm form, const Cycle* cycles, int count, int32_t strobe);

// Pieces the 8/16-bit parts in byte mode (word_flash.cpp) share.
// Control bit 0 cleared puts 12 V on RESET/Vpp; ResetAt12V: the option is
// set and the selected part has that pin.
void ResetLine(Session& s, bool at12V);
bool ResetAt12V(const Session& s);
// The data cycle of a program command, the recovery wait, and the read-back
// (settle: the wait before the data strobe and after going serial).
uint8_t DataCycleAndReadBack(Session& s, uint8_t d, Ticks pulse, Ticks recovery, Ticks settle);
// The CFI query: 0x98 at an address whose low byte (in the chip's units) is 0x55.
void CfiQuery(Session& s, uint32_t address);
// The one-cycle reset (0xF0) at whatever address was shifted last.
void ResetCycle(Session& s);
// The unlock-bypass program with the given entry and reset cycles (form B)
// and the wait before the reset.
void UnlockBypassRun(Session& s, const Cycle (&entry)[3], const Cycle (&exit)[2], Ticks exitWait);

}  // namespace tilvar
