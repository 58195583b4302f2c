// PIC18FXX2/XX8 runs over ICSP, as Microchip's PIC18FXX2/XX8 ICSP
// programming guide (DS39576) gives them: every step a 4-bit command and a
// 16-bit operand, least significant bit first; core instructions set the
// table pointer and EECON1, table reads and writes move the bytes.
#include "chips/pic/pic18.h"

#include <algorithm>

#include "chips/common/run_frame.h"
#include "chips/pic/pic.h"
#include "chips/pic/pic18_timing.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace pic18_timing;

namespace {

// The 4-bit commands.
enum : uint32_t {
  kCore = 0x0, kShiftTablat = 0x2, kTblrdInc = 0x9, kTblwt = 0xC, kTblwtInc = 0xD, kTblwtProgram = 0xF,
};

// Core instructions of the programming sequences.
enum : uint16_t {
  kNop = 0x0000,
  kMovlw = 0x0E00,              // MOVLW k
  kMovwfTblptrU = 0x6EF8, kMovwfTblptrH = 0x6EF7, kMovwfTblptrL = 0x6EF6, kMovwfTablat = 0x6EF5,
  kMovwfEeadr = 0x6EA9, kMovwfEeadrh = 0x6EAA, kMovwfEedata = 0x6EA8, kMovwfEecon2 = 0x6EA7,
  kMovfEecon1 = 0x50A6, kMovfEedata = 0x50A8,
  kBsfEepgd = 0x8EA6, kBcfEepgd = 0x9EA6, kBsfCfgs = 0x8CA6, kBcfCfgs = 0x9CA6,
  kBsfWren = 0x84A6, kBcfWren = 0x94A6, kBsfWr = 0x82A6, kBsfRd = 0x80A6,
  kGoto100000a = 0xEF00, kGoto100000b = 0xF800,  // GOTO 0x100000: the PC off the configuration bytes
};
constexpr uint8_t kWrBit = 0x02;
constexpr uint32_t kEraseRegister = 0x3C0004, kPanelRegister = 0x3C0006;
constexpr uint16_t kChipErase = 0x0080;
constexpr uint32_t kRow = 8;  // a panel's write buffer

const Pic18Chip& Chip(const Session& s) {
  const Pic18Chip* r = Pic18Record(s.record);
  return r ? *r : kPic18Chips[0];
}

void Send(Session& s, uint32_t command, uint16_t operand) {
  wire::ShiftOut(s, kWire, command, 4);
  Wait(s, tDLY1);
  wire::ShiftOut(s, kWire, operand, 16);
  Wait(s, tDLY1A);
}
void Core(Session& s, uint16_t instruction) { Send(s, kCore, instruction); }
void Movlw(Session& s, uint8_t k) { Core(s, static_cast<uint16_t>(kMovlw | k)); }

// A read command: 8 clocks the chip ignores, then its byte.
uint8_t Receive(Session& s, uint32_t command) {
  wire::ShiftOut(s, kWire, command, 4);
  Wait(s, tDLY2);
  const uint32_t v = wire::ShiftIn(s, kWire, 16);
  Wait(s, tDLY1A);
  return static_cast<uint8_t>(v >> 8);
}

void TablePointer(Session& s, uint32_t a) {
  Movlw(s, static_cast<uint8_t>(a >> 16));
  Core(s, kMovwfTblptrU);
  Movlw(s, static_cast<uint8_t>(a >> 8));
  Core(s, kMovwfTblptrH);
  Movlw(s, static_cast<uint8_t>(a));
  Core(s, kMovwfTblptrL);
}

void CodeAccess(Session& s) {
  Core(s, kBsfEepgd);
  Core(s, kBcfCfgs);
}
void ConfigAccess(Session& s) {
  Core(s, kBsfEepgd);
  Core(s, kBsfCfgs);
}
void DataAccess(Session& s) {
  Core(s, kBcfEepgd);
  Core(s, kBcfCfgs);
}

// The write that starts programming, then the NOP whose fourth clock the
// chip programs under: high for P9, low for P10.
void Programme(Session& s, uint16_t pair) {
  Send(s, kTblwtProgram, pair);
  wire::ShiftOut(s, kWire, 0, 3);
  wire::Clock(s, kWire.lines, kProgramBit, 0);
  wire::ShiftOut(s, kWire, 0, 16);
  Wait(s, tDLY1A);
}

// The whole chip, code protection included: the option into 0x3C0004, a
// NOP, then the next NOP's operand held off with PGD low for P11 + P10.
void ChipErase(Session& s) {
  TablePointer(s, kEraseRegister);
  Send(s, kTblwt, kChipErase);
  Core(s, kNop);
  wire::ShiftOut(s, kWire, 0, 4);
  Wait(s, tDLY7);
  Wait(s, tDLY6);
  wire::ShiftOut(s, kWire, 0, 16);
  Wait(s, tDLY1A);
}

// Programming mode, one write buffer at a time (single-panel writes), code memory addressed.
void StartWrites(Session& s) {
  ConfigAccess(s);
  TablePointer(s, kPanelRegister);
  Send(s, kTblwt, 0x0000);
  CodeAccess(s);
}

// Eight bytes into one panel's write buffer from a (a multiple of 8), programmed.
void WriteRow(Session& s, uint32_t a, const uint8_t* bytes) {
  TablePointer(s, a);
  for (uint32_t i = 0; i < kRow - 2; i += 2) Send(s, kTblwtInc, static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
  Programme(s, static_cast<uint16_t>(bytes[kRow - 2] | bytes[kRow - 1] << 8));
}

// Bytes from a, read with post-increment into out.
void ReadBytes(Session& s, uint32_t a, uint8_t* out, uint32_t n) {
  TablePointer(s, a);
  for (uint32_t i = 0; i < n; ++i) out[i] = Receive(s, kTblrdInc);
}

// The data EEPROM at j.
void DataAddress(Session& s, uint32_t j) {
  DataAccess(s);
  Movlw(s, static_cast<uint8_t>(j));
  Core(s, kMovwfEeadr);
  Movlw(s, static_cast<uint8_t>(j >> 8));
  Core(s, kMovwfEeadrh);
}

uint8_t ReadDataByte(Session& s, uint32_t j) {
  DataAddress(s, j);
  Core(s, kBsfRd);
  Core(s, kMovfEedata);
  Core(s, kMovwfTablat);
  return Receive(s, kShiftTablat);
}

// One data EEPROM byte through the unlock sequence; WR read back until the
// chip clears it. A write that never ends fails the run.
void WriteDataByte(Session& s, uint32_t j, uint8_t v) {
  if (v == 0xFF) return;  // the chip erase left it so
  DataAddress(s, j);
  Movlw(s, v);
  Core(s, kMovwfEedata);
  Core(s, kBsfWren);
  Movlw(s, 0x55);
  Core(s, kMovwfEecon2);
  Movlw(s, 0xAA);
  Core(s, kMovwfEecon2);
  Core(s, kBsfWr);
  bool done = false;
  for (int n = 0; n < kPolls && !done; ++n) {
    Wait(s, tPOLL);
    Core(s, kMovfEecon1);
    Core(s, kMovwfTablat);
    done = (Receive(s, kShiftTablat) & kWrBit) == 0;
  }
  Core(s, kBcfWren);
  if (!done) {
    AbortWithMessage(s, Format(T("Zapis EEPROM pod adresem 0x%04X nie zakończył się "), j));
    s.OperationFailed = 1;
  }
}

// Program memory read in order: the table pointer set once, then moved by
// each read; set again when a run asks out of order.
struct CodeReader {
  Session& s;
  uint32_t next = UINT32_MAX;
  uint8_t Read(uint32_t a) {
    if (a != next) TablePointer(s, a);
    next = a + 1;
    return Receive(s, kTblrdInc);
  }
};

uint32_t EepromRunCount(const Session& s) { return std::min(Chip(s).eepromBytes, s.buf.EepromDataLength); }

frame::Area Eeprom(const char* caption, uint32_t size) {
  return {caption, kPic18EepromArea, size, &ReadDataByte, &WriteDataByte};
}

void PowerUp(Session& s) { IcspPowerUp(s); }

// The IDs and the configuration bytes into the buffer.
void ReadIdsAndConfig(Session& s) {
  uint8_t ids[kPic18IdBytes], config[kPic18ConfigBytes], id[2];
  ReadBytes(s, kPic18IdAddress, ids, kPic18IdBytes);
  ReadBytes(s, kPic18ConfigAddress, config, kPic18ConfigBytes);
  ReadBytes(s, kPic18DeviceIdAddress, id, 2);
  for (uint32_t i = 0; i < kPic18IdBytes; ++i) s.buf.Set(kPic18IdAddress + i, ids[i]);
  for (uint32_t k = 0; k < kPic18ConfigBytes; ++k) s.buf.Set(kPic18ConfigAddress + k, config[k]);
  s.buf.Set(kPic18DeviceIdAddress, id[0]);
  s.buf.Set(kPic18DeviceIdAddress + 1, id[1]);
}

bool VerifyRun(Session& s) {
  const frame::Area eeprom = Eeprom(T("Weryfikacja pola danych"), EepromRunCount(s));
  frame::VerifyPlan plan{T("Weryfikacja pola programu ")};
  plan.second = &eeprom;
  plan.powerDown = &EndSerial;
  CodeReader code{s};
  return frame::Verify(
      s, plan,
      [&s] {
        PowerUp(s);
        CodeAccess(s);
      },
      [&code](uint32_t a) { return code.Read(a); }, [] {});
}

// The IDs as one write buffer, then each configuration byte on its own,
// each read back; the protection bytes last, so nothing is refused before
// it is written. False after a difference (reported, the board down).
bool WriteIdsAndConfig(Session& s) {
  const Pic18Chip& chip = Chip(s);
  SetProcessGauge(s, T("Programowanie konfiguracji "), static_cast<int>(kPic18ConfigBytes), GaugeColour::Red);
  PowerUp(s);
  StartWrites(s);
  uint8_t ids[kPic18IdBytes], got[kPic18IdBytes];
  for (uint32_t i = 0; i < kPic18IdBytes; ++i) ids[i] = s.buf.Get(kPic18IdAddress + i);
  WriteRow(s, kPic18IdAddress, ids);
  ReadBytes(s, kPic18IdAddress, got, kPic18IdBytes);
  if (!std::equal(ids, ids + kPic18IdBytes, got)) {
    AbortWithMessage(s, T("Błąd weryfikacji pola ID   "));
    EndSerial(s.hw);
    return false;
  }
  ConfigAccess(s);
  Core(s, kGoto100000a);
  Core(s, kGoto100000b);
  for (uint32_t k = 0; k < kPic18ConfigBytes; ++k) {
    const uint8_t mask = Pic18ConfigMask(chip, k);
    if (mask == 0) continue;
    const uint32_t a = kPic18ConfigAddress + k;
    const uint8_t want = static_cast<uint8_t>(s.buf.Get(a) & mask);
    TablePointer(s, a);
    Programme(s, static_cast<uint16_t>((a & 1) ? want << 8 : want));
    uint8_t v = 0;
    ReadBytes(s, a, &v, 1);
    if ((v & mask) != want) {
      EndSerial(s.hw);
      ReportMismatch(s, a, 0, v);
      s.OperationFailed = 1;
      return false;
    }
    frame::Shown(s, k);
  }
  EndSerial(s.hw);
  return true;
}

// The program run's closing verify; the IDs and configuration once it passed.
void VerifyThenConfigure(Session& s) {
  if (VerifyRun(s)) WriteIdsAndConfig(s);
}

std::string BitString(unsigned v, int hi, int lo) {
  std::string t;
  for (int b = hi; b >= lo; --b) t += ((v >> b) & 1) ? '1' : '0';
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// The runs

void Pic18Read(Session& s) {
  const frame::Area eeprom = Eeprom(T("Odczyt danych programu   "), Chip(s).eepromBytes);
  frame::ReadPlan plan{T("Odczyt pola programu    "), T("Odczytano OK "), kSuccess};
  plan.showTitle = false;
  plan.powerDown = &EndSerial;
  plan.second = &eeprom;
  CodeReader code{s};
  const bool done = frame::Read(
      s, plan,
      [&s] {
        PowerUp(s);
        CodeAccess(s);
      },
      [&code](uint32_t a) { return code.Read(a); },
      [&s] {
        if (!s.CancelRequested && !s.OperationFailed) ReadIdsAndConfig(s);
      });
  if (done) s.buf.EepromDataLength = Chip(s).eepromBytes;
}

void Pic18Verify(Session& s) { VerifyRun(s); }

void Pic18Program(Session& s) {
  const frame::Area eeprom = Eeprom(T("Programowanie pola danych"), EepromRunCount(s));
  frame::ProgramPlan plan{T("Programowanie pola programu ")};
  plan.second = &eeprom;
  const uint32_t count = RunCount(s.buf);
  // Each row read back after its programming, and programmed again until it
  // holds the buffer's bytes: cells only clear, so a repeat harms nothing.
  const auto write = [&s, count](uint32_t u) {
    uint8_t want[kRow], got[kRow];
    for (uint32_t i = 0; i < kRow; ++i) want[i] = u + i < count ? s.buf.Get(u + i) : 0xFF;
    const uint32_t n = std::min(kRow, count - u);
    if (std::all_of(want, want + kRow, [](uint8_t b) { return b == 0xFF; })) return n;
    for (int attempt = 1;; ++attempt) {
      WriteRow(s, u, want);
      ReadBytes(s, u, got, kRow);
      const auto [w, g] = std::mismatch(want, want + kRow, got);
      if (w == want + kRow) return n;
      if (attempt == kRowTries) {
        EndSerial(s.hw);
        frame::ReportDifference(s, frame::Unit::Byte, u + static_cast<uint32_t>(w - want), *g);
        s.OperationFailed = 1;
        return n;
      }
    }
  };
  frame::Program(
      s, plan,
      [&s] {
        PowerUp(s);
        ChipErase(s);
        StartWrites(s);
        return true;
      },
      write, [] {}, &VerifyThenConfigure);
}

void Pic18Blank(Session& s) {
  frame::BlankPlan plan{T("Test pola programu          "), T("Układ czysty")};
  plan.written = T("Układ zapisany ($%.6X)     ");
  CodeReader code{s};
  frame::BlankCheck(
      s, plan,
      [&s] {
        PowerUp(s);
        CodeAccess(s);
      },
      [&code](uint32_t a) { return code.Read(a); },
      [&s, &plan] {
        // The data EEPROM and the IDs too, at their file addresses.
        for (uint32_t j = 0; j < Chip(s).eepromBytes && !s.OperationFailed && !s.CancelRequested; ++j) {
          if (ReadDataByte(s, j) != 0xFF) {
            Message(s, Format(plan.written, kPic18EepromFileAddress + j), kError);
            s.OperationFailed = 1;
          }
        }
        uint8_t ids[kPic18IdBytes];
        if (!s.OperationFailed && !s.CancelRequested) ReadBytes(s, kPic18IdAddress, ids, kPic18IdBytes);
        for (uint32_t i = 0; i < kPic18IdBytes && !s.OperationFailed && !s.CancelRequested; ++i) {
          if (ids[i] != 0xFF) {
            Message(s, Format(plan.written, kPic18IdAddress + i), kError);
            s.OperationFailed = 1;
          }
        }
        EndSerial(s.hw);
      });
}

void Pic18Erase(Session& s) {
  s.OperationFailed = 0;
  PowerUp(s);
  ChipErase(s);
  EndSerial(s.hw);
  Message(s, T("Skasowano OK   "), kSuccess);
}

void Pic18GetId(Session& s) {
  PowerUp(s);
  uint8_t id[2];
  ReadBytes(s, kPic18DeviceIdAddress, id, 2);
  EndSerial(s.hw);
  const unsigned v = static_cast<unsigned>(id[1] << 8 | id[0]);
  ExtraIdPanel panel;
  panel.objectName = "pPIC18deviceID";
  panel.title = T("Mikroprocesor PIC18F wartość ID (3FFFFEh) ");
  panel.visible = true;
  const std::string idBits = " " + BitString(v, 15, 8) + " " + BitString(v, 7, 5);
  const std::string revision = " " + BitString(v, 4, 0);
  const std::string hex = Format(" 0x%.4X", v);
  const std::string name = Pic18Name(static_cast<uint16_t>(v));
  panel.fields = {{"edPIC18deviceID", idBits}, {"edPIC18deviceRev", revision}, {"edPIC18deviceIDhex", hex},
                  {"edPIC18name", name}};
  panel.lines = {{T("układ:"), hex + name}, {T("bity ID:"), idBits}, {T("rewizja:"), revision}};
  s.ui.ShowExtraIdPanel(panel);
}

std::string Pic18Name(uint16_t deviceId) {
  for (const Pic18Chip& c : kPic18Chips)
    if (c.chip.id.Matches(0, deviceId)) return " " + std::string(c.chip.name);
  return " [ ???? ]";
}

// ---------------------------------------------------------------------------
// Selection and the configuration tab

uint8_t Pic18ConfigMask(const Pic18Chip& chip, uint32_t k) {
  // CONFIG1H .. CONFIG7H: OSCSEN, FOSC2:0; BORV1:0, BOREN, PWRTEN; WDTPS2:0,
  // WDTEN; CCP2MX; DEBUG, LVP, STVREN; CP3:0; CPD, CPB; WRT3:0; WRTD, WRTB,
  // WRTC; EBTR3:0; EBTRB. Unimplemented bytes and bits read 0.
  static constexpr uint8_t kMask[kPic18ConfigBytes] = {0x00, 0x27, 0x0F, 0x0F, 0x00, 0x01, 0x85,
                                                       0x00, 0x0F, 0xC0, 0x0F, 0xE0, 0x0F, 0x40};
  if (k >= kPic18ConfigBytes) return 0;
  return k == 5 && !chip.ccp2mx ? 0 : kMask[k];
}

void Pic18BlankAreas(const Session& s, ChipBuffer& b) {
  for (uint32_t i = 0; i < kPic18IdBytes; ++i) b.Set(kPic18IdAddress + i, 0xFF);
  for (uint32_t k = 0; k < kPic18ConfigBytes; ++k) b.Set(kPic18ConfigAddress + k, Pic18ConfigMask(Chip(s), k));
  for (uint32_t j = 0; j < Chip(s).eepromBytes; ++j) b.Set(kPic18EepromArea + j, 0xFF);
}

void PIC18F_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    s.controls.edOffset_enabled = false;
    const Pic18Chip* r = Pic18Record(item.record);
    if (!r) return 0;
    s.profile.DeviceType = DeviceType::Pic18F;
    s.profile.ChipPackage = r->chip.package;
    s.profile.SerialDevice = true;
    SetBufferSize(s, r->chip.size);
    s.buf.EepromAreaOffset = kPic18EepromArea;
    s.buf.EepromAreaSize = r->eepromBytes;
    // The blank part's configuration, so that a run never writes a
    // protection nobody chose.
    Pic18BlankAreas(s, s.buf);
    return 0;
  });
}

