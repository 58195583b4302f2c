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

// The virtual chip the window fits for the session's selection: its family,
// Tag, size, caption and menu path.
inline std::unique_ptr<sim::ChipModel> SelectedVirtualChip(const Session& s) {
  return sim::MakeVirtualChip(
      {Code(s.profile.DeviceType), s.profile.DeviceVariant, s.buf.FullDeviceSize, s.controls.edDevice, s.SelectedPath});
}

}  // namespace tilvar::test
