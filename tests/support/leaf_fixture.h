// A chip chosen from the device menu by its caption, with the virtual chip the
// window would put in the socket for it (Model: the chip's class, or a base).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/catalogue.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "support/fixture.h"

namespace tilvar::test {

template <class Model = sim::ChipModel>
struct LeafFixture : BoardFixture {
  Model* chip = nullptr;

  explicit LeafFixture(const std::string& caption, bool fitted = true) {
    hw::PowerDown(s.hw);
    const Catalogue& c = Catalogue::Get();
    const int index = c.Find(caption).index;
    EXPECT_GE(index, 0) << caption;
    if (index < 0) return;
    const MenuEntry& e = c.At(index);
    Select(s, e.handler, c.Item(index));
    if (fitted) {
      auto m = sim::MakeVirtualChip(s.record ? s.record->virtualChip : "");
      chip = dynamic_cast<Model*>(m.get());
      Fit(std::move(m));
    }
    // What the selection showed is not the test's.
    board->ClearLogs();
    ui.messages.clear();
    ui.boxes.clear();
  }
  template <class T>
  T* As() { return dynamic_cast<T*>(chip); }
  // The buffer's first `length` bytes stand in the chip from address `at`.
  bool ChipHolds(uint32_t length, uint32_t at = 0) {
    for (uint32_t a = 0; a < length; ++a)
      if (chip->Contents()[at + a] != s.buf[a]) return false;
    return true;
  }
  bool ChipBlank() {
    auto c = chip->Contents();
    return std::all_of(c.begin(), c.end(), [](uint8_t v) { return v == 0xFF; });
  }
  // The last message shown, and its kind.
  void Expect(const std::string& text, int kind) {
    EXPECT_EQ(ui.Last().text, text);
    EXPECT_EQ(ui.Last().kind, kind);
  }
  void ExpectIdle() {
    EXPECT_TRUE(board->PoweredDown());
    ExpectNoViolations();
  }
};

}  // namespace tilvar::test
