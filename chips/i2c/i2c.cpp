#include "chips/i2c/i2c.h"
#include "chips/i2c/i2c_chips.h"
#include "chips/i2c/i2c_state.h"

#include <algorithm>

#include "chips/common/shutdown.h"
#include "core/run_range.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

using hw::kC1;
using hw::kC2;
using hw::kC3;
using hw::kD0;
using hw::kD1;

void Wait(Session& s, int32_t n) { hw::DelayTicks(s.hw, n); }
void Sda(Session& s, bool v) { hw::SetData(s.hw, kD0, v); }
void Scl(Session& s, bool v) { hw::SetData(s.hw, kD1, v); }
bool SlowAck(const Session& s) { return s.profile.I2cOptionFlag; }
// SDA released and SCL low in one write.
void ReleaseSdaClockLow(Session& s) {
  hw::Port& port = s.hw.port;
  port.DataShadow = static_cast<uint8_t>((port.DataShadow | kD0) & ~kD1);
  port.WriteData();
}

constexpr const char* kCancelled = TN("Anulowano wykonanie ");
constexpr const char* kProgrammed = TN("Zaprogramowano OK   ");

// SDA low, then the stop that starts the write cycle. The wait keeps SCL low
// for tLOW (4.7 us) before the stop's SCL rise: Standard-mode parts need it.
void StopAfterData(Session& s) {
  Sda(s, false);
  Wait(s, 3);
  I2cStop(s);
}

// Device byte of DeviceType 1: A10-A8 in bits 3..1.
uint8_t Dev(uint32_t a) { return static_cast<uint8_t>(0xA0 + ((a >> 7) & 0x7E)); }

// Supply, lines high, pin 7 as chosen; the verify run writes them in another order.
void RunStart(Session& s, bool verify, int32_t settle) {
  hw::Port& port = s.hw.port;
  if (!verify) hw::SetControl(s.hw, kC1, true);
  port.DataShadow |= kD0 | kD1;
  port.WriteData();
  hw::SetControl(s.hw, kC3, !s.profile.Pin7Mode);
  hw::SetControl(s.hw, kC2, true);
  if (verify) hw::SetControl(s.hw, kC1, true);
  Wait(s, settle);
}

// After a byte (a page): gauge, pump, cancel. True when cancelled.
bool Cancelled(Session& s, uint32_t position) {
  SetGauge(s, static_cast<int>(position));
  if (!Pump(s)) return false;
  Message(s, T(kCancelled), kError);
  return true;
}

// A verified byte: false after a difference (reported) or a cancel.
bool Matches(Session& s, uint32_t a, uint8_t v) {
  if (v != s.buf[a]) {
    ReportMismatch(s, a, 0, v);
    return false;
  }
  return !Cancelled(s, a);
}

// A dummy write of the address, then the read command (DeviceType 1).
// Returns the failing step's text, or nullptr.
const char* AddressForRead(Session& s, uint32_t a, const char* devText, const char* readText) {
  I2cStart(s);
  if (!I2cSendChecked(s, Dev(a))) return devText;
  if (!I2cSendChecked(s, static_cast<uint8_t>(a))) return T("Nie potwierdzony A7.");
  I2cStart(s);
  I2cStop(s);
  I2cStart(s);
  if (!I2cSendChecked(s, static_cast<uint8_t>(Dev(a) + 1))) return readText;
  return nullptr;
}

// One byte at a, read the way DeviceType 1 or 40 reads it. False when a step
// was not acknowledged; error then names it.
bool ReadOne(Session& s, uint32_t a, bool verify, uint8_t& v, const char*& error) {
  if (s.profile.DeviceType == DeviceType::I2cX24C01) {
    I2cStart(s);
    if (!I2cSendChecked(s, static_cast<uint8_t>(a * 2 + 1))) {
      error = T("Nie odczytano...   ");
      return false;
    }
  } else {
    error = verify ? AddressForRead(s, a, T("Brak układu + A10-A8"), T("Nie odczytano..."))
                   : AddressForRead(s, a, T("Nie potwierdzono...  "), T("Nie odczytany D7."));
    if (error) return false;
  }
  v = I2cReadByte(s);
  I2cSendAckBit(s, 1);
  I2cStop(s);
  return true;
}

// Address 0 set by a dummy write, then the read command; texts by run.
const char* StartSequential(Session& s, bool verify) {
  if (!I2cSelectWrite(s)) return verify ? T("Nie zapisano...     ") : T("Odczyt niemożliwy    ");
  if (!I2cSendChecked(s, 0x00)) return verify ? T("Nie zapisano bitu adresu ") : T("Nie potwierdzony A16.");
  if (!I2cSendChecked(s, 0x00)) return verify ? T("Nie zapisano bitu adresu ") : T("Nie potwierdzony A7.");
  I2cStart(s);
  I2cStop(s);
  if (!I2cSelectRead(s)) return T("Nie odczytano      ");
  return nullptr;
}

