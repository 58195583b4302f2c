#include "core/selection.h"

#include "core/family.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

void ResetSelection(Session& s) {
  DeviceProfile& p = s.profile;
  Snapshot& n = s.snapshot;
  n.DeviceType = p.DeviceType;
  n.ProgramPulseTicks = p.ProgramPulseTicks;
  n.WriteCycleTicks = p.WriteCycleTicks;
  n.AddressBits = s.hw.AddressBits;
  n.AddressBitsFixed = s.hw.AddressBitsFixed;
  n.AddressSwap = s.hw.AddressSwap;
  n.AddressPattern = s.hw.AddressPattern;
  n.Epr64Mode = p.Epr64Mode;
  n.PicMode = p.PicMode;
  n.SerialDevice = p.SerialDevice;
  n.Pin28Mode = p.Pin28Mode;
  n.Pin30Mode = p.Pin30Mode;
  n.Skip0xFF = p.Skip0xFF;
  n.FastProgram = p.FastProgram;

  p.Epr64Mode = false;
  s.hw.AddressSwap = false;
  p.WriteCycleTicks = 10;
  p.ProgramPulseTicks = 1;
  s.hw.AddressBits = 12;
  p.Pin28Mode = p.Pin30Mode = p.SerialDevice = p.PicMode = false;
  s.hw.AddressBitsFixed = false;

  // Unchecking the box runs its click handler, which clears the flag.
  p.Skip0xFF = false;
  s.controls.cbSkip_0xFF_caption = T("Nie zapisuj FF ");
  p.SequMode = false;
  s.controls.cb5555_caption = "( 5555,2AAA,5555,.. )";
  s.controls.cb5555_visible = false;

  s.hw.AddressPattern = 0;
  s.buf.BufferOffset = 0;
  p.FastProgram = false;
  p.FujitsuFastMode = false;
  p.WordFlashOption = false;

  p.TimingRefresh = true;

  if (p.JumperReminder) {
    s.ui.InfoBox(T("Ostatnio wybrany był układ 28F001X-x\n\nUsuń założoną zworę (JP1) łączącą DIP1 z 30  "));
    p.JumperReminder = false;
  }
  p.DeviceType = DeviceType::Eprom27C;

  s.controls.cbMCLRE = false;
  p.PicMclre5Flag = s.controls.cbMCLRE5;
  s.controls.lbLoopPeak = "Loop Peak";
  s.controls.cbFujitsu_fastmode_visible = false;

  s.controls.edOffset = "0";
  s.controls.edOffset_enabled = true;

  p.PicConfigFlag1 = p.PicConfigFlag2 = false;
  s.idPanel.edLockMode = " ";

  p.MemMapFlag = false;
  s.controls.cbMemMap = false;
  p.I2cOptionFlag = false;
  s.controls.gbUnprotect_visible = false;
}

void RestoreSelection(Session& s) {
  DeviceProfile& p = s.profile;
  const Snapshot& n = s.snapshot;
  p.DeviceType = n.DeviceType;
  p.ProgramPulseTicks = n.ProgramPulseTicks;
  p.WriteCycleTicks = n.WriteCycleTicks;
  s.hw.AddressBits = n.AddressBits;
  s.hw.AddressBitsFixed = n.AddressBitsFixed;
  s.hw.AddressSwap = n.AddressSwap;
  s.hw.AddressPattern = n.AddressPattern;
  p.Epr64Mode = n.Epr64Mode;
  p.PicMode = n.PicMode;
  p.SerialDevice = n.SerialDevice;
  p.Pin28Mode = n.Pin28Mode;
  p.Pin30Mode = n.Pin30Mode;
  p.Skip0xFF = n.Skip0xFF;
  p.FastProgram = n.FastProgram;
}

void SelectionFrame(Session& s, const MenuItem& item, const std::function<int(Session&)>& familySettings) {
  // The running command reads the selection after every unit of work.
  if (s.OperationRunning) return;
  const int32_t previousVariant = s.profile.DeviceVariant;
  const std::string previousCaption = s.controls.edDevice;
  const std::string previousPath = s.SelectedPath;
  const ChipRecord* previousRecord = s.record;
  s.profile.DeviceVariant = item.tag;
  s.SelectedPath = item.path;
  s.record = item.record;
  s.controls.edDevice = item.caption;
  ResetSelection(s);
  const int pattern = familySettings(s);
  if (item.tag == 0 || !item.record) {
    // A leaf with no chip behind it selects nothing: the previous chip stays,
    // with its caption and Tag (the settings store both beside its
    // DeviceType) and its record.
    RestoreSelection(s);
    s.profile.DeviceVariant = previousVariant;
    s.controls.edDevice = previousCaption;
    s.SelectedPath = previousPath;
    s.record = previousRecord;
    return;
  }
  UpdateAddressBits(s);
  SetDipPattern(s, pattern);
}

void SetBufferSize(Session& s, uint32_t size) {
  s.buf.DeviceSize = s.buf.FullDeviceSize = size;
  s.ui.Refresh();
}

void FillBufferBytes(const Session& s, ChipBuffer& b, int pattern) {
  // A family with a word layout fills its own blank chip, whatever the pattern.
  const Family* f = SelectedFamily(s);
  if (!f || !f->fillBuffer || !f->fillBuffer(s, b)) {
    switch (pattern) {
      case 1: b.Fill(0xFF); break;
      case 2: b.Fill(0x00); break;
      case 3:
      case 4: {
        const uint8_t even = pattern == 3 ? 0xAA : 0x55;
        const uint8_t odd = pattern == 3 ? 0x55 : 0xAA;
        uint8_t* d = b.data();
        for (uint32_t i = 0; i < ChipBuffer::kSize; i += 2) {
          d[i] = even;
          d[i + 1] = odd;
        }
        break;
      }
      default: break;
    }
  }
}

void BufferRefilled(Session& s) {
  s.controls.title = kTitlePrefix;
  s.ui.SetTitle(s.controls.title);
  for (const Family& f : Families())
    if (f.bufferRefilled) f.bufferRefilled(s);
  winstat(s);
}

void FillBuffer(Session& s, int pattern) {
  FillBufferBytes(s, s.buf, pattern);
  BufferRefilled(s);
}

std::string ConfirmOffsetText(uint32_t offset) { return Format(T("Użyj ofset od 0x%.6X "), offset); }

bool ConfirmOffset(Session& s) {
  ChipBuffer& b = s.buf;
  const auto runFromZero = [&b, &s] {
    b.DeviceSize = b.FullDeviceSize;
    s.controls.edOffset = "0000";
    b.BufferOffset = 0;
  };
  // An offset at or past the chip's end would leave no address to work on
  // (and wrap DeviceSize below): refuse it before asking.
  const uint32_t limit = b.DeviceSize < ChipBuffer::kSize ? b.DeviceSize : ChipBuffer::kSize;
  if (b.BufferOffset >= limit) {
    Message(s, OffsetRefusedText(b.BufferOffset, limit) + T(", operacja przerwana"), kError);
    runFromZero();
    return false;
  }
  if (!s.ui.YesNoBox(ConfirmOffsetText(b.BufferOffset))) {
    runFromZero();
    return true;
  }
  if (uint64_t{b.DataLength} + b.BufferOffset >= b.DeviceSize) {
    b.DeviceSize -= b.BufferOffset;
  }
  return true;
}

std::string OffsetRefusedText(uint32_t offset, uint32_t limit) {
  return Format(T("Ofset 0x%X poza układem (rozmiar 0x%X)"), offset, limit);
}

}  // namespace tilvar
