// PIC runs over ICSP: read, verify, erase, program, blank check and ID of the
// 14-bit flash parts, the pulse programming of the OTP parts.
#include "chips/pic/pic.h"
#include "chips/pic/pic_state.h"
#include "chips/pic/pic_timing.h"

#include <algorithm>

#include "chips/common/run_frame.h"
#include "chips/common/shutdown.h"
#include "core/panel_hooks.h"
#include "chips/pic/pic_session_words.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace pic_timing;

namespace {

using hw::kC0;
using hw::kC1;
using hw::kC2;
using hw::kD0;
using hw::kD1;

enum : int {
  kLoadConfig = 0, kCpErase1 = 1, kLoadData = 2, kLoadDataDm = 3, kRead = 4, kReadDm = 5, kIncrement = 6,
  kCpErase7 = 7, kBeginProgramming = 8, kBulkErase = 9, kBulkEraseDm = 11, kEndOtp = 14,
  kEndProgramming = 23, kBeginProgrammingOnly = 24, kChipErase = 31,
};

void Ctl(Session& s, uint8_t bit, bool on) { hw::SetControl(s.hw, bit, on); }
// A wait in microseconds, as the ticks that cover it.
void Wait(Session& s, Micros t) { Wait(s, Ticks{static_cast<int32_t>(t.count * 1.193182 + 1)}); }

void Command(Session& s, int c, Ticks after = {}) {
  IcspCommand(s, c);
  if (after.count) Wait(s, after);
}
void CommandWord(Session& s, int c, uint16_t w) {
  IcspCommand(s, c);
  IcspSendWord(s, w);
}
uint16_t ReadAt(Session& s, int c = kRead) {
  IcspCommand(s, c);
  return IcspReadWord(s);
}

// A pass of the address counter over `units` cells on the frame's gauge and
// Cancel: start() powers up, step(u) works on cell u (and may fail the run,
// its message given). 0 done, 1 a step failed, 2 cancelled.
enum Pass { kPassed, kFailed, kStopped };
template <class Start, class Step>
Pass RunPass(Session& s, const char* caption, uint32_t units, GaugeColour colour, Start start, Step step) {
  s.OperationFailed = 0;
  if (frame::RunArea(s, caption, units, colour, start, step)) return kPassed;
  if (s.OperationFailed) return kFailed;
  s.OperationFailed = 1;
  return kStopped;
}

// The end of a run with "MCLRE +5V" checked: the supply comes back and stays.
void McLre5VEnding(Session& s) {
  if (!s.profile.PicMclre5Flag) return;
  Wait(s, tMCLRE5V);
  Ctl(s, kC2, true);
}

uint16_t Word(const Session& s, uint32_t w) { return s.buf.Word(w); }

// The data EEPROM bytes a program or verify covers: those the buffer holds.
uint32_t DataEepromRunBytes(const Session& s) { return std::min(PicOf(s).PicDataEepromSize, s.buf.EepromDataLength); }

// The 12F6xx parts keep their factory calibration in the last program word:
// program and verify runs leave it to the erase's save and restore.
bool HasOsccal14(const Session& s) { return s.profile.DeviceType == DeviceType::PicFlash && PicOf(s).PicTypeIndex == 14; }

uint32_t RunWords(Session& s) {
  PicOf(s).PicUsedWords = CountPicUsedWords(s);
  uint32_t n = PicOf(s).PicUsedWords;
  if (HasOsccal14(s)) n = std::min(n, PicOf(s).PicProgramSize - 1);
  return n;
}

const char* kCancelText = "Anulowano wykonanie ";

// Configuration word with the saved bandgap bits of a 12F6xx merged in.
struct Calibration {
  bool saved = false;
  uint16_t osccal = 0x3FFF;
  uint16_t bandgap = 0x3000;
};

uint16_t ConfigToWrite(const Session& s, const Calibration& cal) {
  uint16_t c = static_cast<uint16_t>(Word(s, 0x2007) & PicOf(s).PicConfigMask);
  if (cal.saved) c = static_cast<uint16_t>((c & 0x0FFF) | (cal.bandgap & 0x3000));
  return c;
}

// "Error blowing fuses" unless the configuration reads back as written.
bool ConfigMatches(Session& s, uint16_t c) {
  const uint16_t v = ReadAt(s);
  return (v & PicOf(s).PicConfigMask) == (c & PicOf(s).PicConfigMask);
}

// The first ID/configuration variant (single-word parts).
bool IdConfigSingle(Session& s, const Calibration& cal) {
  const uint16_t c = ConfigToWrite(s, cal);
  IcspPowerUp(s);
  CommandWord(s, kLoadConfig, c);
  for (uint32_t k = 0; k < kIdWords; ++k) {
    const uint16_t id = static_cast<uint16_t>(Word(s, 0x2000 + k) & 0x3FFF);
    bool ok = false;
    for (int attempt = 0; attempt < kProgramTries && !ok; ++attempt) {
      CommandWord(s, kLoadData, id);
      Command(s, kBeginProgramming, tERA);
      ok = (ReadAt(s) & 0x3FFF) == id;
    }
    if (!ok) {
      AbortWithMessage(s, T("Błąd zapisu pola ID      "));
      SerialShutdown(s.hw);
      return false;
    }
    Command(s, kIncrement);
  }
  for (uint32_t k = 0; k < kIdsToConfig; ++k) Command(s, kIncrement);
  CommandWord(s, kLoadData, c);
  Command(s, kBeginProgramming, tPROGcfg);
  if (!ConfigMatches(s, c)) {
    AbortWithMessage(s, T("Error blowing fuses"));
    SerialShutdown(s.hw);
    return false;
  }
  return true;
}

// IDs loaded into the row latches from 0x2000: ID 0, then increment and load.
void LoadIds(Session& s) {
  CommandWord(s, kLoadData, static_cast<uint16_t>(Word(s, 0x2000) & 0x3FFF));
  for (uint32_t k = 1; k < kIdWords; ++k) {
    Command(s, kIncrement);
    CommandWord(s, kLoadData, static_cast<uint16_t>(Word(s, 0x2000 + k) & 0x3FFF));
  }
}

bool IdsReadBack(Session& s) {
  for (uint32_t k = 0; k < kIdWords; ++k) {
    if ((ReadAt(s) & 0xF) != (Word(s, 0x2000 + k) & 0xF)) {
      AbortWithMessage(s, T("Błąd weryfikacji pola ID   "));
      SerialShutdown(s.hw);
      return false;
    }
    Command(s, kIncrement);
  }
  return true;
}

// The second (16F818/819) and third (16F87xA) variants: IDs as one row.
bool IdConfigRows(Session& s, bool externallyTimed) {
  const uint16_t c = ConfigToWrite(s, {});
  IcspPowerUp(s);
  // The load only moves to 0x2000: programming the latch it fills would put
  // the configuration into ID 0, which the ID row then can only clear further.
  CommandWord(s, kLoadConfig, c);
  LoadIds(s);
  if (externallyTimed) {
    Command(s, kBeginProgrammingOnly, tERA);
    Command(s, kEndProgramming);
  } else {
    Command(s, kBeginProgramming, tPROGrowId);
  }
  CommandWord(s, kLoadConfig, c);
  if (!IdsReadBack(s)) return false;
  for (uint32_t k = 0; k < kIdsToConfig; ++k) Command(s, kIncrement);
  CommandWord(s, kLoadData, c);
  if (externallyTimed) {
    Command(s, kBeginProgrammingOnly, tPROGcfg);
    Command(s, kEndProgramming);
  } else {
    Command(s, kBeginProgramming, tPROGrowCfg);
  }
  if (!ConfigMatches(s, c)) {
    AbortWithMessage(s, T("Error blowing fuses"));
    SerialShutdown(s.hw);
    return false;
  }
  return true;
}

// The 12F6xx calibration save: false when cancelled or refused.
bool SaveCalibration(Session& s, Calibration& cal) {
  // The calibration is the last program word (0x3FF on these parts).
  if (RunPass(s, T("Odczyt OSCCAL i BandGap    "), PicOf(s).PicProgramSize - 1, GaugeColour::Black,
              [&s] { IcspPowerUp(s); }, [&s](uint32_t) { Command(s, kIncrement); }) != kPassed) {
    EndSerial(s.hw);
    Message(s, T(kCancelText), kError);
    return false;
  }
  cal.osccal = static_cast<uint16_t>(ReadAt(s) & 0x3FFF);
  CommandWord(s, kLoadConfig, PicOf(s).PicConfigWord);
  for (uint32_t k = 0; k < kToDeviceId; ++k) Command(s, kIncrement);
  cal.bandgap = static_cast<uint16_t>(ReadAt(s) | 0x0FFF);
  EndSerial(s.hw);
  Message(s, T("Odczyt OSCCAL i BandGap OK    "), kPlain);
  if ((cal.osccal & 0x3F00) != 0x3400 &&
      !s.ui.OkCancelBox(Format(T("Słowo kalibracji OSCCAL 0x%04X nie jest instrukcją RETLW. Skasować układ mimo to? "),
                               cal.osccal))) {
    Message(s, T(kCancelText), kError);
    return false;
  }
  cal.saved = true;
  return true;
}

bool RestoreCalibration(Session& s, const Calibration& cal) {
  const uint32_t words = PicOf(s).PicProgramSize;
  SetProcessGauge(s, T("Programowanie pola OSCCAL i BandGap"), static_cast<int>(words), GaugeColour::Red);
  IcspPowerUp(s);
  for (uint32_t w = 0; w + 1 < words; ++w) Command(s, kIncrement);
  Micros t = PicOf(s).PicProgramCycle;
  bool ok = false;
  for (int attempt = 0; attempt < kProgramTries && !ok; ++attempt, t.count += kRetryLonger.count) {
    CommandWord(s, kLoadData, cal.osccal);
    IcspCommand(s, kBeginProgramming);
    Wait(s, t);
    ok = (ReadAt(s) & 0x3FFF) == cal.osccal;
  }
  if (!ok) {
    AbortWithMessage(s, T("Błąd zapisu pola OSCCAL  "));
    SerialShutdown(s.hw);
    return false;
  }
  if (!IdConfigSingle(s, cal)) return false;
  Wait(s, tOff);
  hw::PowerDown(s.hw);
  return true;
}

// The code-protect erase pair around a begin-programming command.
void CpErase(Session& s) {
  Command(s, kCpErase1);
  Command(s, kCpErase7);
  Command(s, kBeginProgramming, tERA);
  Command(s, kCpErase1);
  Command(s, kCpErase7);
}

void DefaultErase(Session& s) {
  Ctl(s, kC1, true);
  IcspPowerUp(s);
  CommandWord(s, kLoadConfig, 0x3FFF);
  for (uint32_t k = 0; k < kToDeviceId; ++k) Command(s, kIncrement);
  CpErase(s);
  EndSerial(s.hw);
  IcspPowerUp(s);
  CommandWord(s, kLoadDataDm, 0x3FFF);
  CpErase(s);
}

// The bulk erases with the PC in configuration memory, so the IDs and the
// configuration go too.
void BulkErase(Session& s) {
  Ctl(s, kC1, true);
  IcspPowerUp(s);
  CommandWord(s, kLoadConfig, 0x3FFF);
  Command(s, kBulkErase, tERA);
  EndSerial(s.hw);
  IcspPowerUp(s);
  Command(s, kBulkEraseDm, tERA);
}

// The erase by PicTypeIndex; leaves the supply on for 10 and 15. False when
// the run must stop.
bool EraseRun(Session& s, Calibration& cal) {
  const int type = PicOf(s).PicTypeIndex;
  if (type == 10 || type == 15) {
    IcspPowerUp(s);
    CommandWord(s, kLoadConfig, 0x3FFF);
    Wait(s, tDLYerase);
    Command(s, kChipErase, tERA);
    Command(s, kBeginProgramming, tERA);
    Command(s, kEndProgramming);
    return true;
  }
  if (type == 14) {
    if (!SaveCalibration(s, cal)) return false;
    // These parts know no code-protect erase pair: their bulk erase takes
    // program memory, and with the PC at 0x2000 the IDs and configuration.
    BulkErase(s);
    EndSerial(s.hw);
    return RestoreCalibration(s, cal);
  }
  if (type == 13) {
    BulkErase(s);
  } else {
    DefaultErase(s);
    if (type == 5) {
      EndSerial(s.hw);
      Ctl(s, kC1, true);
      IcspPowerUp(s);
      CommandWord(s, kLoadData, 0x3FFF);
      Command(s, kBulkErase);
      Command(s, kBeginProgramming, tERA);
      EndSerial(s.hw);
      IcspPowerUp(s);
      CommandWord(s, kLoadDataDm, 0x3FFF);
      Command(s, kBulkEraseDm);
      Command(s, kBeginProgramming, tERA);
    }
  }
  EndSerial(s.hw);
  return true;
}

// Program words through the frame: read(u) is the word at u, the address
// counter moved on first from the word before, so a difference ends the run
// at the word it was found at; the last word's increment comes in finish().
struct WordWalk {
  Session& s;
  Ticks readWait;       // after the read command
  Ticks incrementWait;  // after the increment
  uint16_t mask;
  bool pending = false;  // a word read, its increment not yet sent