// Write-cycle polling: true when the chip acknowledged its device byte.
bool PollForAck(Session& s, int& polls, uint8_t device, bool selectWrite) {
  for (;;) {
    bool ack;
    if (selectWrite) {
      ack = I2cSelectWrite(s);
    } else {
      I2cStart(s);
      I2cSendByte(s, device);
      ack = I2cGetAck(s) == 0;
    }
    if (ack) return true;
    Wait(s, 1194);
    if (++polls > 10) {
      AbortWithMessage(s, T(" Too many Retries - would not program"));
      return false;
    }
    I2cStop(s);
  }
}

void ProgramType1(Session& s) {
  ChipBuffer& b = s.buf;
  s.OperationFailed = 0;
  int polls = 0;
  for (uint32_t a = 0, count = RunCount(b); a < count; ++a) {
    s.OperationFailed = 1;
    I2cStart(s);
    const char* error = nullptr;
    if (!I2cSendChecked(s, Dev(a))) {
      error = T("Nie zapisano układu...    ");
    } else if (!I2cSendChecked(s, static_cast<uint8_t>(a))) {
      error = T("Nie potwierdzony A7.");
    } else if (!I2cSendChecked(s, b[a])) {
      error = T("Nie zapisano dane");
    }
    if (error) return AbortWithMessage(s, error);
    StopAfterData(s);
    Wait(s, 1194);
    if (!PollForAck(s, polls, Dev(a), false)) return;
    if (!I2cSendChecked(s, static_cast<uint8_t>(a))) return AbortWithMessage(s, T("Nie zapisano adresu "));
    I2cStart(s);
    I2cStop(s);
    I2cStart(s);
    if (!I2cSendChecked(s, static_cast<uint8_t>(Dev(a) + 1))) return AbortWithMessage(s, T("Nie odczytano..."));
    const uint8_t v = I2cReadByte(s);
    I2cSendAckBit(s, 1);
    I2cStop(s);
    if (v != b[a]) return ReportMismatch(s, a, 0, v);
    if (Cancelled(s, a)) return;
    polls = 1;
    s.OperationFailed = 0;
  }
}

void ProgramType2(Session& s) {
  ChipBuffer& b = s.buf;
  const uint32_t page = static_cast<uint32_t>(s.profile.SectorSize > 0 ? s.profile.SectorSize : 1);
  const uint32_t count = RunCount(b);
  s.OperationFailed = 0;
  for (uint32_t p = 0; p < count; p += page) {
    int polls = 0;
    s.OperationFailed = 1;
    // Only the loaded bytes: the rest of the last page keeps the chip's data.
    const uint32_t n = std::min(page, count - p);
    if (!I2cSelectWrite(s)) return AbortWithMessage(s, T("Brak układu..."));
    if (!I2cSendChecked(s, static_cast<uint8_t>(p >> 8))) return AbortWithMessage(s, T("Nie potwierdzony A16."));
    if (!I2cSendChecked(s, static_cast<uint8_t>(p))) return AbortWithMessage(s, T("Nie potwierdzony A7."));
    for (uint32_t k = 0; k < n; ++k) {
      if (!I2cSendChecked(s, b[uint64_t{p} + k])) return AbortWithMessage(s, T("Nie zapisano dane"));
    }
    StopAfterData(s);
    Wait(s, 3000);
    if (!PollForAck(s, polls, 0xA0, true)) return;
    if (!I2cSendChecked(s, static_cast<uint8_t>(p >> 8))) return AbortWithMessage(s, T("Brak układu..."));
    if (!I2cSendChecked(s, static_cast<uint8_t>(p))) return AbortWithMessage(s, T("Nie potwierdzony"));
    I2cStart(s);
    I2cStop(s);
    if (!I2cSelectRead(s)) return AbortWithMessage(s, T("Nie odczytano..."));
    // Every byte of the page read back: a cell that failed anywhere in it
    // must not end as a successful run.
    for (uint32_t k = 0; k < n; ++k) {
      const uint8_t v = I2cReadByte(s);
      I2cSendAckBit(s, k + 1 < n ? 0 : 1);
      if (v != b[uint64_t{p} + k]) {
        if (k + 1 < n) {
          (void)I2cReadByte(s);
          I2cSendAckBit(s, 1);
        }
        I2cStop(s);
        return ReportMismatch(s, p + k, 0, v);
      }
    }
    I2cStop(s);
    if (Cancelled(s, p + n)) return;
    s.OperationFailed = 0;
  }
}

