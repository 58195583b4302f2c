#include "chips/i2c/i2c.h"
#include "chips/i2c/i2c_chips.h"
#include "chips/i2c/i2c_state.h"
#include "chips/i2c/i2c_timing.h"

#include <algorithm>

#include "chips/common/run_frame.h"
#include "chips/common/shutdown.h"
#include "core/panel_hooks.h"

namespace tilvar {

using namespace i2c_timing;

namespace {

using hw::kC1;
using hw::kC2;
using hw::kC3;
using hw::kD0;
using hw::kD1;

void Scl(Session& s, bool v) { hw::SetData(s.hw, kLines.clock, v); }
bool SlowAck(const Session& s) { return s.profile.I2cOptionFlag; }
// The slow part puts each data bit on SDA as late as its acknowledge (some
// 20 us after SCL falls): its bits get the slow receive too.
// Each wire named at its own call, so that its constant shape folds into
// straight register writes.
// The bit count a template argument, so that each byte's clocks unroll.
template <int N>
void ShiftOutOnBus(Session& s, uint32_t value) {
  if (SlowAck(s)) {
    wire::ShiftOut(s, kSlowWire, value, N);
  } else {
    wire::ShiftOut(s, kWire, value, N);
  }
}
template <int N>
uint32_t ShiftInOnBus(Session& s) {
  return SlowAck(s) ? wire::ShiftIn(s, kSlowWire, N) : wire::ShiftIn(s, kWire, N);
}

constexpr const char* kCancelled = TN("Anulowano wykonanie ");
constexpr const char* kProgrammed = TN("Zaprogramowano OK   ");

// A step the chip did not acknowledge: its text, the board down, the run failed.
void Fail(Session& s, const char* text) {
  AbortWithMessage(s, text);
  s.OperationFailed = 1;
}

// SDA low, then the stop that starts the write cycle. The wait keeps SCL low
// for tLOW (4.7 us) before the stop's SCL rise: Standard-mode parts need it.
void StopAfterData(Session& s) {
  wire::Put(s, kLines, 0);
  Wait(s, tLOWstop);
  I2cStop(s);
}

// A program step that ended the run: its text, the board down.
bool Abort(Session& s, const char* text) {
  AbortWithMessage(s, text);
  return false;
}
// A byte that did not read back as written.
bool Differs(Session& s, uint32_t a, uint8_t chip) {
  ReportMismatch(s, a, 0, chip);
  return false;
}

// Device byte of DeviceType 1: A10-A8 in bits 3..1.
uint8_t Dev(uint32_t a) { return static_cast<uint8_t>(0xA0 + ((a >> 7) & 0x7E)); }

// Supply, lines high, pin 7 as chosen; the verify run writes them in another order.
void RunStart(Session& s, bool verify, Ticks settle) {
  hw::Port& port = s.hw.port;
  if (!verify) hw::SetControl(s.hw, kC1, true);
  port.DataShadow |= kD0 | kD1;
  port.WriteData();
  hw::SetControl(s.hw, kC3, !s.profile.Pin7Mode);
  hw::SetControl(s.hw, kC2, true);
  if (verify) hw::SetControl(s.hw, kC1, true);
  Wait(s, settle);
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

// One byte at a, read the way DeviceType 1 or 40 reads it; a step not
// acknowledged fails the run with its text.
uint8_t ReadOne(Session& s, uint32_t a, bool verify) {
  const char* error = nullptr;
  if (s.profile.DeviceType == DeviceType::I2cX24C01) {
    I2cStart(s);
    if (!I2cSendChecked(s, static_cast<uint8_t>(a * 2 + 1))) error = T("Nie odczytano...   ");
  } else {
    error = verify ? AddressForRead(s, a, T("Brak układu + A10-A8"), T("Nie odczytano..."))
                   : AddressForRead(s, a, T("Nie potwierdzono...  "), T("Nie odczytany D7."));
  }
  if (error) {
    Fail(s, error);
    return 0;
  }
  const uint8_t v = I2cReadByte(s);
  I2cSendAckBit(s, 1);
  I2cStop(s);
  return v;
}

// The next byte of a sequential read, acknowledged so the chip goes on.
uint8_t ReadNext(Session& s) {
  const uint8_t v = I2cReadByte(s);
  I2cSendAckBit(s, 0);
  return v;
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

// The run's power-up, then for DeviceType 2 the sequential read set up.
// True when the sequential read stands (its closing is then due).
bool StartRead(Session& s, bool verify) {
  RunStart(s, verify, tPUread);
  if (s.profile.DeviceType != DeviceType::I2cTwoByteAddress) return false;
  if (const char* error = StartSequential(s, verify)) {
    Fail(s, error);
    return false;
  }
  return true;
}

// Byte a of a read or verify run: the next of the sequential read
// (DeviceType 2), else its own transaction.
uint8_t ReadAt(Session& s, uint32_t a, bool verify) {
  return s.profile.DeviceType == DeviceType::I2cTwoByteAddress ? ReadNext(s) : ReadOne(s, a, verify);
}

// The end of a sequential read: no acknowledge, then the stop.
void EndSequential(Session& s) {
  I2cSendAckBit(s, 1);
  I2cStop(s);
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
    Wait(s, tPoll);
    if (++polls > kPollLimit) {
      return Abort(s, T(" Too many Retries - would not program"));
    }
    I2cStop(s);
  }
}

// One byte written, polled for and read back (DeviceType 1). polls: the
// unanswered polls counted so far. False when the run ends.
bool ProgramType1(Session& s, uint32_t a, int& polls) {
  const ChipBuffer& b = s.buf;
  I2cStart(s);
  const char* error = nullptr;
  if (!I2cSendChecked(s, Dev(a))) {
    error = T("Nie zapisano układu...    ");
  } else if (!I2cSendChecked(s, static_cast<uint8_t>(a))) {
    error = T("Nie potwierdzony A7.");
  } else if (!I2cSendChecked(s, b[a])) {
    error = T("Nie zapisano dane");
  }
  if (error) return Abort(s, error);
  StopAfterData(s);
  Wait(s, tPoll);
  if (!PollForAck(s, polls, Dev(a), false)) return false;
  if (!I2cSendChecked(s, static_cast<uint8_t>(a))) return Abort(s, T("Nie zapisano adresu "));
  I2cStart(s);
  I2cStop(s);
  I2cStart(s);
  if (!I2cSendChecked(s, static_cast<uint8_t>(Dev(a) + 1))) return Abort(s, T("Nie odczytano..."));
  const uint8_t v = I2cReadByte(s);
  I2cSendAckBit(s, 1);
  I2cStop(s);
  if (v != b[a]) return Differs(s, a, v);
  polls = 1;
  return true;
}

// One page of n bytes from p written, polled for and read back (DeviceType 2).
bool ProgramType2(Session& s, uint32_t p, uint32_t n) {
  const ChipBuffer& b = s.buf;
  int polls = 0;
  if (!I2cSelectWrite(s)) return Abort(s, T("Brak układu..."));
  if (!I2cSendChecked(s, static_cast<uint8_t>(p >> 8))) return Abort(s, T("Nie potwierdzony A16."));
  if (!I2cSendChecked(s, static_cast<uint8_t>(p))) return Abort(s, T("Nie potwierdzony A7."));
  for (uint32_t k = 0; k < n; ++k) {
    if (!I2cSendChecked(s, b[uint64_t{p} + k])) return Abort(s, T("Nie zapisano dane"));
  }
  StopAfterData(s);
  Wait(s, tWRpage);
  if (!PollForAck(s, polls, 0xA0, true)) return false;
  if (!I2cSendChecked(s, static_cast<uint8_t>(p >> 8))) return Abort(s, T("Brak układu..."));
  if (!I2cSendChecked(s, static_cast<uint8_t>(p))) return Abort(s, T("Nie potwierdzony"));
  I2cStart(s);
  I2cStop(s);
  if (!I2cSelectRead(s)) return Abort(s, T("Nie odczytano..."));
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
      return Differs(s, p + k, v);
    }
  }
  I2cStop(s);
  return true;
}

// One byte written, waited for and read back (DeviceType 40).
bool ProgramType40(Session& s, uint32_t a) {
  const ChipBuffer& b = s.buf;
  I2cStart(s);
  if (!I2cSendChecked(s, static_cast<uint8_t>(a * 2))) return Abort(s, T("Nie zapisano adresu "));
  if (!I2cSendChecked(s, b[a])) return Abort(s, T("Nie zapisano dane"));
  StopAfterData(s);
  Wait(s, tWR);
  I2cStart(s);
  if (!I2cSendChecked(s, static_cast<uint8_t>(a * 2 + 1))) return Abort(s, T("Nie zapisano adresu "));
  const uint8_t v = I2cReadByte(s);
  I2cSendAckBit(s, 1);
  I2cStop(s);
  if (v != b[a]) return Abort(s, T("Błąd !      "));
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Bus primitives

void I2cStart(Session& s) {
  wire::Put(s, kLines, 0);
  Wait(s, tHD_STA);
  Scl(s, false);
  Wait(s, tLOWstart);
}

void I2cStop(Session& s) {
  Scl(s, true);
  Wait(s, tSU_STO);
  wire::Put(s, kLines, 1);
  Wait(s, tBUF);
}

void I2cSendByte(Session& s, uint8_t b) {
  ShiftOutOnBus<8>(s, b);
  wire::Put(s, kLines, 1);
  Wait(s, tRelease);
}

int I2cGetAck(Session& s) { return static_cast<int>(ShiftInOnBus<1>(s)); }

uint8_t I2cReadByte(Session& s) { return static_cast<uint8_t>(ShiftInOnBus<8>(s)); }

void I2cSendAckBit(Session& s, int v) {
  const bool slow = SlowAck(s);
  if (slow) {
    wire::Clock(s, kLines, kAckSlow, v);
  } else {
    wire::Clock(s, kLines, kAck, v);
  }
  // The slow part ends the bit with SDA low, so the stop that follows is real.
  wire::Put(s, kLines, slow ? 0 : 1);
  Wait(s, slow ? tAAslow : tACK);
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
  const bool sequential = s.profile.DeviceType == DeviceType::I2cTwoByteAddress;
  frame::ReadPlan plan{sequential ? T("Odczyt...") : T("Odczyt...   "), sequential ? T("Odczytano OK  ") : T("Odczytano OK"),
                       sequential ? kSuccess : kPlain};
  plan.cancelled = T(kCancelled);
  if (sequential) {
    plan.showTitle = false;
    plan.powerDown = &SerialShutdown;
  }
  bool started = false;
  frame::Read(
      s, plan, [&] { started = StartRead(s, false); },
      [&s](uint32_t a) -> uint32_t { return ReadAt(s, a, false); },
      // The sequential read ends also after a cancel.
      [&] {
        if (started) EndSequential(s);
      });
  if (!sequential) hw::SetControl(s.hw, kC1, false);
}

void I2cVerify(Session& s) {
  frame::VerifyPlan plan{T("Weryfikacja...")};
  plan.cancelled = T(kCancelled);
  plan.ok = T("Weryfikacja OK    ");
  plan.powerDown = &SerialShutdown;
  bool started = false;
  frame::Verify(
      s, plan, [&] { started = StartRead(s, true); },
      [&s](uint32_t a) -> uint32_t { return ReadAt(s, a, true); },
      // Only a sequential read that went through to its end is closed.
      [&] {
        if (started && !s.OperationFailed && !s.CancelRequested) EndSequential(s);
      });
}

void I2cProgram(Session& s) {
  const DeviceType type = s.profile.DeviceType;
  const uint32_t page = static_cast<uint32_t>(s.profile.SectorSize > 0 ? s.profile.SectorSize : 1);
  const uint32_t count = RunCount(s.buf);
  frame::ProgramPlan plan{T("Programowanie...")};
  plan.cancelled = T(kCancelled);
  plan.done = T(kProgrammed);
  int polls = 0;  // the first byte's polls count from 0, every later byte's from 1
  const auto write = [&](uint32_t a) -> uint32_t {
    s.OperationFailed = 1;
    uint32_t n = 1;
    bool ok;
    if (type == DeviceType::I2cTwoByteAddress) {
      // Only the loaded bytes: the rest of the last page keeps the chip's data.
      n = std::min(page, count - a);
      ok = ProgramType2(s, a, n);
    } else if (type == DeviceType::I2cX24C01) {
      ok = ProgramType40(s, a);
    } else {
      ok = ProgramType1(s, a, polls);
    }
    if (ok) s.OperationFailed = 0;
    return n;
  };
  frame::Program(
      s, plan,
      [&s] {
        RunStart(s, false, tPU);
        return true;
      },
      write, [] {}, [](Session&) {});
  hw::SetControl(s.hw, kC1, type == DeviceType::I2cTwoByteAddress);
}

}  // namespace tilvar
