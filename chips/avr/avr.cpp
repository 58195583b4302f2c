#include "chips/avr/avr.h"
#include "chips/avr/avr_chips.h"
#include "chips/avr/avr_state.h"
#include "chips/avr/avr_timing.h"
#include "chips/common/id_values.h"

#include "chips/common/show_id.h"
#include "chips/common/mcu_common.h"
#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "chips/common/wire.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace avr_timing;
using parallel::Ctl;
using parallel::PutData;
using hw::kC0;
using hw::kC1;
using hw::kC3;

namespace {

// The load, write and read words: XA1/XA0 and BS ride in the shifted word,
// the mode bits route the strobe to XTAL1, /WR or /OE.
constexpr uint32_t kLoadAddress = 0x000, kLoadData = 0x080, kLoadCommand = 0x200, kHighByte = 0x100;
constexpr uint32_t kLoadMode = 0x18000, kWriteMode = 0x60000, kReadMode = 0x40000;
constexpr uint8_t kChipErase = 0x80, kWriteFuse = 0x40, kWriteLock = 0x20, kWriteFlash = 0x10, kWriteEeprom = 0x11,
                  kReadSignature = 0x08, kReadFuseLock = 0x04, kReadFlash = 0x02, kReadEeprom = 0x03;

void SetReadStrobe(Session& s) { Ctl(s, kC1, true); }

// A write pulse of a given width (the lock, flash and EEPROM writes use tWP).
void WritePulseWidth(Session& s, uint32_t byteSelect, Ticks width) {
  hw::ShiftAddress(s.hw, byteSelect + kWriteMode);
  Wait(s, tBVWL);
  Ctl(s, kC1, true);
  Wait(s, tBUSw);
  Ctl(s, kC3, true);
  Wait(s, width);
  Ctl(s, kC3, false);
  Wait(s, tWHRL);
}

Ticks Twc(const Session& s) { return Ticks{AvrOf(s).AvrTwc}; }
Ticks operator+(Ticks a, Ticks b) { return Ticks{a.count + b.count}; }

void LoadWordAddress(Session& s, uint32_t a) {
  AvrLoad(s, kLoadAddress, static_cast<uint8_t>(a & 0xFF));
  AvrLoad(s, kLoadAddress + kHighByte, static_cast<uint8_t>(a >> 8));
}

void ChipErase(Session& s) {
  AvrLoad(s, kLoadCommand, kChipErase);
  Ctl(s, kC1, false);
  Wait(s, tSERe);
  hw::ShiftAddress(s.hw, kWriteMode);
  Wait(s, tBVWLe);
  Ctl(s, kC1, true);
  Wait(s, tBUSe);
  Ctl(s, kC3, true);
  Wait(s, tWLWH_CE);
  Ctl(s, kC3, false);
  Wait(s, tWLRH_CE);
}

void WriteFuseBits(Session& s, uint8_t value) {
  AvrLoad(s, kLoadCommand, kWriteFuse);
  AvrLoad(s, kLoadData, value);
  WritePulseWidth(s, 0, tWLWH_PFB);
  Wait(s, Twc(s));
}

void WriteLockBits(Session& s, uint8_t value) {
  AvrLoad(s, kLoadCommand, kWriteLock);
  AvrLoad(s, kLoadData, value);
  AvrWritePulse(s, 0);
  Wait(s, Twc(s) + tLOCKwc);
}


// The EEPROM bytes a program or verify covers: those the buffer holds.
uint32_t EepromRunCount(const Session& s) { return std::min(AvrOf(s).AvrEepromSize, s.buf.EepromDataLength); }

}  // namespace

void AVR_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const AvrChip* r = AvrRecord(item.record);
    if (!r) return s.profile.DipPattern;
    const ChipRecord& chip = r->chip;
    DeviceProfile& p = s.profile;
    AvrState& a = AvrOf(s);
    p.DeviceType = DeviceType::Avr;
    s.hw.AddressBitsFixed = true;
    s.hw.AddressBits = chip.addressBits;
    s.hw.AddressTopBit = 1u << chip.addressBits;
    a.LockMode = 1;
    s.controls.edOffset_enabled = false;
    a.FuseValue = 0xFF;
    a.edEPRFuse = Format(" 0x%.2X", a.FuseValue);
    SetBufferSize(s, chip.size);
    a.AvrFlashSize = chip.size;
    a.AvrEepromSize = r->eepromBytes;
    a.cbFbit0_caption = r->fuse0Caption;
    a.fuseBoxes1to4_enabled = r->fuseBoxes1to4;
    p.ChipPackage = chip.package;
    s.controls.lbAdapter = chip.adapter;
    s.buf.EepromAreaOffset = 0x40000;
    s.buf.EepromAreaSize = a.AvrEepromSize;
    a.AvrTwp = chip.programPulse.count;
    a.AvrTwc = chip.writeCycle.count;
    p.WriteCycleTicks = a.AvrTwc;
    p.ProgramPulseTicks = a.AvrTwp;
    return chip.dipPattern;
  });
}