void ProgramType40(Session& s) {
  ChipBuffer& b = s.buf;
  s.OperationFailed = 0;
  for (uint32_t a = 0, count = RunCount(b); a < count; ++a) {
    s.OperationFailed = 1;
    I2cStart(s);
    if (!I2cSendChecked(s, static_cast<uint8_t>(a * 2))) return AbortWithMessage(s, T("Nie zapisano adresu "));
    if (!I2cSendChecked(s, b[a])) return AbortWithMessage(s, T("Nie zapisano dane"));
    StopAfterData(s);
    Wait(s, 11932);  // fixed write time, no polling
    I2cStart(s);
    if (!I2cSendChecked(s, static_cast<uint8_t>(a * 2 + 1))) return AbortWithMessage(s, T("Nie zapisano adresu "));
    const uint8_t v = I2cReadByte(s);
    I2cSendAckBit(s, 1);
    I2cStop(s);
    if (v != b[a]) return AbortWithMessage(s, T("Błąd !      "));
    if (Cancelled(s, a)) return;
    s.OperationFailed = 0;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Bus primitives

void I2cStart(Session& s) {
  Sda(s, false);
  Wait(s, 8);
  Scl(s, false);
  Wait(s, 8);
}

void I2cStop(Session& s) {
  Scl(s, true);
  Wait(s, 8);
  Sda(s, true);
  Wait(s, 8);
}

void I2cSendByte(Session& s, uint8_t b) {
  for (int bit = 7; bit >= 0; --bit) {
    Sda(s, (b >> bit) & 1);
    Wait(s, 3);
    Scl(s, true);
    Wait(s, 5);
    Scl(s, false);
    Wait(s, 5);
  }
  Sda(s, true);
  Wait(s, 5);
}

int I2cGetAck(Session& s) {
  const int32_t t = SlowAck(s) ? 10 : 3;
  ReleaseSdaClockLow(s);
  Wait(s, t);
  Scl(s, true);
  Wait(s, t);
  const bool low = hw::StatusBit7(s.hw);
  Wait(s, t);
  Scl(s, false);
  Wait(s, t);
  return low ? 0 : 1;
}

uint8_t I2cReadByte(Session& s) {
  // The slow part puts each data bit on SDA as late as its acknowledge
  // (some 20 us after SCL falls): its bits get the slow waits too.
  const int32_t t = SlowAck(s) ? 10 : 3;
  uint8_t v = 0;
  for (int bit = 7; bit >= 0; --bit) {
    ReleaseSdaClockLow(s);
    Wait(s, t);
    Scl(s, true);
    Wait(s, t);
    const bool low = hw::StatusBit7(s.hw);
    Wait(s, t);
    Scl(s, false);
    Wait(s, t);
    if (!low) v = static_cast<uint8_t>(v | (1u << bit));
  }
  return v;
}

void I2cSendAckBit(Session& s, int v) {
  const bool slow = SlowAck(s);
  // 4, not 2: SCL then stays high 5 ticks (4.2 us), the tHIGH of Standard-mode parts.
  const int32_t t = slow ? 10 : 4;
  Sda(s, v != 0);
  Wait(s, t);
  Scl(s, true);
  Wait(s, t);
  Scl(s, false);
  Wait(s, t);
  // The slow part ends the bit with SDA low, so the stop that follows is real.
  Sda(s, !slow);
  Wait(s, t);
}

bool I2cSendChecked(Session& s, uint8_t b) {
  I2cSendByte(s, b);
  return I2cGetAck(s) == 0;
}

bool I2cSelectWrite(Session& s) {
  I2cStart(s);
  return I2cSendChecked(s, 0xA0);
}

bool I2cSelectRead(Session& s) {
  I2cStart(s);
  return I2cSendChecked(s, 0xA1);
}

// ---------------------------------------------------------------------------
// Selection

void M24C_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const I2cChip* r = I2cRecord(item.record);
    if (!r) return s.profile.DipPattern;
    const ChipRecord& chip = r->chip;
    s.profile.ChipPackage = chip.package;
    // These types ignore BufferOffset.
    s.controls.edOffset_enabled = false;
    SetBufferSize(s, chip.size);
    s.profile.DeviceType = r->type;
    s.profile.SectorSize = static_cast<int32_t>(chip.page);
    s.profile.I2cOptionFlag = r->slowAck;  // SlowAck
    s.profile.ProgramPulseTicks = chip.programPulse.count;
    s.profile.WriteCycleTicks = chip.writeCycle.count;
    s.profile.SerialDevice = true;
    return chip.dipPattern;
  });
}

