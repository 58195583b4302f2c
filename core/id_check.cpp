#include "core/id_check.h"

#include <algorithm>
#include <iterator>

#include "core/catalogue.h"
#include "core/commands.h"
#include "core/report.h"
#include "core/session.h"

namespace tilvar {

namespace {

bool AllOnes(uint16_t v) { return v == 0xFF || v == 0xFFFF || v == 0x3FFF; }

}  // namespace

bool IdCheckable(const Session& s) {
  if (!s.record || !s.record->id.present) return false;
  // EPROMs and the parallel EEPROMs give their signature only with 12 V on
  // A9, which their program runs never apply; the serial EEPROMs have none.
  constexpr DeviceType kSafe[] = {
      DeviceType::Jedec29F,   DeviceType::Jedec39SF,  DeviceType::JedecBootBlock, DeviceType::JedecMxic,
      DeviceType::SectorWrite, DeviceType::SectorWriteWinbond, DeviceType::FwhIntel, DeviceType::FwhJedec,
      DeviceType::Flash28F,   DeviceType::IntelFlash, DeviceType::Avr,            DeviceType::Mcs51,
      DeviceType::Mcs51Pin20, DeviceType::Mcs51OwnPanel, DeviceType::PicFlash,    DeviceType::PicOtp14};
  return std::find(std::begin(kSafe), std::end(kSafe), s.profile.DeviceType) != std::end(kSafe);
}

bool IdReadAt5V(const Session& s) {
  constexpr DeviceType k5V[] = {DeviceType::Jedec29F, DeviceType::Jedec39SF, DeviceType::JedecMxic, DeviceType::SectorWrite,
                                DeviceType::SectorWriteWinbond};
  return s.record && std::find(std::begin(k5V), std::end(k5V), s.profile.DeviceType) != std::end(k5V);
}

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
