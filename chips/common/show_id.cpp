#include "chips/common/show_id.h"
#include "chips/common/id_values.h"
#include "chips/common/cfi_state.h"

#include <cstring>

#include "chips/common/id_tables.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

const char* LockOutText(int value) { return (value & 1) ? " LockOut Enable" : " LockOut Disable"; }

bool CfiAnswered(const Session& s) { return CfiOf(s).CfiData[0x10] == 'Q' && CfiOf(s).CfiData[0x11] == 'R' && CfiOf(s).CfiData[0x12] == 'Y'; }

// Step 1 of both displays.
void OpenPanel(Session& s) {
  IdPanel& p = s.idPanel;
  p.visible = true;
  p.edLockbitVisible = p.lbLockbitVisible = false;
  p.edBootBlockIDVisible = p.lbBootBlock2Visible = false;
  p.edBootBlockID2 = " ";
  p.edLockModeVisible = true;
}

}  // namespace

void BeginIdRun(Session& s) {
  CfiOf(s).CfiValid = false;
  std::memset(CfiOf(s).CfiData, 0, sizeof CfiOf(s).CfiData);
  s.idPanel.btnCFIVisible = false;
}

void ShowBootBlockLock(Session& s, int kind) {
  IdPanel& p = s.idPanel;
  p.edLockbit = Format(" 0x%.2X", IdValuesOf(s).BootLockBottom & 0xFF);
  p.lbLockbit = "Boot block Bottom";
  p.edLockMode = LockOutText(IdValuesOf(s).BootLockBottom);
  const bool bottom = kind == 1 || kind == 3;
  const bool top = kind == 2 || kind == 3;
  p.edLockbitVisible = p.lbLockbitVisible = p.edLockModeVisible = bottom;
  p.edBootBlockIDVisible = p.lbBootBlock2Visible = p.edBootBlockID2Visible = top;
  p.edBootBlockID = Format(" 0x%.2X", IdValuesOf(s).BootLockTop & 0xFF);
  p.lbBootBlock2 = "Boot block Top";
  p.edBootBlockID2 = LockOutText(IdValuesOf(s).BootLockTop);
}

void ShowChipId8(Session& s, uint8_t maker, uint8_t device) {
  IdPanel& p = s.idPanel;
  OpenPanel(s);
  std::string makerName = MakerName(maker);
  std::string chipName = ByteWideName(maker, device);
  if (const int kind = BootBlockKind(maker, device)) ShowBootBlockLock(s, kind);

  const DeviceType type = s.profile.DeviceType;
  if (type == DeviceType::Mcs51 || type == DeviceType::Mcs51Pin20 || type == DeviceType::Mcs51OwnPanel) {
    makerName = Mcs51MakerName(maker);
    if (std::string name = Mcs51ChipName(maker, device, IdValuesOf(s).Mcs51Signature3); !name.empty()) chipName = name;
  } else if (type == DeviceType::Avr && maker == 0x1E) {
    makerName = " Atmel  ( AVR )";
    if (std::string name = AvrChipName(device, IdValuesOf(s).AvrSignature3); !name.empty()) chipName = name;
  }

  p.btnCFIVisible = CfiAnswered(s);
  p.edManufacName = makerName;
  p.edDeviceName = chipName;
  p.edManufacID = Format(" 0x%.2X", maker);

  if (type == DeviceType::Avr) {
    p.edLockbitVisible = p.lbLockbitVisible = true;
    // A boot-block display before may have renamed the label.
    p.lbLockbit = T("Blokada / Wypal Bit");
    p.edLockbit = Format(" 0x%.2X", IdValuesOf(s).AvrLockByte);
    const char* const kModes[4] = {T(" 3 Tryb blokady"), T(" 2 Tryb blokady"), T(" ? Tryb blokady"), T(" 1 Tryb blokady")};
    p.edLockMode = kModes[(IdValuesOf(s).AvrLockByte >> 6) & 3];
  }
  p.edDeviceID = Format(" 0x%.2X", device);
  p.codesRead = true;
  p.makerCode = maker;
  p.deviceCode = device;
  if (type == DeviceType::Avr) p.deviceCode = static_cast<uint16_t>(device << 8 | IdValuesOf(s).AvrSignature3);
  if (type == DeviceType::Mcs51 || type == DeviceType::Mcs51Pin20 || type == DeviceType::Mcs51OwnPanel)
    p.deviceCode = static_cast<uint16_t>(device << 8 | IdValuesOf(s).Mcs51Signature3);
  s.ui.ShowIdPanel(p);
}

void ShowChipId16(Session& s, uint16_t maker, uint16_t device) {
  IdPanel& p = s.idPanel;
  OpenPanel(s);
  p.btnCFIVisible = CfiAnswered(s);
  p.edManufacName = KnownWordMaker(maker) ? MakerName(maker) : " [----]";
  p.edDeviceName = WordWideName(maker, device);
  p.edManufacID = Format(" 0x%.4X", maker);
  p.edDeviceID = Format(" 0x%.4X", device);
  p.edLockbitVisible = true;
  p.edLockbit = Format(" 0x%.2X", IdValuesOf(s).BootLockBottom & 0xFF);
  p.codesRead = true;
  p.makerCode = maker;
  p.deviceCode = device;
  s.ui.ShowIdPanel(p);
}

}  // namespace tilvar