  uint32_t Read(uint32_t u) {
    if (u) Command(s, kIncrement, incrementWait);
    IcspCommand(s, kRead);
    Wait(s, readWait);
    pending = true;
    return IcspReadWord(s) & mask;
  }
  // The last word's increment, unless a difference ended the run there.
  void Close() {
    if (pending && !s.OperationFailed) Command(s, kIncrement, incrementWait);
  }
};

std::string VerifyDifference(uint32_t) { return T("Błąd weryfikacji   "); }

// Verify of program memory and data EEPROM; false after a difference.
bool VerifyRun(Session& s) {
  const uint32_t bytes = DataEepromRunBytes(s);
  frame::VerifyPlan plan{T("Weryfikacja pola programu ")};
  plan.unit = frame::Unit::WordLowFirst;
  plan.units = RunWords(s);
  plan.mask = 0x3FFF;
  plan.differs = &VerifyDifference;
  plan.sayOkInProgramRun = true;
  plan.ok = T("Weryfikacja OK    ");
  plan.powerDown = &EndSerial;
  WordWalk walk{s, tREADverify, tREADverify, 0x3FFF};
  return frame::Verify(
      s, plan,
      [&s] {
        Ctl(s, kC1, true);
        IcspPowerUp(s);
      },
      [&walk](uint32_t u) { return walk.Read(u); },
      [&] {
        walk.Close();
        if (s.OperationFailed || s.CancelRequested || bytes == 0) return;
        frame::RunArea(
            s, T("Weryfikacja pola danych"), bytes, GaugeColour::Green, [&s] { IcspPowerUp(s); },
            [&s](uint32_t j) {
              if (static_cast<uint8_t>(ReadAt(s, kReadDm)) != static_cast<uint8_t>(Word(s, 0x2100 + j))) {
                AbortWithMessage(s, T("Błąd weryfikacji pola danych "));
                s.OperationFailed = 1;
                return;
              }
              Command(s, kIncrement);
            });
      });
}

// The data EEPROM written a byte at a time after the program memory: the
// buffer's bytes at 0x2100 on, each by write(j, byte) (false: the step failed).
template <class Write>
Pass ProgramDataEeprom(Session& s, Write write) {
  const uint32_t bytes = DataEepromRunBytes(s);
  if (bytes == 0) return kPassed;
  return RunPass(s, T("Programowanie pola danych"), bytes, GaugeColour::Red, [&s] { IcspPowerUp(s); },
                 [&](uint32_t j) {
                   if (!write(j, static_cast<uint8_t>(Word(s, 0x2100 + j)))) return;
                   Command(s, kIncrement);
                 });
}

const char* ProgramCaption() { return T("Programowanie pola programu "); }

// Program memory one word at a time, read back after each, then the data
// EEPROM likewise.
Pass ProgramSingle(Session& s, uint32_t words) {
  const Pass pass = RunPass(s, ProgramCaption(), words, GaugeColour::Red, [&s] { IcspPowerUp(s); }, [&s](uint32_t w) {
    const uint16_t want = static_cast<uint16_t>(Word(s, w) & 0x3FFF);
    Micros t = PicOf(s).PicProgramCycle;
    bool ok = false;
    for (int attempt = 0; attempt < kProgramTries && !ok; ++attempt, t.count += kRetryLonger.count) {
      IcspCommand(s, kLoadData);
      Wait(s, tDLYword);
      IcspSendWord(s, want);
      Wait(s, tDLYword);
      IcspCommand(s, kBeginProgramming);
      Wait(s, t);
      IcspCommand(s, kRead);
      Wait(s, tDLYword);
      ok = (IcspReadWord(s) & 0x3FFF) == want;
    }
    if (!ok) {
      AbortWithMessage(s, T("Błąd zapisu pola programu "));
      SerialShutdown(s.hw);
      s.OperationFailed = 1;
      return;
    }
    Wait(s, tDLYword);
    Command(s, kIncrement, tDLYword);
  });
  if (pass != kPassed) return pass;
  return ProgramDataEeprom(s, [&s](uint32_t j, uint8_t want) {
    Micros t = PicOf(s).PicProgramCycle;
    uint8_t v = 0;
    for (int attempt = 0; attempt < kDataTries; ++attempt, t.count += kRetryLonger.count) {
      CommandWord(s, kLoadDataDm, want);
      IcspCommand(s, kBeginProgramming);
      Wait(s, t);
      v = static_cast<uint8_t>(ReadAt(s, kReadDm));
      if (v == want) return true;
    }
    ReportMismatch(s, 0x4200 + 2 * j, 0, v);
    SerialShutdown(s.hw);
    s.OperationFailed = 1;
    return false;
  });
}

// Program memory in rows of 4 or 8 latches, no read-back (the verify follows).
Pass ProgramRows(Session& s, uint32_t words, uint32_t row) {
  const Micros t = PicOf(s).PicProgramCycle;
  const Pass pass =
      RunPass(s, ProgramCaption(), (words + row - 1) / row, GaugeColour::Red, [&s] { IcspPowerUp(s); }, [&](uint32_t r) {
        const uint32_t w = r * row;
        const uint32_t n = std::min(row, words - w);
        CommandWord(s, kLoadData, static_cast<uint16_t>(Word(s, w) & 0x3FFF));
        for (uint32_t k = 1; k < n; ++k) {
          Command(s, kIncrement);
          CommandWord(s, kLoadData, static_cast<uint16_t>(Word(s, w + k) & 0x3FFF));
        }
        IcspCommand(s, kBeginProgrammingOnly);
        Wait(s, t);
        Command(s, kEndProgramming, tDLYword);
        Command(s, kIncrement, tDLYword);
      });
  if (pass != kPassed) return pass;
  return ProgramDataEeprom(s, [&s, t](uint32_t, uint8_t want) {
    CommandWord(s, kLoadDataDm, want);
    IcspCommand(s, kBeginProgrammingOnly);
    Wait(s, t);
    Command(s, kEndProgramming);
    return true;
  });
}

// One OTP programming pulse (both cores), and the wait after it.
void OtpPulse(Session& s, uint16_t word, Ticks width, Ticks after = {}) {
  IcspCommand(s, kLoadData);
  Wait(s, tLOAD);
  IcspSendWord(s, word);
  Wait(s, tDLYload);
  IcspCommand(s, kBeginProgramming);
  Wait(s, width);
  IcspCommand(s, kEndOtp);
  if (after.count) Wait(s, after);
}

// Pulses until the word reads back (on mask), at most limit; the count, or 0.
// settle: the wait on both sides of the read command.
int PulsesUntil(Session& s, uint16_t want, uint16_t mask, int limit, Ticks width, Ticks settle) {
  for (int n = 1; n <= limit; ++n) {
    OtpPulse(s, want, width);
    Wait(s, settle);
    IcspCommand(s, kRead);
    Wait(s, settle);
    if ((IcspReadWord(s) & mask) == (want & mask)) return n;
  }
  return 0;
}

bool AskProgram(Session& s) { return s.ui.OkCancelBox(T(kPicProgramQuestion)); }

}  // namespace