void AvrFuseBox(Session& s, int tag, bool checked) {
  if (tag < 0 || tag > 5) return;
  AvrState& a = AvrOf(s);
  const uint8_t bit = static_cast<uint8_t>(1u << tag);
  a.FuseValue = checked ? static_cast<uint8_t>(a.FuseValue | bit) : static_cast<uint8_t>(a.FuseValue & ~bit);
  a.edEPRFuse = Format(" 0x%.2X", a.FuseValue);
}

// --------------------------------------------------------------- primitives

void AvrPowerUp(Session& s) {
  hw::PowerUp(s.hw);
  Ctl(s, kC0, true);
  hw::ShiftAddress(s.hw, 0);
  Wait(s, tRSTL);
  Ctl(s, kC0, false);
  Wait(s, tPPM);
}

void AvrLoad(Session& s, uint32_t word, uint8_t value) {
  Ctl(s, kC1, false);
  Wait(s, tSER);
  hw::ShiftAddress(s.hw, word + kLoadMode);
  Wait(s, tBVXH);
  Ctl(s, kC1, true);
  Wait(s, tBUS);
  PutData(s, ToBoardOrder(value));
  Wait(s, tDVXH);
  Ctl(s, kC3, true);
  Wait(s, tXHXL);
  Ctl(s, kC3, false);
  Wait(s, tXLDX);
}

void AvrWritePulse(Session& s, uint32_t byteSelect) { WritePulseWidth(s, byteSelect, Ticks{AvrOf(s).AvrTwp}); }

uint8_t AvrRead(Session& s, uint32_t byteSelect) {
  hw::ShiftAddress(s.hw, byteSelect + kReadMode);
  Wait(s, tBVOL);
  Ctl(s, kC3, true);
  Wait(s, tOLDV);
  const uint8_t v = FromBoardOrder(hw::ReadDataByte(s.hw));
  Wait(s, tDVOH);
  Ctl(s, kC3, false);
  Wait(s, tOHDZ);
  return v;
}

void AvrWriteFlashWord(Session& s, uint32_t word, uint8_t low, uint8_t high) {
  AvrLoad(s, kLoadCommand, kWriteFlash);
  LoadWordAddress(s, word);
  AvrLoad(s, kLoadData, low);
  AvrWritePulse(s, 0);
  Wait(s, Twc(s) + tFLASHwc);
  AvrLoad(s, kLoadData, high);
  AvrWritePulse(s, kHighByte);
  Wait(s, Twc(s) + tFLASHwc);
}

// The EEPROM address gets its high byte too: the 512-byte EEPROMs need A8.
void AvrWriteEepromByte(Session& s, uint32_t address, uint8_t value) {
  AvrLoad(s, kLoadCommand, kWriteEeprom);
  LoadWordAddress(s, address);
  AvrLoad(s, kLoadData, value);
  AvrWritePulse(s, 0);
  Wait(s, Twc(s));
}

uint16_t AvrReadFlashWord(Session& s, uint32_t word) {
  AvrLoad(s, kLoadCommand, kReadFlash);
  LoadWordAddress(s, word);
  const uint8_t low = AvrRead(s, 0);
  AvrLoad(s, kLoadCommand, kReadFlash);
  LoadWordAddress(s, word);
  const uint8_t high = AvrRead(s, kHighByte);
  return static_cast<uint16_t>(low | high << 8);
}

uint8_t AvrReadEepromByte(Session& s, uint32_t address) {
  AvrLoad(s, kLoadCommand, kReadEeprom);
  LoadWordAddress(s, address);
  return AvrRead(s, 0);
}

// ------------------------------------------------------------------- runs

namespace {

// The EEPROM, after the flash in the same run, from EepromAreaOffset in the buffer.
// A read takes all of it; a program or verify the bytes the buffer holds.
frame::Area Eeprom(const Session& s, const char* caption, uint32_t size) {
  return {caption, s.buf.EepromAreaOffset, size, &AvrReadEepromByte, &AvrWriteEepromByte};
}

}  // namespace

