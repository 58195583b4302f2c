// Device-menu leaves the tests look for.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "chips/common/id_values.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/dispatch.h"
#include "core/handlers.h"
#include "core/session.h"
#include "sim/factory.h"
#include "support/recording_ui.h"

namespace tilvar::test {

// The first reachable leaf whose family this build does not register, or -1.
inline int FirstUnbuiltLeaf() {
  const Catalogue& c = Catalogue::Get();
  for (size_t i = 0; i < c.Entries().size(); ++i) {
    const MenuEntry& e = c.Entries()[i];
    if (e.IsLeaf() && !e.Inert() && c.Reachable(static_cast<int>(i)) && !HandlerFunction(e.handler))
      return static_cast<int>(i);
  }
  return -1;
}

// The menu item a click on the first leaf with this handler and Tag hands
// its handler (its chip's record included); an item of Tag 0 and no record
// when there is none.
inline MenuItem ItemOf(Handler h, int32_t tag) {
  const Catalogue& c = Catalogue::Get();
  const MenuEntry* leaf = c.FindByHandlerTag(h, tag);
  if (!leaf) return MenuItem{"", 0};
  return c.Item(static_cast<int>(leaf - c.Entries().data()));
}
// The item of the leaf a caption (or menu path) names.
inline MenuItem ItemOf(const std::string& caption) {
  const Catalogue& c = Catalogue::Get();
  const int index = c.Find(caption).index;
  return index >= 0 ? c.Item(index) : MenuItem{"", 0};
}

// A parameterised test's name for a leaf: its index and caption.
inline std::string LeafTestName(const ::testing::TestParamInfo<int>& info) {
  std::string name = std::to_string(info.param) + "_" + Catalogue::Get().At(info.param).caption;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// The virtual chip the window fits for the session's selection: the one its
// chip record names.
inline std::unique_ptr<sim::ChipModel> SelectedVirtualChip(const Session& s) {
  return sim::MakeVirtualChip(s.record ? s.record->virtualChip : "");
}

// The ID run on the selected chip (fitted to the board) shows the codes of
// the chip's record: every leaf's `id` names its own chip. Leaves whose chip
// has no ID, or no ID routine, have nothing to show.
inline void ExpectIdRunShowsTheRecord(Session& s, const RecordingUi& ui) {
  const ChipRecord* r = s.record;
  if (!r || !r->id.present || DispatchEntry(s.profile.DeviceType, Command::GetId).kind != Entry::Routine) return;
  RunCommand(s, Command::GetId);
  std::string shown = ui.idPanel.edManufacID + " " + ui.idPanel.edDeviceID;
  for (const auto& field : ui.extraIdPanel.fields) shown += " " + field.text;
  const IdValues& values = IdValuesOf(s);
  const unsigned low = r->id.device & 0xFFu;
  const bool third = low == values.Mcs51Signature3 || low == values.AvrSignature3;
  bool device = false;
  bool maker = r->id.maker == 0;  // a chip without a maker code (a PIC) shows its device word only
  static const std::regex hex("0x([0-9A-Fa-f]+)");
  for (auto it = std::sregex_iterator(shown.begin(), shown.end(), hex); it != std::sregex_iterator(); ++it) {
    const unsigned long n = std::strtoul((*it)[1].str().c_str(), nullptr, 16);
    device |= (n & r->id.deviceMask) == (r->id.device & r->id.deviceMask);
    // A microcontroller's signature: its second byte shown, the third kept
    // for the panel's name.
    device |= r->id.device > 0xFF && n == (r->id.device >> 8u) && third;
    maker |= n == r->id.maker;
  }
  EXPECT_TRUE(device && maker) << std::hex << "the ID run shows \"" << shown << "\" for " << r->name << ", maker 0x"
                               << r->id.maker << " device 0x" << r->id.device;
}

}  // namespace tilvar::test