// ---------------------------------------------------------------------------
// ICSP primitives

void IcspPowerUp(Session& s) {
  Ctl(s, kC1, true);
  Ctl(s, kC0, true);
  Ctl(s, kC2, true);
  hw::SetData(s.hw, kD0, false);
  hw::SetData(s.hw, kD1, false);
  Wait(s, tHLD0);
  Ctl(s, kC0, false);
  Wait(s, tPPDP);
}

// A word travels between a 0 start and a 0 stop bit, least significant bit first.
void IcspSendWord(Session& s, uint16_t w) { wire::ShiftOut(s, kWire, static_cast<uint32_t>(w & 0x3FFF) << 1, 16); }

uint16_t IcspReadWord(Session& s) { return static_cast<uint16_t>((wire::ShiftIn(s, kWire, 16) >> 1) & 0x3FFF); }

void IcspCommand(Session& s, int c) {
  wire::Put(s, kWire.lines, 0);
  Wait(s, tDLY1);
  wire::ShiftOut(s, kWire, static_cast<uint32_t>(c), 6);
  wire::Put(s, kWire.lines, 1);
  Wait(s, tDLY1);
}

// ---------------------------------------------------------------------------
// DeviceType 17 (and 16: read, verify)

void PicRead(Session& s) {
  ChipBuffer& b = s.buf;
  PicState& p = PicOf(s);
  frame::ReadPlan plan{T("Odczyt pola programu    "), T("Odczytano OK "), kSuccess};
  plan.unit = frame::Unit::WordLowFirst;
  plan.units = p.PicProgramSize;
  plan.showTitle = false;
  plan.powerDown = &EndSerial;
  const auto read = [&s](uint32_t) {
    IcspCommand(s, kRead);
    Wait(s, tREAD);
    const auto v = static_cast<uint16_t>(IcspReadWord(s) & 0x3FFF);
    Command(s, kIncrement, tREAD);
    return v;
  };
  // The data EEPROM, then the IDs and the configuration word, unless cancelled.
  const auto rest = [&] {
    if (s.CancelRequested) return;
    if (p.PicDataEepromSize != 0 &&
        !frame::RunArea(
            s, T("Odczyt danych programu   "), p.PicDataEepromSize, GaugeColour::Black, [&s] { IcspPowerUp(s); },
            [&](uint32_t j) {
              b.SetWord(0x2100 + j, static_cast<uint16_t>(ReadAt(s, kReadDm) & 0xFF));
              Command(s, kIncrement);
            }))
      return;
    CommandWord(s, kLoadConfig, p.PicConfigWord);
    for (uint32_t k = 0; k < kToDeviceId; ++k) {
      b.SetWord(0x2000 + k, static_cast<uint16_t>(ReadAt(s) & 0x3FFF));
      Command(s, kIncrement);
    }
    b.SetWord(0x2007, static_cast<uint16_t>(ReadAt(s) & p.PicConfigMask));
    p.PicConfigWord = b.Word(0x2007);
    p.PicIdValue = PicIdFromWords(s);
  };
  const bool done = frame::Read(s, plan, [&s] { IcspPowerUp(s); }, read, rest);
  McLre5VEnding(s);
  if (done) {
    p.PicUsedWords = CountPicUsedWords(s);
    b.EepromDataLength = p.PicDataEepromSize;
  }
}