void AvrReadChip(Session& s) {
  const frame::Area eeprom = Eeprom(s, T("Odczyt (EEPROM)   "), AvrOf(s).AvrEepromSize);
  frame::ReadPlan plan{T("Odczyt (FLASH)   "), T("Odczytano OK  "), kSuccess, T("Anulowano wykonanie "),
                       GaugeColour::Green, frame::Unit::WordLowFirst};
  plan.showTitle = false;
  plan.second = &eeprom;
  if (frame::Read(
          s, plan, [&s] { AvrPowerUp(s); }, [&s](uint32_t w) { return AvrReadFlashWord(s, w); }, [] {}))
    s.buf.EepromDataLength = AvrOf(s).AvrEepromSize;
}

void AvrVerify(Session& s) {
  const frame::Area eeprom = Eeprom(s, T("Weryfikacja ( EEPROM )"), EepromRunCount(s));
  frame::VerifyPlan plan{T("Weryfikacja ( FLASH )"), kReadTries, frame::Unit::WordLowFirst};
  plan.sayOkInProgramRun = true;
  plan.second = &eeprom;
  frame::Verify(
      s, plan, [&s] { AvrPowerUp(s); }, [&s](uint32_t w) { return AvrReadFlashWord(s, w); }, [] {});
}

// No read-back per word and no erase: the chip must have been erased. The
// closing verify finds the chip powered, and its message is the result.
void AvrProgram(Session& s) {
  const frame::Area eeprom = Eeprom(s, T("Programowanie (EEPROM)   "), EepromRunCount(s));
  frame::ProgramPlan plan{T("Programowanie (FLASH)   "), frame::Unit::WordLowFirst};
  plan.powerDownBeforeVerify = false;
  plan.sayDone = false;
  plan.second = &eeprom;
  frame::Program(
      s, plan,
      [&s] {
        AvrPowerUp(s);
        return true;
      },
      [&s](uint32_t w) -> uint32_t {
        AvrWriteFlashWord(s, w, s.buf.Get(2 * w), s.buf.Get(2 * w + 1));
        return 1;
      },
      [] {},
      [](Session& s) {
        AvrVerify(s);
        hw::PowerDown(s.hw);
      });
}

void AvrBlankCheck(Session& s) {
  frame::BlankPlan plan{T("Test...  Układ pusty    "), T("Układ pusty    "), T("Układ zapisany ($%4.4x)     "),
                        0xFFFF, kReadTries, frame::Unit::WordLowFirst, T("Anulowano test układu     ")};
  frame::BlankCheck(
      s, plan, [&s] { AvrPowerUp(s); }, [&s](uint32_t w) { return AvrReadFlashWord(s, w); }, [] {});
}

void AvrErase(Session& s) {
  SetProcessGauge(s, T("Kasowanie..."), 10, GaugeColour::Red);
  AvrPowerUp(s);
  Wait(s, tERASEin);
  ChipErase(s);
  Wait(s, tERASEout);
  hw::PowerDown(s.hw);
}

void AvrGetId(Session& s) {
  BeginIdRun(s);
  AvrState& a = AvrOf(s);
  AvrPowerUp(s);
  AvrLoad(s, kLoadCommand, kReadSignature);
  for (uint8_t i = 0; i < 3; ++i) {
    AvrLoad(s, kLoadAddress, i);
    a.Signature[i] = AvrRead(s, 0);
  }
  SetReadStrobe(s);
  AvrLoad(s, kLoadCommand, kReadFuseLock);
  IdValuesOf(s).AvrLockByte = AvrRead(s, kHighByte);
  SetReadStrobe(s);
  Wait(s, tIDend);
  hw::PowerDown(s.hw);
  IdValuesOf(s).AvrSignature3 = a.Signature[2];
  ShowChipId8(s, a.Signature[0], a.Signature[1]);
}

void AvrLockRun(Session& s) {
  AvrPowerUp(s);
  WriteLockBits(s, AvrLockData(AvrOf(s).LockMode));
  Wait(s, tBITSend);
  hw::PowerDown(s.hw);
  Message(s, T("Blokada bitu         "), kSuccess);
}

void AvrFuseRun(Session& s) {
  AvrPowerUp(s);
  WriteFuseBits(s, AvrOf(s).FuseValue);
  Wait(s, tBITSend);
  hw::PowerDown(s.hw);
  Message(s, T("Wypalenie bitu       "), kSuccess);
}

}  // namespace tilvar