void rbPin7HighClick(Session& s) {
  s.profile.Pin7Mode = true;
  I2cOf(s).rbPin7High_checked = true;
  I2cOf(s).rbPin7Low_checked = false;
  winstat(s);
}

void rbPin7LowClick(Session& s) {
  s.profile.Pin7Mode = false;
  I2cOf(s).rbPin7High_checked = false;
  I2cOf(s).rbPin7Low_checked = true;
  winstat(s);
}

// ---------------------------------------------------------------------------
// Runs

void I2cRead(Session& s) {
  ChipBuffer& b = s.buf;
  const DeviceType type = s.profile.DeviceType;
  SetProcessGauge(s, type == DeviceType::I2cTwoByteAddress ? T("Odczyt...") : T("Odczyt...   "), static_cast<int>(b.DeviceSize), GaugeColour::Black);
  RunStart(s, false, 15000);
  if (type == DeviceType::I2cTwoByteAddress) {
    bool done = false;
    if (const char* error = StartSequential(s, false)) {
      AbortWithMessage(s, error);
    } else {
      done = true;
      for (uint32_t a = 0; a < b.DeviceSize; ++a) {
        b[a] = I2cReadByte(s);
        I2cSendAckBit(s, 0);
        if (Cancelled(s, a)) {
          done = false;
          break;
        }
      }
      I2cSendAckBit(s, 1);
      I2cStop(s);
    }
    SerialShutdown(s.hw);
    // Only a complete read fills the buffer: a failed one must not pass its
    // leftovers off as the chip's contents.
    if (done) {
      b.DataLength = b.DeviceSize;
      Message(s, T("Odczytano OK  "), kSuccess);
    }
    return;
  }
  s.OperationFailed = 0;
  for (uint32_t a = 0; a < b.DeviceSize; ++a) {
    s.OperationFailed = 1;
    uint8_t v = 0;
    const char* error = nullptr;
    if (!ReadOne(s, a, false, v, error)) {
      AbortWithMessage(s, error);
      break;
    }
    b[a] = v;
    if (Cancelled(s, a)) break;
    s.OperationFailed = 0;
  }
  hw::PowerDown(s.hw);
  hw::SetControl(s.hw, kC1, false);
  if (!s.OperationFailed) {
    Message(s, T("Odczytano OK"), kPlain);
    s.controls.title = std::string(kTitlePrefix) + s.controls.edDevice + T(" Bufor");
    s.ui.SetTitle(s.controls.title);
    b.DataLength = b.DeviceSize;
  }
}

void I2cVerify(Session& s) {
  ChipBuffer& b = s.buf;
  SetProcessGauge(s, T("Weryfikacja..."), static_cast<int>(RunCount(b)) - 1, GaugeColour::Green);
  RunStart(s, true, 15000);
  bool ok = false;
  if (s.profile.DeviceType == DeviceType::I2cTwoByteAddress) {
    if (const char* error = StartSequential(s, true)) {
      AbortWithMessage(s, error);
    } else {
      ok = true;
      for (uint32_t a = 0, count = RunCount(b); a < count; ++a) {
        const uint8_t v = I2cReadByte(s);
        I2cSendAckBit(s, 0);
        if (!(ok = Matches(s, a, v))) break;
      }
      if (ok) {
        I2cSendAckBit(s, 1);
        I2cStop(s);
      }
    }
  } else {
    ok = true;
    for (uint32_t a = 0, count = RunCount(b); a < count; ++a) {
      uint8_t v = 0;
      const char* error = nullptr;
      if (!ReadOne(s, a, true, v, error)) {
        AbortWithMessage(s, error);
        ok = false;
        break;
      }
      if (!(ok = Matches(s, a, v))) break;
    }
  }
  SerialShutdown(s.hw);
  s.OperationFailed = ok ? 0 : 1;
  if (ok) Message(s, T("Weryfikacja OK    "), kSuccess);
}

void I2cProgram(Session& s) {
  SetProcessGauge(s, T("Programowanie..."), static_cast<int>(RunCount(s.buf)) - 1, GaugeColour::Red);
  RunStart(s, false, 20000);
  const DeviceType type = s.profile.DeviceType;
  if (type == DeviceType::I2cTwoByteAddress) {
    ProgramType2(s);
  } else if (type == DeviceType::I2cX24C01) {
    ProgramType40(s);
  } else {
    ProgramType1(s);
  }
  hw::PowerDown(s.hw);
  hw::SetControl(s.hw, kC1, type == DeviceType::I2cTwoByteAddress);
  if (!s.OperationFailed) Message(s, T(kProgrammed), kSuccess);
}

}  // namespace tilvar