void PicVerify(Session& s) {
  VerifyRun(s);
  McLre5VEnding(s);
}

void PicErase(Session& s) {
  Calibration cal;
  s.OperationFailed = 0;
  if (!EraseRun(s, cal)) {
    s.OperationFailed = 1;
    hw::PowerDown(s.hw);
    return;
  }
  // A stand-alone erase leaves the chip unpowered like every other run.
  SerialShutdown(s.hw);
  Ctl(s, kC1, false);
  McLre5VEnding(s);
}

void PicProgram(Session& s) {
  PicState& p = PicOf(s);
  s.OperationFailed = 1;
  Calibration cal;
  const uint32_t words = RunWords(s);
  if (!EraseRun(s, cal)) {
    hw::PowerDown(s.hw);
    return;
  }
  const int type = p.PicTypeIndex;
  const Pass r = type == 10   ? ProgramRows(s, words, kRowOf87xA)
                 : type == 15 ? ProgramRows(s, words, kRowOf818)
                              : ProgramSingle(s, words);
  if (r == kFailed) return;
  if (r == kStopped) {
    Message(s, T(kCancelText), kError);
  } else if (VerifyRun(s)) {
    s.OperationFailed = 1;  // until the configuration is written
    SetProcessGauge(s, T("Programowanie konfiguracji "), 1, GaugeColour::Red);
    const bool ok = type == 15 ? IdConfigRows(s, true) : type == 10 ? IdConfigRows(s, false) : IdConfigSingle(s, cal);
    if (!ok) return;
    s.OperationFailed = 0;
  } else {
    return;
  }
  Wait(s, tOff);
  hw::PowerDown(s.hw);
  McLre5VEnding(s);
  if (s.OperationFailed == 0) Message(s, T("Zaprogramowano OK  "), kSuccess);
}