namespace {

// The boxes with a function. The tab numbers the bits of each register
// pair from its even byte; CP3:CP0 stand at bits 11:8 and CPD, CPB at 7:6
// of " 0x300008 ", but the chip keeps them in 0x300008 bits 3:0 and
// 0x300009 bits 7:6, where the boxes put them.
constexpr Pic18Box kBoxes[] = {
    {0x00, 13, "#OSCEN", 0x300001, 0x20}, {0x00, 10, "FOSC2", 0x300001, 0x04},
    {0x00, 9, "FOSC1", 0x300001, 0x02},   {0x00, 8, "FOSC0", 0x300001, 0x01},
    {0x02, 11, "WDTPS2", 0x300003, 0x08}, {0x02, 10, "WDTPS1", 0x300003, 0x04},
    {0x02, 9, "WDTPS0", 0x300003, 0x02},  {0x02, 8, "#WDTEN", 0x300003, 0x01},
    {0x02, 3, "BROV1", 0x300002, 0x08},   {0x02, 2, "BROV2", 0x300002, 0x04},
    {0x02, 1, "BROEN", 0x300002, 0x02},   {0x02, 0, "#PWRTE", 0x300002, 0x01},
    {0x04, 8, "CPP2MX", 0x300005, 0x01},  {0x06, 7, "#BKBUG", 0x300006, 0x80},
    {0x06, 2, "LVP", 0x300006, 0x04},     {0x06, 0, "STVREN", 0x300006, 0x01},
    {0x08, 11, "CP3", 0x300008, 0x08},    {0x08, 10, "CP2", 0x300008, 0x04},
    {0x08, 9, "CP1", 0x300008, 0x02},     {0x08, 8, "CP0", 0x300008, 0x01},
    {0x08, 7, "CPD", 0x300009, 0x80},     {0x08, 6, "CPB", 0x300009, 0x40},
    {0x0A, 15, "WRTD", 0x30000B, 0x80},   {0x0A, 14, "WRTB", 0x30000B, 0x40},
    {0x0A, 13, "WRTC", 0x30000B, 0x20},   {0x0A, 3, "WRT3", 0x30000A, 0x08},
    {0x0A, 2, "WRT2", 0x30000A, 0x04},    {0x0A, 1, "WRT1", 0x30000A, 0x02},
    {0x0A, 0, "WRT0", 0x30000A, 0x01},    {0x0C, 14, "EBTRB", 0x30000D, 0x40},
    {0x0C, 3, "EBTR3", 0x30000C, 0x08},   {0x0C, 2, "EBTR2", 0x30000C, 0x04},
    {0x0C, 1, "EBTR1", 0x30000C, 0x02},   {0x0C, 0, "EBTR0", 0x30000C, 0x01},
};

}  // namespace

std::span<const Pic18Box> Pic18Boxes() { return kBoxes; }

const Pic18Box* Pic18BoxAt(int reg, int bit) {
  for (const Pic18Box& b : kBoxes)
    if (b.reg == reg && b.bit == bit) return &b;
  return nullptr;
}

bool Pic18BoxChecked(const Session& s, const Pic18Box& box) { return (s.buf.Get(box.address) & box.mask) != 0; }

void cbPIC18Click(Session& s, const Pic18Box& box, bool checked) {
  const uint8_t v = s.buf.Get(box.address);
  s.buf.Set(box.address, static_cast<uint8_t>(checked ? v | box.mask : v & ~box.mask));
}

}  // namespace tilvar
