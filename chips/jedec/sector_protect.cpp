#include "chips/jedec/sector_protect.h"
#include "chips/jedec/jedec_state.h"

#include "chips/jedec/jedec.h"
#include "chips/jedec/jedec_chips.h"
#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "chips/common/wire.h"
#include "chips/jedec/jedec_timing.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;
using namespace jedec_timing;

namespace {

// The state byte the autoselect read gives at sector start + 2: 1 protected,
// 0 not, anything else an error.
std::vector<int> ReadStates(Session& s, const SectorMap& map) {
  std::vector<int> states;
  for (uint32_t start : map.starts) states.push_back(MxicAutoselectRead(s, start + 2));
  return states;
}

void WriteRows(Session& s, const SectorMap& map, const std::vector<int>& states) {
  MxicOf(s).rows.assign(map.starts.size(), std::string());
  for (size_t k = 0; k < map.starts.size() && k < states.size(); ++k)
    MxicOf(s).rows[k] = SectorRowText(k, map.starts[k], map.End(k), states[k]);
  s.ui.Refresh();
}

int Sum(const std::vector<int>& v) {
  int n = 0;
  for (int x : v) n += x;
  return n;
}

}  // namespace

const SectorMap* SelectedSectorMap(const Session& s) {
  const DeviceType type = s.profile.DeviceType;
  const bool panel = type == DeviceType::JedecMxic || type == DeviceType::JedecUnprotectedSt ||
                     type == DeviceType::JedecUnprotectedEon;
  const SectorMap& map = MxicOf(s).sectorMap;
  return panel && !map.starts.empty() ? &map : nullptr;
}

std::string SectorRowText(size_t sector, uint32_t start, uint32_t end, int state) {
  return Format("S%1.1d     %5.5x   %5.5x    %d", static_cast<int>(sector), start, end, state);
}

void ResetSectorGrid(Session& s) {
  const SectorMap* map = SelectedSectorMap(s);
  MxicOf(s).rows.assign(map ? map->starts.size() : 0, std::string());
  MxicOf(s).selectedRow = -1;
  MxicOf(s).lockButtonsEnabled = false;
}

// ------------------------------------------------------------------ MXIC

void MxicReadTool(Session& s) {
  const SectorMap* map = SelectedSectorMap(s);
  if (!map) return;
  if (s.profile.DeviceType == DeviceType::JedecMxic) MxicOf(s).lockButtonsEnabled = true;
  WriteRows(s, *map, ReadStates(s, *map));
}

void MxicProtectTool(Session& s) {
  const SectorMap* map = SelectedSectorMap(s);
  const int row = MxicOf(s).selectedRow;
  // Row r shows sector r - 1; the header (row 0) and no selection name none.
  if (!map || row < 1 || row > static_cast<int>(map->starts.size())) {
    Message(s, T("Zaznacz w tabeli sektor do zablokowania  "), kError);
    s.OperationFailed = 1;
    return;
  }
  const uint32_t a = map->starts[static_cast<size_t>(row - 1)];
  switch (MxicAutoselectRead(s, a + 2)) {
    case 1:
      Message(s, T("Sektor jest zablokowany ! "), kError);
      return;
    case 0:
      MxicSectorProtectWrite(s, a + 0x200);
      if (MxicAutoselectRead(s, a + 2) == 1) {
        WriteRows(s, *map, ReadStates(s, *map));
        Message(s, T("Sektor zablokowany          "), kSuccess);
      } else {
        Message(s, T("Sektor bez blokady !  "), kError);
        s.OperationFailed = 1;
      }
      return;
    default:
      Message(s, T("Błąd stanu Blokada/Bez blokady !"), kError);
      s.OperationFailed = 1;
      return;
  }
}

void MxicUnprotectTool(Session& s) {
  const SectorMap* map = SelectedSectorMap(s);
  if (!map) return;
  std::vector<int> states = ReadStates(s, *map);
  if (Sum(states) == 0) {
    Message(s, T("Wszystkie sektory bez blokady"), kError);
    return;
  }
  // The chip unprotect wants every sector protected first.
  for (size_t k = 0; k < states.size(); ++k) {
    if (states[k] == 1) continue;
    const uint32_t a = map->starts[k];
    MxicSectorProtectWrite(s, a + 0x200);
    if (MxicAutoselectRead(s, a + 2) != 1) {
      Message(s, T("  Odblokowanie sektora ") + std::to_string(k) + T(" jest niemożliwe!    "), kError);
      s.OperationFailed = 1;
      return;
    }
  }
  MxicChipUnprotectWrite(s);
  states = ReadStates(s, *map);
  WriteRows(s, *map, states);
  if (Sum(states) == 0) {
    Message(s, T("Sektory odblokowane            "), kSuccess);
  } else {
    Message(s, T("Sektory zablokowane      "), kError);
    s.OperationFailed = 1;
  }
}

// ------------------------------------------------------------ ST / EON