namespace {

// The blank checks' sum of `words` words from the address counter on, each
// with mask; false after Cancel.
template <class Start>
bool SumWords(Session& s, uint32_t words, uint16_t mask, Start start, uint32_t& sum) {
  return RunPass(s, T("Test pola programu          "), words, GaugeColour::Black, start, [&](uint32_t) {
           sum += ReadAt(s) & mask;
           Command(s, kIncrement);
         }) == kPassed;
}

// The blank checks' result once the board is down: the chip's sum against
// an erased chip's, or the Cancel.
void SayBlank(Session& s, bool summed, uint16_t total) {
  if (!summed) {
    Message(s, T(kCancelText), kError);
    return;
  }
  PicState& p = PicOf(s);
  p.edPICbk = Format(" 0x%.4X", total);
  if (total == p.PicBlankSum) {
    Message(s, T("Układ czysty"), kSuccess);
  } else {
    Message(s, T("Układ zapisany   "), kError);
  }
}

}  // namespace

void PicBlank(Session& s) {
  PicState& p = PicOf(s);
  uint32_t sum = 0;
  const bool summed = SumWords(s, p.PicProgramSize, 0x3FFF, [&s] { IcspPowerUp(s); }, sum);
  uint16_t config = 0;
  if (summed) {
    CommandWord(s, kLoadConfig, p.PicConfigWord);
    for (uint32_t k = 0; k < kToDeviceId; ++k) Command(s, kIncrement);
    config = ReadAt(s);
  }
  SerialShutdown(s.hw);
  Ctl(s, kC1, false);
  McLre5VEnding(s);
  SayBlank(s, summed, static_cast<uint16_t>((config & p.PicConfigMask) + sum + p.PicSumAddend));
}

