#include "core/id_check.h"

#include <algorithm>
#include <iterator>

#include "core/catalogue.h"
#include "core/commands.h"
#include "core/family.h"
#include "core/report.h"
#include "core/session.h"

namespace tilvar {

namespace {

bool AllOnes(uint16_t v) { return v == 0xFF || v == 0xFFFF || v == 0x3FFF; }

}  // namespace

// The selected chip's family says what its ID run applies.
IdRead IdReadOf(const Session& s) {
  const DispatchRow* row = RowOfType(s.profile.DeviceType);
  return row ? row->idRead : IdRead::Unsafe;
}

bool IdCheckable(const Session& s) {
  return s.record && s.record->id.present && IdReadOf(s) != IdRead::Unsafe;
}

bool IdReadAt5V(const Session& s) { return s.record && IdReadOf(s) == IdRead::At5V; }

bool IdAnswer::Empty() const { return (maker == 0 && device == 0) || ((maker == 0 || AllOnes(maker)) && AllOnes(device)); }

IdAnswer ReadChipId(Session& s) {
  s.idPanel.codesRead = false;
  const CommandResult result = RunCommand(s, Command::GetId);
  IdAnswer a;
  a.read = result == CommandResult::Dispatched && s.OperationFailed == 0 && s.idPanel.codesRead;
  a.maker = s.idPanel.makerCode;
  a.device = s.idPanel.deviceCode;
  return a;
}

std::string IdText(const Session& s, uint16_t maker, uint16_t device) {
  if (s.profile.PicMode) return Format("0x%.4X", device);
  const bool words = maker > 0xFF;
  return words ? Format("0x%.4X 0x%.4X", maker, device) : Format(device > 0xFF ? "0x%.2X 0x%.4X" : "0x%.2X 0x%.2X", maker, device);
}

std::vector<int> LeavesAnswering(const Catalogue& c, uint16_t maker, uint16_t device) {
  std::vector<int> found;
  for (size_t i = 0; i < c.Entries().size(); ++i) {
    const MenuEntry& e = c.Entries()[i];
    if (e.IsLeaf() && e.record && e.record->id.Matches(maker, device)) found.push_back(static_cast<int>(i));
  }
  return found;
}

}  // namespace tilvar