void EN29F002T_Click(Session& s, const MenuItem& item) {
  SelectionFrame(s, item, [&item](Session& s) {
    const JedecChip* r = JedecRecord(item.record);
    if (!r) return s.profile.DipPattern;
    DeviceProfile& p = s.profile;
    SetBufferSize(s, r->chip.size);
    MxicOf(s).sectorMap = {r->chip.size, r->sectors};
    p.ChipPackage = r->chip.package;
    p.DeviceType = r->type;
    s.controls.gbUnprotect_visible = true;
    MxicOf(s).stepEnabled = {true, false, false, false};
    p.Epr64Mode = true;
    return r->chip.dipPattern;
  });
}

void ProtectAll(Session& s) {
  const SectorMap* map = SelectedSectorMap(s);
  if (!map) return;
  s.ui.InfoBox(T("Setting DIP switch for sector protect ALL"));
  s.ui.InfoBox(T("Short(jumper wire) \n OE#,A9 "));
  hw::PowerUp(s.hw);
  for (uint32_t start : map->starts) {
    Ctl(s, kC3, false);
    hw::ShiftAddress(s.hw, start + 2);
    Ctl(s, kC0, false);
    Wait(s, tVPS);
    for (int i = 0; i < kProtectPulses; ++i) {
      Ctl(s, kC3, true);
      Wait(s, tPLPW);
      Ctl(s, kC3, false);
      Wait(s, tPLPH);
    }
    Ctl(s, kC0, true);
    Wait(s, tVPS);
  }
  s.ui.InfoBox(T("Move jumper wire OE#,A9 "));
  hw::PowerDown(s.hw);
}

void UnprotectAll(Session& s, int pulses) {
  const bool st = s.profile.DeviceType == DeviceType::JedecUnprotectedSt;
  s.ui.InfoBox(T("Setting DIP switch for sector Unprotect all"));
  s.ui.InfoBox(st ? T("Short(jumper wire) \n OE#,CE#,A9 ") : T("Short(jumper wire) \n OE#,A9 "));
  SetProcessGauge(s, T("Sector Unprotect All"), pulses - 1, GaugeColour::Red);
  hw::PowerUp(s.hw);
  hw::ShiftAddress(s.hw, 0xFFFFFF);
  Ctl(s, kC3, false);
  Wait(s, tUnprotectAS);
  hw::ShiftAddress(s.hw, st ? 0x9040 : 0x42);
  Ctl(s, kC0, false);
  Wait(s, tVPS);
  // The pulses run to the end: the window is kept alive, Cancel waits.
  for (int k = 0; k < pulses; ++k) {
    Ctl(s, kC3, true);
    Wait(s, tPLUPW);
    Ctl(s, kC3, false);
    Wait(s, tPLUPH);
    frame::Shown(s, static_cast<uint32_t>(k));
  }
  Ctl(s, kC0, true);
  Wait(s, tVPS);
  s.ui.InfoBox(st ? T("Move jumper wire \n OE#,CE#,A9 ") : T("Move jumper wire \n OE#,A9 "));
  hw::PowerDown(s.hw);
}

namespace {

// The verify steps read every sector's state and name the first one that is
// not as the step before left it; want is 1 (protected) or 0.
void VerifyStates(Session& s, int want) {
  const SectorMap* map = SelectedSectorMap(s);
  if (!map) return;
  const std::vector<int> states = ReadStates(s, *map);
  for (size_t k = 0; k < states.size(); ++k) {
    if (states[k] == want) continue;
    s.OperationFailed = 1;
    Message(s,
            Format(want == 1 ? T("Sektor %d nie jest zabezpieczony (stan %d)  ")
                             : T("Sektor %d jest nadal zabezpieczony (stan %d)  "),
                   static_cast<int>(k), states[k]),
            kError);
    return;
  }
  Message(s, want == 1 ? T("Wszystkie sektory zabezpieczone  ") : T("Wszystkie sektory bez zabezpieczenia  "),
          kSuccess);
}

}  // namespace

// The buttons enable one another in a fixed cycle: 1, 2, 3, 4, and Reset
// back to 1.
void ProtectAllStep(Session& s) {
  if (s.profile.DeviceType == DeviceType::JedecUnprotectedSt || s.profile.DeviceType == DeviceType::JedecUnprotectedEon) ProtectAll(s);
  MxicOf(s).stepEnabled[1] = true;
}

void VerifyProtectedStep(Session& s) {
  MxicOf(s).stepEnabled[0] = false;
  MxicOf(s).stepEnabled[2] = true;
  VerifyStates(s, 1);
}

void UnprotectAllStep(Session& s) {
  MxicOf(s).stepEnabled[1] = false;
  UnprotectAll(s, kUnprotectPulses);
  s.ui.HideProcess();
  MxicOf(s).stepEnabled[3] = true;
}

void VerifyUnprotectedStep(Session& s) {
  MxicOf(s).stepEnabled[2] = false;
  VerifyStates(s, 0);
}

void btResetStepClick(Session& s) { MxicOf(s).stepEnabled = {true, false, false, false}; }

}  // namespace tilvar