std::string PicDeviceName(uint16_t id) {
  struct Name {
    uint16_t id;
    const char* name;
  };
  static constexpr Name kNames[] = {
      {0x04C0, " PIC 16F818"},  {0x04E0, " PIC 16F819"},  {0x0540, " PIC 16F84A"},  {0x0560, " PIC 16F84A"},
      {0x0600, " PIC 16F73"},   {0x0620, " PIC 16F74"},   {0x0640, " PIC 16F76"},   {0x0660, " PIC 16F77"},
      {0x0720, " PIC 16F628"},  {0x07C0, " PIC 16F628"},  {0x07A0, " PIC 16F627"},  {0x07E0, " PIC 16F627"},
      {0x08E0, " PIC 16F872"},  {0x0920, " PIC 16F874"},  {0x0960, " PIC 16F873"},  {0x09A0, " PIC 16F877"},
      {0x09E0, " PIC 16F876"},  {0x0D00, " PIC 16F870"},  {0x0D20, " PIC 16F871"},  {0x0E00, " PIC 16F876A"},
      {0x0E20, " PIC 16F877A"}, {0x0E40, " PIC 16F873A"}, {0x0E60, " PIC 16F874A"}, {0x0F80, " PIC 12F629"},
      {0x0FC0, " PIC 12F675"},  {0x1040, " PIC 16F627A"}, {0x1060, " PIC 16F628A"}, {0x10C0, " PIC 16F630"},
      {0x10E0, " PIC 16F676"},
  };
  for (const Name& n : kNames)
    if (n.id == (id & 0x3FE0)) return n.name;
  return " [ ???? ]";
}

void PicGetId(Session& s) {
  IcspPowerUp(s);
  CommandWord(s, kLoadConfig, PicOf(s).PicConfigWord);
  uint16_t id = 0;
  for (uint32_t k = 0; k < kToDeviceId; ++k) {
    id = static_cast<uint16_t>(ReadAt(s) & 0x3FFF);
    Command(s, kIncrement);
  }
  SerialShutdown(s.hw);
  Ctl(s, kC1, false);
  McLre5VEnding(s);
  const auto bits = [id](int hi, int lo) {
    std::string t;
    for (int b = hi; b >= lo; --b) t += ((id >> b) & 1) ? '1' : '0';
    return t;
  };
  ExtraIdPanel panel;
  panel.objectName = "pPICdeviceID";
  panel.title = T("Mikroprocesor PIC wartość ID (2006h) ");
  panel.visible = true;
  const std::string idBits = " " + bits(13, 12) + " " + bits(11, 8) + " " + bits(7, 5);
  const std::string revision = " " + bits(4, 4) + " " + bits(3, 0);
  const std::string hex = Format(" 0x%.4X", id);
  const std::string name = PicDeviceName(id);
  panel.fields = {{"edPICdeviceID", idBits}, {"edPICdeviceRev", revision}, {"edPICdeviceIDhex", hex}, {"edPICname", name}};
  panel.lines = {{T("układ:"), hex + name}, {T("bity ID:"), idBits}, {T("rewizja:"), revision}};
  s.idPanel.codesRead = true;  // a PIC has no maker code
  s.idPanel.makerCode = 0;
  s.idPanel.deviceCode = id;
  s.ui.ShowExtraIdPanel(panel);
}

