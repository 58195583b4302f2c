// The six commands: preconditions, programmer check, dispatch, the ending,
// and the refusal of anything else while one runs.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/buffer_edits.h"
#include "core/commands.h"
#include "core/report.h"
#include "core/selection.h"
#include "sim/models/sram.h"
#include "support/fixture.h"

namespace tilvar {
namespace {

using test::BoardFixture;
using Texts = std::vector<std::pair<std::string, int>>;

constexpr const char* kOk = "Programator OK   ";
constexpr const char* kRoutineText = "routine ran";

Texts MessagesOf(const test::RecordingUi& ui) {
  Texts out;
  for (const auto& m : ui.messages) out.emplace_back(m.text, m.kind);
  return out;
}

// A routine standing in for a family's: opens the progress panel like every
// long operation and notes what the frame left for it.
struct Probe {
  int calls = 0;
  bool verifyAfterProgram = false;
  bool running = false;
} g_probe;

void ProbeRoutine(Session& s) {
  ++g_probe.calls;
  g_probe.verifyAfterProgram = s.VerifyAfterProgram;
  g_probe.running = OperationInProgress(s);
  SetProcessGauge(s, "Odczyt...   ", 10, GaugeColour::Black);
  Message(s, kRoutineText, kPlain);
}
Entry ProbeLookup(DeviceType, Command) { return {Entry::Routine, &ProbeRoutine}; }

struct CommandFixture : BoardFixture {
  CommandFixture() {
    Fit(std::make_unique<sim::SramModel>(0x8000));
    hw::PowerDown(s.hw);  // the idle state the program starts in
    board->EnableTrace(true);
    g_probe = {};
  }
  void Chip(uint32_t size, uint32_t length) {
    SetBufferSize(s, size);
    s.buf.DataLength = length;
  }
  // What every command leaves, whatever happened.
  void ExpectEnded() {
    EXPECT_FALSE(ui.processVisible);
    EXPECT_FALSE(OperationInProgress(s));
    EXPECT_GT(ui.refreshes, 0) << "window refreshed";
    EXPECT_TRUE(board->PoweredDown());
    EXPECT_TRUE(board->Violations().empty());
  }
};

TEST(Commands, PreconditionsInOrderThenProgrammerCheckThenRoutine) {
  const std::pair<std::string, int> noChip{kNoChipText, kError}, ok{kOk, kSuccess}, ran{kRoutineText, kPlain};
  struct Case {
    Command c;
    uint32_t size, length;
    Texts expected;  // after the routine's own gauge caption is left out
    CommandResult result;
  };
  const Case cases[] = {
      {Command::Read, 0, 0x100, {noChip}, CommandResult::Refused},
      {Command::Program, 0, 0, {noChip}, CommandResult::Refused},  // chip first, data second
      {Command::Verify, 0, 0, {noChip}, CommandResult::Refused},
      {Command::Erase, 0, 0x100, {noChip}, CommandResult::Refused},
      {Command::Blank, 0, 0x100, {}, CommandResult::Refused},  // silent
      {Command::GetId, 0, 0, {ok, ran}, CommandResult::Dispatched},
      {Command::Program, 0x8000, 0, {{kNoDataText, kError}}, CommandResult::Refused},
      {Command::Verify, 0x8000, 0, {{kNoVerifyDataText, kError}}, CommandResult::Refused},
      {Command::Read, 0x8000, 0, {ok, ran}, CommandResult::Dispatched},
      {Command::Program, 0x8000, 1, {ok, ran}, CommandResult::Dispatched},
      {Command::Verify, 0x8000, 1, {ok, ran}, CommandResult::Dispatched},
      {Command::Erase, 0x8000, 0, {ok, ran}, CommandResult::Dispatched},
      {Command::Blank, 0x8000, 0, {ran}, CommandResult::Dispatched},  // no programmer check
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << static_cast<int>(c.c) << " size " << c.size << " length "
                                    << c.length);
    CommandFixture f;
    f.Chip(c.size, c.length);
    EXPECT_EQ(RunCommand(f.s, c.c, &ProbeLookup), c.result);
    Texts shown = MessagesOf(f.ui);
    std::erase(shown, std::pair<std::string, int>{"Odczyt...   ", kPlain});
    EXPECT_EQ(shown, c.expected);
    EXPECT_EQ(g_probe.calls, c.result == CommandResult::Dispatched ? 1 : 0);
    if (c.result == CommandResult::Refused) {
      EXPECT_TRUE(f.board->Trace().empty()) << "port untouched";
    }
    if (g_probe.calls) {
      EXPECT_TRUE(g_probe.running);
    }
    f.ExpectEnded();
  }
}

TEST(Commands, VerifyClearsVerifyAfterProgramOthersLeaveIt) {
  for (Command c : {Command::Verify, Command::Program, Command::Read}) {
    CommandFixture f;
    f.Chip(0x8000, 0x10);
    f.s.VerifyAfterProgram = true;
    RunCommand(f.s, c, &ProbeLookup);
    EXPECT_EQ(g_probe.verifyAfterProgram, c != Command::Verify) << static_cast<int>(c);
  }
}

TEST(Commands, SerialChipSkipsTheProgrammerCheck) {
  CommandFixture f;
  f.Chip(256, 0);
  f.s.profile.DeviceType = DeviceType::I2c;  // I2C EEPROM
  f.s.profile.SerialDevice = true;
  f.s.ProgrammerCheckResult = 1;
  EXPECT_EQ(RunCommand(f.s, Command::Erase), CommandResult::Dispatched);
  EXPECT_EQ(MessagesOf(f.ui), (Texts{{kCannotEraseText, kError}}));
  EXPECT_EQ(f.s.ProgrammerCheckResult, 0);
  EXPECT_TRUE(f.board->Trace().empty()) << "no port access for a serial chip's check";
  f.ExpectEnded();
}

TEST(Commands, EraseOfAnEpromSaysItCannotAfterTheCheck) {
  CommandFixture f;
  f.Chip(0x8000, 0);
  f.s.profile.DeviceType = DeviceType::Eprom27C;  // 27C256
  EXPECT_EQ(RunCommand(f.s, Command::Erase), CommandResult::Dispatched);
  EXPECT_EQ(MessagesOf(f.ui), (Texts{{kOk, kSuccess}, {kCannotEraseText, kError}}));
  f.ExpectEnded();
}

TEST(Commands, BlankCheckOfAnSramSaysItCannotCheck) {
  CommandFixture f;
  f.Chip(0x8000, 0);
  f.s.profile.DeviceType = DeviceType::Sram;
  RunCommand(f.s, Command::Blank);
  EXPECT_EQ(MessagesOf(f.ui), (Texts{{kCannotCheckText, kError}}));
  f.ExpectEnded();
}

TEST(Commands, GetIdWithNothingSelectedOnlyChecksTheProgrammer) {
  CommandFixture f;
  ResetSelection(f.s);
  UpdateAddressBits(f.s);  // chip size 0: nothing to shift
  EXPECT_EQ(RunCommand(f.s, Command::GetId), CommandResult::Dispatched);
  EXPECT_EQ(MessagesOf(f.ui), (Texts{{kOk, kSuccess}}));
  f.ExpectEnded();
}

TEST(Commands, NoBoardStopsEveryCommandBeforeTheRoutine) {
  for (Command c : {Command::Read, Command::Program, Command::Verify, Command::Erase, Command::GetId}) {
    CommandFixture f;
    f.board->SetUnplugged(true);
    f.Chip(0x8000, 0x10);
    EXPECT_EQ(RunCommand(f.s, c, &ProbeLookup), CommandResult::NoProgrammer);
    EXPECT_EQ(MessagesOf(f.ui), (Texts{{"Błąd programatora: Sprawdź kabel-zasilanie", kError}}));
    EXPECT_EQ(f.s.ProgrammerCheckResult, 1);
    EXPECT_EQ(g_probe.calls, 0);
    f.ExpectEnded();
  }
}

// While a routine pumps messages the user can still reach the menus: a second
// command, a selection and the buffer edits must all leave it alone.
struct Intruder {
  CommandResult second{};
  bool selected = false, edited = false, offset = false;
  size_t messagesBefore = 0, messagesAfter = 0;
  bool panelStillOpen = false;
  uint32_t deviceSizeAfterOffsetExit = 0;
} g_intruder;

void IntrudedRoutine(Session& s) {
  SetProcessGauge(s, "Programowanie...", 100, GaugeColour::Red);
  s.buf.DeviceSize = 0x4000;  // shortened for an offset, as ConfirmOffset does
  auto& ui = static_cast<test::RecordingUi&>(s.ui);
  g_intruder.messagesBefore = ui.messages.size();
  g_intruder.second = RunCommand(s, Command::Read, &ProbeLookup);
  SelectionFrame(s, {"27C512", 7}, [](Session& x) {
    x.profile.DeviceType = DeviceType::Eprom27;
    return 1;
  });
  g_intruder.selected = s.profile.DeviceType == DeviceType::Eprom27 || s.controls.edDevice == "27C512";
  s.MoveFrom = 0, s.MoveTo = 1, s.MoveSize = 1;
  g_intruder.edited = InvertBuffer(s) || SwapBufferBytes(s) || MoveAToB(s) || FillBufferClick(s, 2);
  g_intruder.offset = OffsetChanged(s, "10");
  OffsetExit(s);
  g_intruder.deviceSizeAfterOffsetExit = s.buf.DeviceSize;
  g_intruder.messagesAfter = ui.messages.size();
  g_intruder.panelStillOpen = ui.processVisible && OperationInProgress(s);
}
Entry IntrudedLookup(DeviceType, Command) { return {Entry::Routine, &IntrudedRoutine}; }

TEST(Commands, NothingElseRunsWhileACommandRuns) {
  CommandFixture f;
  f.Chip(0x8000, 0x10);
  f.s.buf.data()[0] = 0x12;
  g_intruder = {};
  RunCommand(f.s, Command::Program, &IntrudedLookup);
  EXPECT_EQ(g_intruder.second, CommandResult::Busy);
  EXPECT_EQ(g_probe.calls, 0);
  EXPECT_FALSE(g_intruder.selected);
  EXPECT_FALSE(g_intruder.edited);
  EXPECT_FALSE(g_intruder.offset);
  EXPECT_EQ(g_intruder.deviceSizeAfterOffsetExit, 0x4000u) << "the shortened size survives";
  EXPECT_EQ(g_intruder.messagesAfter, g_intruder.messagesBefore) << "the running operation's message stays";
  EXPECT_TRUE(g_intruder.panelStillOpen);
  EXPECT_EQ(f.s.buf.data()[0], 0x12);
  EXPECT_EQ(f.s.buf.BufferOffset, 0u);
  f.ExpectEnded();
  EXPECT_EQ(f.s.buf.DeviceSize, 0x8000u) << "the ending's refresh restores the size";
  // And once it ended, the next command runs.
  EXPECT_EQ(RunCommand(f.s, Command::Read, &ProbeLookup), CommandResult::Dispatched);
}

void ThrowingRoutine(Session& s) {
  SetProcessGauge(s, "Odczyt...   ", 10, GaugeColour::Black);
  throw std::runtime_error("out of memory");
}
Entry ThrowingLookup(DeviceType, Command) { return {Entry::Routine, &ThrowingRoutine}; }

TEST(Commands, TheEndingRunsEvenWhenARoutineThrows) {
  CommandFixture f;
  f.Chip(0x8000, 0);
  EXPECT_THROW(RunCommand(f.s, Command::Read, &ThrowingLookup), std::runtime_error);
  f.ExpectEnded();
}

// The fixed cells of the routine table: M1, M2 and "nothing". Cells marked r
// belong to a family: its routine once it is built, nothing until then.
TEST(Dispatch, FixedMessagesAndEmptyCellsOfEveryCode) {
  struct Row {
    std::vector<int> codes;
    const char* cells;  // Read Program Verify Blank Erase GetId
  };
  const Row rows[] = {
      {{0, 13}, "rrrr2-"},   {{1, 2, 40}, "rrr12-"}, {{3, 4, 27, 9, 22, 10, 11, 12}, "rrrrrr"},
      {{5, 24, 30, 31, 37}, "rrrrr-"},
      {{6, 16, 32}, "rrr12-"}, {{7, 18, 20, 28, 33}, "rrrr2-"}, {{8}, "rrr1r-"},
      {{14, 15, 17, 19, 23, 25, 26, 34, 35, 36, 45, 46, 47}, "rrrrrr"},
      {{21}, "-r-12-"},      {{29}, "r-r12-"},       {{42, 43}, "---12-"},
      {{39}, "----2-"},      {{38, 41, 44, -1, 48, 1000}, "------"},
  };
  int covered = 0;
  for (const Row& row : rows) {
    for (int code : row.codes) {
      if (code >= 0 && code < 48) ++covered;
      for (int c = 0; c < 6; ++c) {
        const Entry e = DispatchEntry(DeviceTypeFromCode(code), static_cast<Command>(c));
        SCOPED_TRACE(testing::Message() << "code " << code << " command " << c);
        switch (row.cells[c]) {
          case '1': EXPECT_EQ(e.kind, Entry::M1); break;
          case '2': EXPECT_EQ(e.kind, Entry::M2); break;
          case '-': EXPECT_EQ(e.kind, Entry::Nothing); break;
          default:
            EXPECT_TRUE(e.kind == Entry::Nothing || (e.kind == Entry::Routine && e.fn != nullptr));
        }
      }
    }
  }
  EXPECT_EQ(covered, 48);
}

}  // namespace
}  // namespace tilvar
