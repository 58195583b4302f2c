// All state of one programmer session: the selection, the buffer, the port
// and its clock, the flags, and the Ui it reports to. Family routines take a
// Session& and read and write it directly.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buffer/chip_buffer.h"
#include "buffer/files.h"
#include "core/chip_record.h"
#include "core/device_type.h"
#include "core/family_state.h"
#include "core/panel.h"
#include "core/ui.h"
#include "hw/bus.h"
#include "i18n/tr.h"

namespace tilvar {

struct RomIdentDb;  // buffer/romident.h

inline constexpr const char* kTitlePrefix = "Tilvar 0.97h    PL-0v5    ";

// What a chip menu item establishes.
struct DeviceProfile {
  tilvar::DeviceType DeviceType = tilvar::DeviceType::Eprom27C;
  int32_t DeviceVariant = 0;
  int32_t ProgramPulseTicks = 1;   // tWP
  int32_t WriteCycleTicks = 10;    // tWC
  int32_t AddStep = 0;
  bool Epr64Mode = false;
  bool PicMode = false;
  bool SerialDevice = false;
  bool Pin28Mode = false;
  bool Pin30Mode = false;
  bool Skip0xFF = false;
  bool FastProgram = false;
  bool SequMode = false;
  bool QuickErase = false;
  bool At49F00xMode = false;
  bool Pin7Mode = false;
  int32_t SectorSize = 0;
  int32_t ChipPackage = 0;
  int32_t DipPattern = 0;
  bool FujitsuFastMode = false;
  bool WordFlashOption = false;
  bool JumperReminder = false;
  bool MemMapFlag = false;
  bool I2cOptionFlag = false;
  bool PicConfigFlag1 = false;
  bool PicConfigFlag2 = false;
  bool PicMclre5Flag = false;
  bool TimingRefresh = true;
};

// What ResetSelection saves and RestoreSelection puts back.
struct Snapshot {
  tilvar::DeviceType DeviceType = tilvar::DeviceType::Eprom27C;
  int32_t ProgramPulseTicks = 1;
  int32_t WriteCycleTicks = 10;
  int32_t AddressBits = 12;
  bool AddressBitsFixed = false;
  bool AddressSwap = false;
  uint32_t AddressPattern = 0;
  bool Epr64Mode = false;
  bool PicMode = false;
  bool SerialDevice = false;
  bool Pin28Mode = false;
  bool Pin30Mode = false;
  bool Skip0xFF = false;
  bool FastProgram = false;
  std::string deviceCaption;  // the device field, so a Tag-0 item leaves it as it was
};

// Window controls that the selection and the routines set, held headless; the
// window renders them.
struct Controls {
  std::string edDevice;                       // the device field
  // The design-time caption; every chip selection sets its own.
  std::string cbSkip_0xFF_caption = T("Nie zapisuj 0xFF");
  bool cb5555_visible = false;
  std::string cb5555_caption = "( 5555,2AAA,5555,.. )";
  bool cbFujitsu_fastmode_visible = false;
  std::string edOffset = "0000";
  bool edOffset_enabled = true;
  bool cbMCLRE = false;
  bool cbMCLRE5 = false;
  std::string lbLoopPeak = "loop peak";
  bool cbMemMap = false;
  bool gbUnprotect_visible = false;
  bool cbProtect_enabled = true;  // the boot-block protection box
  int cbPort = 0;          // 0..2 LPT1..LPT3, 3 the virtual board
  int cbCheckType = 0;     // 0 16-bit addition, 1 CRC-32
  bool cb28FastErase = false;
  bool BoardTRK9 = false;  // switch numbering of the TRK9 board
  int mcs51_ModeLock = 0;  // MCS-51 lock mode 0..3 (rbLock0 .. rbLock123)
  std::string lbAdapter;   // adapter hint shown with the adapter picture
  std::string files;       // initial folder of the open and save dialogs
  int frmEprom_width = 590, frmEprom_height = 480;
  std::string title = kTitlePrefix;
  // The block-move panel and its three hex fields (A, B, size).
  bool pMoveAB_visible = false;
  std::string edAdrs_A = "0x0", edAdrs_B = "0x0", edSizeMove = "0x0";
};

struct Session {
  explicit Session(hw::Clock& clock, Ui& ui) : clock(clock), ui(ui) { hw.clock = &clock; }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  hw::Clock& clock;
  Ui& ui;
  hw::Programmer hw;   // port, shadows, address width
  DeviceProfile profile;
  Snapshot snapshot;
  Controls controls;
  ChipBuffer buf;

  int32_t CancelRequested = 0;
  int32_t OperationFailed = 0;
  bool VerifyAfterProgram = false;
  int32_t ProgrammerCheckResult = 0;
  bool OperationRunning = false;   // the front ends refuse a second command meanwhile
  int32_t PowerOnDelayTicks = 100;  // tbRCtime: the firmware-hub wait after switching the supply
  // A read of only the chip bytes [ReadFirst, ReadEnd) of the first memory
  // (ReadEnd 0: the whole chip), for a comparison of part of the chip; a
  // read that walks the chip in order from 0 stops at ReadEnd instead.
  uint32_t ReadFirst = 0, ReadEnd = 0;

  // Block-move parameters typed on the move panel.
  uint32_t MoveFrom = 0, MoveTo = 0, MoveSize = 0;

  // Peak read-outs of the current operation.
  int PeakLoop = 0, PeakTwp = 0, PeakTwc = 0;

  // Each family's own state, reached only from the family's code.
  FamilyStates families;

  // The last file load as its reader ended it (lowest address, end record,
  // the refused record), and the refusal in words: where and why.
  LoadResult LastLoad;
  InputFormat LastLoadFormat = InputFormat::Binary;
  std::string LastLoadDetail;

  // File loads: the HEX record base and the highest end address stored.
  uint32_t HexAddressBase = 0;
  uint32_t LoadHighWater = 0;
  // The save dialog's file name (controls.files holds both dialogs' folder).
  std::string SaveDialogFileName;
  // ROM identification: the data files' folder ("" = working folder), the
  // command's enabled state and the data, read on first use.
  std::string RomIdentDir;
  bool RomIdentEnabled = true;
  std::shared_ptr<RomIdentDb> romIdent;

  // The ID panel as the last ID run left it.
  IdPanel idPanel;

  // The selected chip's place in the device menu, and its record.
  std::string SelectedPath;
  const ChipRecord* record = nullptr;

  // The configuration panel as winstat left it.
  PanelState panel;
};

}  // namespace tilvar
