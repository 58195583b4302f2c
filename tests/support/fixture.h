// A session on the virtual board with a recording Ui.
#pragma once
#include <memory>

#include "core/session.h"
#include "sim/board.h"
#include "support/recording_ui.h"

namespace tilvar::test {

// A session with nothing on the port, for what needs no board.
struct SessionFixture {
  hw::VirtualClock clock;
  RecordingUi ui;
  Session s{clock, ui};
};

struct BoardFixture {
  hw::VirtualClock clock;
  RecordingUi ui;
  Session s{clock, ui};
  sim::Board* board;

  BoardFixture() {
    auto b = std::make_unique<sim::Board>(clock);
    board = b.get();
    s.hw.port.SetBackend(std::move(b));
    ui.cancelFlag = &s.CancelRequested;
  }
  void Fit(std::unique_ptr<sim::ChipModel> chip) { board->Fit(std::move(chip)); }
};

}  // namespace tilvar::test
