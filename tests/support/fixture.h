// A session on the virtual board with a recording Ui.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// A session on the virtual board, unchecked (benchmarks).
struct BoardSession {
  hw::VirtualClock clock;
  RecordingUi ui;
  Session s{clock, ui};
  sim::Board* board;

  BoardSession() {
    auto b = std::make_unique<sim::Board>(clock);
    board = b.get();
    s.hw.port.SetBackend(std::move(b));
    ui.cancelFlag = &s.CancelRequested;
  }
  BoardSession(const BoardSession&) = delete;
  BoardSession& operator=(const BoardSession&) = delete;
  void Fit(std::unique_ptr<sim::ChipModel> chip) { board->Fit(std::move(chip)); }
};

// Every test on the board ends with the board's violation list empty (checked
// when the fixture goes): a test that provokes a violation takes it with
// TakeViolations(). A success message is shown only with the board powered down.
struct BoardFixture : BoardSession {
  BoardFixture() {
    ui.onMessage = [this](const Shown& m) {
      if (m.kind == kSuccess && board) {
        if (supplyKeptOn) {
          EXPECT_FALSE(board->VppOn()) << "\"" << m.text << "\" shown with the programming voltage on";
        } else {
          EXPECT_TRUE(board->PoweredDown()) << "\"" << m.text << "\" shown with the board still powered";
        }
      }
    };
  }
  ~BoardFixture() { ExpectNoViolations(); }

  // A run that keeps the supply on by the user's choice (a PIC held out of
  // reset by 5 V on MCLR) still ends with the programming voltage off.
  bool supplyKeptOn = false;

  void ExpectNoViolations() const {
    std::string all;
    for (const auto& v : board->Violations()) all += "\n  " + v;
    EXPECT_TRUE(board->Violations().empty()) << "board violations:" << all;
  }
  // The violations so far, cleared from the board.
  std::vector<std::string> TakeViolations() {
    std::vector<std::string> v = board->Violations();
    board->ClearLogs();
    return v;
  }
  // True when one of the violations taken contains text.
  static bool Mentions(const std::vector<std::string>& violations, const std::string& text) {
    for (const auto& v : violations)
      if (v.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace tilvar::test
