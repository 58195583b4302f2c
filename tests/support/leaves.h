// Device-menu leaves the tests look for.
#pragma once
#include <memory>

#include "core/catalogue.h"
#include "core/handlers.h"
#include "core/session.h"
#include "sim/factory.h"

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

// The virtual chip the window fits for the session's selection: its family,
// Tag, size, caption and menu path.
inline std::unique_ptr<sim::ChipModel> SelectedVirtualChip(const Session& s) {
  return sim::MakeVirtualChip(
      {Code(s.profile.DeviceType), s.profile.DeviceVariant, s.buf.FullDeviceSize, s.controls.edDevice, s.SelectedPath,
       std::string(s.record ? s.record->virtualChip : "")});
}

}  // namespace tilvar::test
