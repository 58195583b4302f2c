#include "chips/avr/avr.h"
#include "chips/avr/avr_chips.h"
#include "chips/avr/avr_state.h"
#include "chips/common/id_values.h"

#include "chips/common/show_id.h"
#include "chips/common/mcu_common.h"
#include "chips/common/parallel_common.h"
#include "core/report.h"
#include "core/run_range.h"
#include "i18n/tr.h"

namespace tilvar {

using mcu::Cancelled;
using parallel::Ctl;
using parallel::PutData;
using parallel::Wait;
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
// /WR held low for a chip erase (tWLWH_CE 5 to 15 ms) and a fuse write
// (tWLWH_PFB 1.0 to 1.8 ms): 10 ms and 1.5 ms.
constexpr int32_t kEraseWrTicks = 12000, kFuseWrTicks = 1800;

void SetReadStrobe(Session& s) { Ctl(s, kC1, true); }

// A write pulse of a given width (the lock, flash and EEPROM writes use tWP).
void WritePulseWidth(Session& s, uint32_t byteSelect, int32_t width) {
  hw::ShiftAddress(s.hw, byteSelect + kWriteMode);
  Wait(s, 5);
  Ctl(s, kC1, true);
  Wait(s, 5);
  Ctl(s, kC3, true);
  Wait(s, width);
  Ctl(s, kC3, false);
  Wait(s, 15);
}

void LoadWordAddress(Session& s, uint32_t a) {
  AvrLoad(s, kLoadAddress, static_cast<uint8_t>(a & 0xFF));
  AvrLoad(s, kLoadAddress + kHighByte, static_cast<uint8_t>(a >> 8));
}

void ChipErase(Session& s) {
  AvrLoad(s, kLoadCommand, kChipErase);
  Ctl(s, kC1, false);
  Wait(s, 20);
  hw::ShiftAddress(s.hw, kWriteMode);
  Wait(s, 20);
  Ctl(s, kC1, true);
  Wait(s, 50);
  Ctl(s, kC3, true);
  Wait(s, kEraseWrTicks);
  Ctl(s, kC3, false);
  Wait(s, 30000);
}

void WriteFuseBits(Session& s, uint8_t value) {
  AvrLoad(s, kLoadCommand, kWriteFuse);
  AvrLoad(s, kLoadData, value);
  WritePulseWidth(s, 0, kFuseWrTicks);
  Wait(s, AvrOf(s).AvrTwc);
}

void WriteLockBits(Session& s, uint8_t value) {
  AvrLoad(s, kLoadCommand, kWriteLock);
  AvrLoad(s, kLoadData, value);
  AvrWritePulse(s, 0);
  Wait(s, AvrOf(s).AvrTwc + 2000);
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
  Wait(s, 1000);
  Ctl(s, kC0, false);
  Wait(s, 30000);
}

void AvrLoad(Session& s, uint32_t word, uint8_t value) {
  Ctl(s, kC1, false);
  Wait(s, 15);
  hw::ShiftAddress(s.hw, word + kLoadMode);
  Wait(s, 15);
  Ctl(s, kC1, true);
  Wait(s, 15);
  PutData(s, ToBoardOrder(value));
  Wait(s, 150);
  Ctl(s, kC3, true);
  Wait(s, 30);
  Ctl(s, kC3, false);
  Wait(s, 80);
}

void AvrWritePulse(Session& s, uint32_t byteSelect) { WritePulseWidth(s, byteSelect, AvrOf(s).AvrTwp); }

uint8_t AvrRead(Session& s, uint32_t byteSelect) {
  hw::ShiftAddress(s.hw, byteSelect + kReadMode);
  Wait(s, 5);
  Ctl(s, kC3, true);
  Wait(s, 5);
  const uint8_t v = FromBoardOrder(hw::ReadDataByte(s.hw));
  Wait(s, 5);
  Ctl(s, kC3, false);
  Wait(s, 10);
  return v;
}

void AvrWriteFlashWord(Session& s, uint32_t word, uint8_t low, uint8_t high) {
  AvrLoad(s, kLoadCommand, kWriteFlash);
  LoadWordAddress(s, word);
  AvrLoad(s, kLoadData, low);
  AvrWritePulse(s, 0);
  Wait(s, AvrOf(s).AvrTwc + 1000);
  AvrLoad(s, kLoadData, high);
  AvrWritePulse(s, kHighByte);
  Wait(s, AvrOf(s).AvrTwc + 1000);
}

// The EEPROM address gets its high byte too: the 512-byte EEPROMs need A8.
void AvrWriteEepromByte(Session& s, uint32_t address, uint8_t value) {
  AvrLoad(s, kLoadCommand, kWriteEeprom);
  LoadWordAddress(s, address);
  AvrLoad(s, kLoadData, value);
  AvrWritePulse(s, 0);
  Wait(s, AvrOf(s).AvrTwc);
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

void AvrReadChip(Session& s) {
  ChipBuffer& b = s.buf;
  ClearBuf(s, 1);
  SetProcessGauge(s, T("Odczyt (FLASH)   "), static_cast<int>(b.DeviceSize), GaugeColour::Green);
  AvrPowerUp(s);
  s.OperationFailed = 0;
  for (uint32_t i = 0; i < b.DeviceSize; i += 2) {
    const uint16_t w = AvrReadFlashWord(s, i / 2);
    b.Set(i, static_cast<uint8_t>(w));
    b.Set(i + 1, static_cast<uint8_t>(w >> 8));
    if (Cancelled(s, static_cast<int>(i + 2), T("Anulowano wykonanie "))) break;
  }
  if (!s.OperationFailed) {
    SetProcessGauge(s, T("Odczyt (EEPROM)   "), static_cast<int>(AvrOf(s).AvrEepromSize), GaugeColour::Green);
    for (uint32_t j = 0; j < AvrOf(s).AvrEepromSize; ++j) {
      b.Set(uint64_t{b.EepromAreaOffset} + j, AvrReadEepromByte(s, j));
      if (Cancelled(s, static_cast<int>(j), T("Anulowano wykonanie "))) break;
    }
  }
  b.EepromDataLength = AvrOf(s).AvrEepromSize;
  mcu::FinishRead(s, T("Odczytano OK  "));
}

void AvrVerify(Session& s) {
  const ChipBuffer& b = s.buf;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Weryfikacja ( FLASH )"), static_cast<int>(count), GaugeColour::Green);
  AvrPowerUp(s);
  s.OperationFailed = 0;
  for (uint32_t j = 0; j < count; j += 2) {
    const uint16_t want = BufferWord(b, j / 2);
    for (int n = 1;; ++n) {
      const uint16_t got = AvrReadFlashWord(s, j / 2);
      if (got == want) break;
      if (n == 11) {
        ReportMismatchWord(s, j / 2, got, want);
        s.OperationFailed = 1;
        return;
      }
    }
    if (Cancelled(s, static_cast<int>(j), T("Anulowano wykonanie "))) break;
  }
  if (!s.OperationFailed) {
    SetProcessGauge(s, T("Weryfikacja ( EEPROM )"), static_cast<int>(EepromRunCount(s)), GaugeColour::Green);
    for (uint32_t i = 0; i < EepromRunCount(s); ++i) {
      const uint32_t at = b.EepromAreaOffset + i;
      for (int n = 1;; ++n) {
        const uint8_t got = AvrReadEepromByte(s, i);
        if (got == b.Get(at)) break;
        if (n == 11) {
          ReportMismatch(s, at, 0, got);
          s.OperationFailed = 1;
          return;
        }
      }
      if (Cancelled(s, static_cast<int>(i), T("Anulowano wykonanie "))) break;
    }
  }
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Weryfikacja OK  "), kSuccess);
}

void AvrProgram(Session& s) {
  const ChipBuffer& b = s.buf;
  s.OperationFailed = 0;
  const uint32_t count = RunCount(b);
  SetProcessGauge(s, T("Programowanie (FLASH)   "), static_cast<int>(count), GaugeColour::Red);
  AvrPowerUp(s);
  for (uint32_t i = 0; i < count; i += 2) {
    AvrWriteFlashWord(s, i / 2, b.Get(i), b.Get(i + 1));
    if (Cancelled(s, static_cast<int>(i), T("Anulowano wykonanie "))) break;
  }
  if (!s.OperationFailed) {
    SetProcessGauge(s, T("Programowanie (EEPROM)   "), static_cast<int>(EepromRunCount(s)), GaugeColour::Red);
    for (uint32_t j = 0; j < EepromRunCount(s); ++j) {
      AvrWriteEepromByte(s, j, b.Get(uint64_t{b.EepromAreaOffset} + j));
      if (Cancelled(s, static_cast<int>(j), T("Anulowano wykonanie "))) break;
    }
  }
  if (!s.OperationFailed) AvrVerify(s);
  hw::PowerDown(s.hw);
}

void AvrBlankCheck(Session& s) {
  const uint32_t size = s.buf.DeviceSize;
  SetProcessGauge(s, T("Test...  Układ pusty    "), static_cast<int>(size), GaugeColour::White);
  AvrPowerUp(s);
  s.OperationFailed = 0;
  for (uint32_t i = 0; i < size; i += 2) {
    for (int n = 1;; ++n) {
      if (AvrReadFlashWord(s, i / 2) == 0xFFFF) break;
      if (n == 11) {
        Message(s, Format(T("Układ zapisany ($%4.4x)     "), i), kError);
        s.OperationFailed = 1;
        hw::PowerDown(s.hw);
        return;
      }
    }
    if (Cancelled(s, static_cast<int>(i), T("Anulowano test układu     "))) break;
  }
  hw::PowerDown(s.hw);
  if (!s.OperationFailed) Message(s, T("Układ pusty    "), kSuccess);
}

void AvrErase(Session& s) {
  SetProcessGauge(s, T("Kasowanie..."), 10, GaugeColour::Red);
  AvrPowerUp(s);
  Wait(s, 30000);
  ChipErase(s);
  for (int i = 0; i < 3; ++i) Wait(s, 30000);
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
  Wait(s, 1000);
  hw::PowerDown(s.hw);
  IdValuesOf(s).AvrSignature3 = a.Signature[2];
  ShowChipId8(s, a.Signature[0], a.Signature[1]);
}

void AvrLockRun(Session& s) {
  AvrPowerUp(s);
  WriteLockBits(s, AvrLockData(AvrOf(s).LockMode));
  Wait(s, 30000);
  hw::PowerDown(s.hw);
  Message(s, T("Blokada bitu         "), kSuccess);
}

void AvrFuseRun(Session& s) {
  AvrPowerUp(s);
  WriteFuseBits(s, AvrOf(s).FuseValue);
  Wait(s, 30000);
  hw::PowerDown(s.hw);
  Message(s, T("Wypalenie bitu       "), kSuccess);
}

}  // namespace tilvar
