// PIC microcontrollers over ICSP: the 14-bit flash parts (DeviceType 17), the
// 14-bit OTP parts (16) and the 12-bit OTP parts (18), one selection handler
// for all of them, and the configuration-word editor of " Ustawienia PIC ".
// The PIC18F parts (36) are pic18.h's, on the ICSP primitives below.
#pragma once
#include <cstdint>
#include <string>

#include "chips/common/shutdown.h"
#include "core/selection.h"
#include "hw/bus.h"

namespace tilvar {

void M12C_Click(Session& s, const MenuItem& item);

// The configuration editor. list: 0 cbOSC (Tag 101), 1 cbCP (102), 2 cbBORV (103).
void cbPICChange(Session& s, int list, int index);
// slot 1..8: cbWDTE .. cbDEBUG (the box's Tag).
void cbWDTEClick(Session& s, int slot, bool checked);
// Typing in edPIC_ID; leaving the field shows the value again.
void edPIC_IDChange(Session& s, const std::string& text);
void edPIC_IDExit(Session& s);
// The "MCLRE +5V" box: the supply goes on (or off) at once.
void cbMCLRE5Click(Session& s, bool checked);
// The configuration panel's PIC read-outs (winstat calls it on every refresh).
void SetFuses(Session& s);

// The name the ID run shows for a device ID.
std::string PicDeviceName(uint16_t id);

// DeviceType 17 (flash), and 16 for read and verify.
void PicRead(Session& s);
void PicProgram(Session& s);
void PicVerify(Session& s);
void PicBlank(Session& s);
void PicErase(Session& s);
void PicGetId(Session& s);
// DeviceType 16: the 14-bit OTP program run.
void Otp14Program(Session& s);
// DeviceType 18: the 12-bit OTP runs.
void Otp12Read(Session& s);
void Otp12Program(Session& s);
void Otp12Verify(Session& s);
void Otp12Blank(Session& s);

// ICSP primitives (the PIC18F runs share them).
void IcspPowerUp(Session& s);
void IcspSendWord(Session& s, uint16_t w);
uint16_t IcspReadWord(Session& s);
void IcspCommand(Session& s, int c);
// The end of an ICSP run: the shutdown, then the board's data path off.
inline void EndSerial(hw::Programmer& p) {
  SerialShutdown(p);
  hw::SetControl(p, hw::kC1, false);
}

// The question the OTP program runs ask first.
inline constexpr const char* kPicProgramQuestion = TN("Czy na pewno chcesz programować układ? ");

}  // namespace tilvar