// ---------------------------------------------------------------------------
// DeviceType 16: 14-bit OTP program

void Otp14Program(Session& s) {
  PicState& p = PicOf(s);
  s.OperationFailed = 1;
  if (!AskProgram(s)) return;
  const uint32_t words = RunWords(s);
  const Ticks width = PicOf(s).PicOtpPulse;
  // Pulses until the word reads back, at most `limit`; the count, or 0.
  const auto pulsesUntil = [&s, width](uint16_t want, uint16_t mask, int limit) {
    return PulsesUntil(s, want, mask, limit, width, tDLYread14);
  };
  const Pass pass = RunPass(s, ProgramCaption(), words, GaugeColour::Red, [&s] { IcspPowerUp(s); }, [&](uint32_t w) {
    const uint16_t want = static_cast<uint16_t>(Word(s, w) & 0x3FFF);
    const int n = pulsesUntil(want, 0x3FFF, kOtp14Pulses);
    if (n == 0) {
      AbortWithMessage(s, T("Błąd zapisu pola programu "));
      SerialShutdown(s.hw);
      s.OperationFailed = 1;
      return;
    }
    for (int k = 0; k < kOtp14Over * n; ++k) OtpPulse(s, want, width, tDLYload);
    Command(s, kIncrement);
  });
  if (pass == kFailed) return;
  if (pass == kStopped) {
    Message(s, T(kCancelText), kError);
    Wait(s, tOffOtp14);
    hw::PowerDown(s.hw);
    return;
  }
  if (!VerifyRun(s)) return;
  s.OperationFailed = 1;  // until the configuration is written
  SetProcessGauge(s, T("Programowanie konfiguracji "), 1, GaugeColour::Red);
  const uint16_t c = static_cast<uint16_t>(Word(s, 0x2007) & p.PicConfigMask);
  IcspPowerUp(s);
  CommandWord(s, kLoadConfig, c);
  for (uint32_t k = 0; k < kIdWords; ++k) {
    const uint16_t id = static_cast<uint16_t>(Word(s, 0x2000 + k) & 0x3FFF);
    const int n = pulsesUntil(id, 0x3FFF, kOtpIdPulses);
    if (n == 0) {
      AbortWithMessage(s, T("Błąd zapisu pola ID  "));
      SerialShutdown(s.hw);
      return;
    }
    for (int j = 0; j < kOtpOver * (n - 1); ++j) OtpPulse(s, id, width);
    Command(s, kIncrement);
  }
  for (uint32_t k = 0; k < kIdsToConfig; ++k) Command(s, kIncrement);
  const uint16_t cfg = static_cast<uint16_t>(Word(s, 0x2007) & 0x3FFF);
  for (int k = 0; k < kConfigPulses; ++k) OtpPulse(s, cfg, width);
  if ((ReadAt(s) & p.PicConfigMask) != c) {
    AbortWithMessage(s, T("Error blowing fuses"));
    SerialShutdown(s.hw);
    return;
  }
  Wait(s, tOffOtp14);
  hw::PowerDown(s.hw);
  s.OperationFailed = 0;
  Message(s, T("Zaprogramowano OK  "), kSuccess);
}

// ---------------------------------------------------------------------------
// DeviceType 18: 12-bit OTP

void Otp12Read(Session& s) {
  ChipBuffer& b = s.buf;
  PicState& p = PicOf(s);
  frame::ReadPlan plan{T("Odczyt pola programu    "), T("Odczytano OK "), kSuccess};
  plan.cancelled = T(kCancelText);
  plan.unit = frame::Unit::WordLowFirst;
  plan.units = p.PicProgramSize + kIdWords;  // program memory and the IDs after it
  plan.showTitle = false;
  plan.powerDown = &EndSerial;
  const auto start = [&s] {
    IcspPowerUp(s);
    Command(s, kIncrement);  // from the configuration word to 0
  };
  const auto read = [&s](uint32_t) {
    const auto v = static_cast<uint16_t>(ReadAt(s) & 0x0FFF);
    Command(s, kIncrement);
    return v;
  };
  // The configuration word, on a power-up of its own, unless cancelled.
  const auto config = [&] {
    if (s.CancelRequested) return;
    SerialShutdown(s.hw);
    IcspPowerUp(s);
    b.SetWord(0xFFF, static_cast<uint16_t>(ReadAt(s) & p.PicConfigMask));
    p.PicConfigWord = b.Word(0xFFF);
    p.PicIdValue = PicIdFromWords(s);
  };
  if (frame::Read(s, plan, start, read, config)) p.PicUsedWords = CountPicUsedWords(s);
}

namespace {

// The words program and verify cover: all but the kept calibration word.
uint32_t Otp12Words(const Session& s) { return PicOf(s).PicProgramSize - (PicOf(s).PicOsccalKept ? 1 : 0); }

std::string Otp12Difference(uint32_t w) { return Format(T("Błąd w $%6x  "), w); }

// The 12-bit verify; its "Weryfikacja OK    " only when it runs alone.
bool Otp12VerifyRun(Session& s) {
  frame::VerifyPlan plan{T("Weryfikacja pola programu ")};
  plan.unit = frame::Unit::WordLowFirst;
  plan.units = Otp12Words(s);
  plan.mask = 0x0FFF;
  plan.differs = &Otp12Difference;
  plan.ok = T("Weryfikacja OK    ");
  plan.powerDown = &EndSerial;
  // The next word by an increment: without it every compare reads word 0.
  WordWalk walk{s, tREAD12, {}, 0x0FFF};
  return frame::Verify(
      s, plan,
      [&s] {
        Ctl(s, kC1, true);
        IcspPowerUp(s);
        Command(s, kIncrement);
      },
      [&walk](uint32_t u) { return walk.Read(u); },
      [&walk] { walk.Close(); });
}

void Otp12PowerCycle(Session& s) {
  Ctl(s, kC0, true);
  hw::SetData(s.hw, kD0, false);
  Wait(s, tVDDoff);
  hw::PowerDown(s.hw);
  IcspPowerUp(s);
}

}  // namespace

void Otp12Verify(Session& s) { Otp12VerifyRun(s); }

void Otp12Program(Session& s) {
  PicState& p = PicOf(s);
  s.OperationFailed = 1;
  if (!AskProgram(s)) return;
  const uint32_t words = Otp12Words(s);
  const Ticks width = PicOf(s).PicOtpPulse;
  const auto pulsesUntil = [&s, width](uint16_t want, uint16_t mask, int limit) {
    return PulsesUntil(s, want, mask, limit, width, {});
  };
  const auto start = [&s] {
    IcspPowerUp(s);
    Command(s, kIncrement);  // from the configuration word to 0
  };
  // One rule for every word: at most 8 pulses, then 11 times as many.
  const Pass pass = RunPass(s, T("Programowanie pola programu + ID"), words, GaugeColour::Red, start, [&](uint32_t w) {
    const uint16_t want = static_cast<uint16_t>(Word(s, w) & 0x0FFF);
    const int n = pulsesUntil(want, 0x0FFF, kOtp12Pulses);
    if (n == 0) {
      AbortWithMessage(s, T("Błąd zapisu pola programu "));
      SerialShutdown(s.hw);
      s.OperationFailed = 1;
      return;
    }
    for (int k = 0; k < kOtpOver * n; ++k) OtpPulse(s, want, width);
    Command(s, kIncrement);
  });
  if (pass == kFailed) return;
  if (pass == kStopped) {
    Message(s, T(kCancelText), kError);
    EndSerial(s.hw);
    return;
  }
  s.OperationFailed = 1;  // until the IDs are written
  if (p.PicOsccalKept) {
    Wait(s, tSKIP);
    Command(s, kIncrement, tSKIP);
  }
  for (uint32_t k = 0; k < kIdWords; ++k) {
    const uint32_t a = p.PicIdAddress + k;
    const uint16_t id = static_cast<uint16_t>(Word(s, a) & 0x0FFF);
    const int n = pulsesUntil(id, 0x000F, kOtpIdPulses);
    if (n == 0) {
      ReportMismatch(s, 2 * a, 0, static_cast<uint8_t>(ReadAt(s)));
      SerialShutdown(s.hw);
      return;
    }
    for (int j = 0; j < kOtpOver * (n - 1); ++j) OtpPulse(s, id, width);
    Command(s, kIncrement);
  }
  s.VerifyAfterProgram = true;  // the verify inside the run says nothing when it passes
  if (!Otp12VerifyRun(s)) return;
  s.OperationFailed = 1;  // until the configuration is written
  SetProcessGauge(s, T("Programowanie konfiguracji "), 1, GaugeColour::Red);
  p.PicConfigWord = static_cast<uint16_t>(Word(s, 0xFFF) & 0x0FFF);
  Otp12PowerCycle(s);
  Wait(s, tVDDon);
  for (int k = 0; k < kConfigPulses; ++k) OtpPulse(s, p.PicConfigWord, tPROGfuse, tDLYload);
  Otp12PowerCycle(s);
  const uint16_t v = ReadAt(s);
  if ((v & 0x1F) != (p.PicConfigWord & 0x1F)) {
    hw::PowerDown(s.hw);
    ReportMismatch(s, 2 * 0xFFF, 0, static_cast<uint8_t>(v));
    return;
  }
  Wait(s, tOffOtp12);
  EndSerial(s.hw);
  s.OperationFailed = 0;
  Message(s, T("Zaprogramowano OK  "), kSuccess);
}

void Otp12Blank(Session& s) {
  PicState& p = PicOf(s);
  // From the configuration word to 0, then every word but the last;
  // the configuration word's fuses on a power-up of their own.
  uint32_t sum = 0;
  const bool summed = SumWords(
      s, p.PicProgramSize - 1, 0x0FFF,
      [&s] {
        IcspPowerUp(s);
        Command(s, kIncrement);
      },
      sum);
  SerialShutdown(s.hw);
  if (summed) {
    IcspPowerUp(s);
    sum += ReadAt(s) & 0x1F;
    SerialShutdown(s.hw);
  }
  Ctl(s, kC1, false);
  SayBlank(s, summed, static_cast<uint16_t>(sum));
}

}  // namespace tilvar
