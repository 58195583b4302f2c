// The Intel 16-bit boot-block flashes on the virtual board against their
// data-sheet model: word mode on the TSOP48 adapter (DeviceType 46) and the
// 28F800C3 on the modified 16-bit EPROM adapter (47). Round trips, every block
// of every layout erased, the status errors, a chip never ready, Cancel in
// every loop, and the mended faults (block maps, the B3 items' own layouts,
// the status cleared before a retry, the lanes the 47 reads address).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chips/common/block_map.h"
#include "chips/common/boot_block_state.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/report.h"
#include "hw/bus.h"
#include "sim/models/intel16.h"
#include "support/leaf_fixture.h"

namespace tilvar {
namespace {

struct Boot16Fixture : test::LeafFixture<sim::Intel16Model> {
  using LeafFixture::LeafFixture;
  // A pattern with an all-0xFF word (skipped) and a word with one 0xFF byte
  // (written) in it.
  void LoadPattern(uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 8) + 1);
    s.buf[0x40] = s.buf[0x41] = 0xFF;
    s.buf[0x42] = 0xFF;
    s.buf[0x43] = 0x12;
    s.buf.DataLength = length;
  }
  // The distinct " k do n" read-outs in the order shown.
  std::vector<std::string> progress;
  void RecordProgress() {
    ui.onPump = [this] {
      const std::string& p = ui.peaks[static_cast<int>(Peak::Loop)];
      if (!p.empty() && (progress.empty() || progress.back() != p)) progress.push_back(p);
    };
  }
};

struct RoundTrip {
  const char* caption;
  int32_t type;
  uint32_t size;
  const char* device;   // the ID panel's device code
  const char* erased;   // the erase's last message ("": none)
};
const RoundTrip kRoundTrips[] = {
    {"28F400 B3T", 46, 0x80000, " 0x8894", "Kasowanie OK   "},
    {"28F800 C3B", 46, 0x100000, " 0x88C1", "Kasowanie OK   "},
    {"i28F800C3B", 47, 0x100000, " 0x88C1", ""},
};

TEST(Boot16, ProgramVerifyReadIdEraseAndBlankPerChip) {
  for (const RoundTrip& c : kRoundTrips) {
    SCOPED_TRACE(c.caption);
    Boot16Fixture f(c.caption);
    ASSERT_NE(f.chip, nullptr);
    EXPECT_EQ(Code(f.s.profile.DeviceType), c.type);
    EXPECT_EQ(f.s.buf.DeviceSize, c.size);
    f.chip->SetEraseMicroseconds(20000);
    f.LoadPattern(0x300);
    RunCommand(f.s, Command::Program);
    f.Expect("Zaprogramowano OK  ", kSuccess);
    EXPECT_TRUE(f.ChipHolds(0x300));
    EXPECT_EQ(f.chip->Word(0x21), 0x12FF) << "a word with one 0xFF byte is written";
    EXPECT_EQ(f.chip->Contents()[0x300], 0xFF) << "nothing past the loaded bytes";
    // Every word once, the all-0xFF one skipped; the adapter of 47 writes
    // each byte as a word of its own.
    EXPECT_EQ(f.chip->ProgramOperations(), (c.type == 46 ? 1 : 2) * (0x300 / 2 - 1));
    EXPECT_EQ(f.s.buf.DataLength, 0x300u);
    f.ExpectIdle();

    RunCommand(f.s, Command::Verify);
    f.Expect("Weryfikacja OK  ", kSuccess);
    // A difference in a high byte: the verify reads the lane it belongs to.
    f.chip->Contents()[0x123] ^= 0x01;
    RunCommand(f.s, Command::Verify);
    if (c.type == 46) {
      f.Expect(MismatchWordText(0x91, f.chip->Word(0x91), BufferWord(f.s.buf, 0x91)), kError);
    } else {
      f.Expect(MismatchText(0x123, f.s.buf[0x123] ^ 0x01, f.s.buf[0x123]), kError);
    }
    f.chip->Contents()[0x123] ^= 0x01;
    f.ExpectIdle();

    f.s.buf.Fill(0x00);
    RunCommand(f.s, Command::Read);
    EXPECT_EQ(f.ui.Last().text, "Odczytano OK");
    EXPECT_EQ(f.s.buf.DataLength, c.size);
    EXPECT_TRUE(f.ChipHolds(c.size));

    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.ui.idPanel.edManufacID, " 0x0089");
    EXPECT_EQ(f.ui.idPanel.edDeviceID, c.device);
    f.ExpectIdle();

    f.ui.messages.clear();
    RunCommand(f.s, Command::Erase);
    if (*c.erased) {
      f.Expect(c.erased, kSuccess);
    } else {
      for (const auto& m : f.ui.messages) EXPECT_NE(m.kind, kError) << m.text;
    }
    EXPECT_TRUE(f.ChipBlank());
    for (int n : f.chip->BlockErases()) EXPECT_EQ(n, 1);
    RunCommand(f.s, Command::Blank);
    f.Expect("układ pusty    ", kSuccess);
    f.ExpectIdle();
  }
}

// A C3 part at its data sheet's typical erase times: every block locked at
// power-up is unlocked and erased, the progress counts the blocks.
TEST(Boot16, C3EraseUnlocksAndErasesEveryBlockCountingThem) {
  Boot16Fixture f("28F800 C3B");
  ASSERT_NE(f.chip, nullptr);
  auto c = f.chip->Contents();
  std::fill(c.begin(), c.end(), 0x00);
  f.RecordProgress();
  const int64_t start = f.clock.Counter();
  RunCommand(f.s, Command::Erase);
  // Eight parameter blocks at 0.5 s, fifteen main blocks at 1 s.
  EXPECT_GT(static_cast<double>(f.clock.Counter() - start) / static_cast<double>(f.clock.Frequency()), 19.0);
  f.Expect("Kasowanie OK   ", kSuccess);
  EXPECT_TRUE(f.ChipBlank());
  EXPECT_EQ(f.chip->BlockErases(), std::vector<int>(23, 1));
  ASSERT_EQ(f.progress.size(), 23u);
  EXPECT_EQ(f.progress.front(), " 1 do 23");
  EXPECT_EQ(f.progress.back(), " 23 do 23");
  EXPECT_EQ(f.s.controls.lbLoopPeak, " Sektor ");
  f.ExpectIdle();
}

// Every item's block map holds one address in every block of the chip's own
// data-sheet layout, and its size is the chip's: an erase clears each block
// once and leaves nothing programmed.
TEST(Boot16, EveryItemErasesEveryBlockOfItsOwnLayout) {
  const Catalogue& cat = Catalogue::Get();
  int items = 0;
  for (size_t i = 0; i < cat.Entries().size(); ++i) {
    const MenuEntry& e = cat.Entries()[i];
    if (!e.IsLeaf() || (e.handler != Handler::N28F4001 && e.handler != Handler::i28F800C3B)) continue;
    ++items;
    SCOPED_TRACE(e.caption);
    Boot16Fixture f(e.caption);
    if (!f.chip) {
      ADD_FAILURE() << "no chip";
      continue;
    }
    EXPECT_EQ(f.s.buf.DeviceSize, f.chip->Part().words * 2) << "the item's size is its chip's";
    EXPECT_EQ(BootOf(f.s).BlockMap, f.chip->Blocks()) << "one start address per block";
    f.chip->SetEraseMicroseconds(1000);
    auto c = f.chip->Contents();
    std::fill(c.begin(), c.end(), 0x00);
    RunCommand(f.s, Command::Erase);
    EXPECT_NE(f.ui.Last().kind, kError) << f.ui.Last().text;
    EXPECT_TRUE(f.ChipBlank());
    EXPECT_EQ(f.chip->BlockErases(), std::vector<int>(f.chip->Blocks().size(), 1));
    f.ExpectIdle();
  }
  EXPECT_EQ(items, 13);
}

// The layouts themselves, the firmware-hub rows included: as many starts as
// the regions have blocks, each block's size apart, covering the words.
TEST(Boot16, BlockMapsHoldOneStartPerBlock) {
  const uint32_t kBlocks[kGeometryCount] = {23, 23, 39, 39, 8, 16, 16, 15, 15, 71, 71, 135};
  for (int g = 0; g < kGeometryCount; ++g) {
    SCOPED_TRACE(g);
    const std::vector<uint32_t> map = BuildBlockMap(g);
    EXPECT_EQ(map.size(), kBlocks[g]);
    const BlockGeometry& row = GeometryRow(g);
    size_t k = 0;
    uint32_t at = 0;
    for (int r = 0; r < row.regionCount; ++r) {
      for (uint32_t n = 0; n < row.regions[r].count && k < map.size(); ++n, ++k) {
        EXPECT_EQ(map[k], at);
        at += row.regions[r].words;
      }
    }
    EXPECT_EQ(at, GeometryWords(g));
  }
  // Top boot: the last eight blocks are the 4-Kword parameter blocks.
  const std::vector<uint32_t> top = BuildBlockMap(0);
  for (uint32_t n = 0; n < 8; ++n) EXPECT_EQ(top[15 + n], 0x78000u + n * 0x1000u);
}

// A status error ends the run at once with its message (kind 1), the board
// powered down; a failed first attempt is retried after the status is
// cleared, so it does not count against the next.
TEST(Boot16, StatusErrorsStopTheRun) {
  struct Case {
    const char* name;
    const char* caption;
    Command command;
    void (*fault)(sim::Intel16Model&);
    const char* text;  // nullptr: the word difference at `word`, as the chip holds it
    int kind;
    uint32_t word = 0;
  };
  const Case kCases[] = {
      {"program error once", "28F800 C3B", Command::Program, [](sim::Intel16Model& m) { m.SetProgramErrors(1); },
       "Zaprogramowano OK  ", kSuccess},
      {"program error always", "28F800 C3B", Command::Program, [](sim::Intel16Model& m) { m.SetProgramErrors(-1); },
       "  Błąd programowania", kError},
      {"Vpp low, program", "28F400 B3T", Command::Program, [](sim::Intel16Model& m) { m.SetVppLow(true); },
       "  Błąd Vpp       ", kError},
      {"Vpp low, erase", "28F400 B3T", Command::Erase, [](sim::Intel16Model& m) { m.SetVppLow(true); },
       "   Błąd Vpp       ", kError},
      {"erase error", "28F800 C3B", Command::Erase, [](sim::Intel16Model& m) { m.SetEraseErrors(1); },
       " Błąd kasowania   ", kError},
      {"locked block, erase", "28F800 C3B", Command::Erase, [](sim::Intel16Model& m) { m.SetLockedDown(0); },
       " Błąd kasowania   ", kError},
      {"locked block, program", "28F800 C3B", Command::Program, [](sim::Intel16Model& m) { m.SetLockedDown(0); },
       "  Błąd programowania", kError},
      {"locked block, 47 program", "i28F800C3B", Command::Program, [](sim::Intel16Model& m) { m.SetLockedDown(0); },
       nullptr, kError, 0},
      {"locked block, 47 erase", "i28F800C3B", Command::Erase, [](sim::Intel16Model& m) { m.SetLockedDown(0); },
       " Błąd kasowania   ", kError},
      {"stuck bit", "28F800 C3B", Command::Program, [](sim::Intel16Model& m) { m.SetStuckBits(5, 0x0100, 0x0100); },
       nullptr, kError, 5},
      {"stuck bit, 47", "i28F800C3B", Command::Program,
       [](sim::Intel16Model& m) { m.SetStuckBits(5, 0x0100, 0x0100); }, nullptr, kError, 5},
      // An empty socket reads all ones: ready, with every error bit set.
      {"no chip", "28F800 C3B", Command::Program, [](sim::Intel16Model& m) { m.SetAbsent(true); },
       "  Błąd Vpp       ", kError},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Boot16Fixture f(c.caption);
    if (!f.chip) {
      ADD_FAILURE() << "no chip";
      continue;
    }
    f.chip->SetEraseMicroseconds(1000);
    c.fault(*f.chip);
    for (uint32_t i = 0; i < 0x20; ++i) f.s.buf[i] = static_cast<uint8_t>(0x5A ^ i);
    f.s.buf[11] = 0x00;  // word 5's high byte: a stuck-high bit shows
    f.s.buf.DataLength = 0x20;
    RunCommand(f.s, c.command);
    f.Expect(c.text ? std::string(c.text) : MismatchWordText(c.word, f.chip->Word(c.word), BufferWord(f.s.buf, c.word)),
             c.kind);
    if (!c.text) {
      EXPECT_NE(f.chip->Word(c.word), BufferWord(f.s.buf, c.word));
    }
    EXPECT_EQ(f.s.OperationFailed, c.kind == kError ? 1 : 0);
    f.ExpectIdle();
  }
}

// A chip that never finishes: the bounded poll ends the run with an error.
TEST(Boot16, ChipNeverReadyEndsWithAnError) {
  for (const char* caption : {"28F800 C3B", "i28F800C3B"}) {
    for (Command command : {Command::Program, Command::Erase}) {
      SCOPED_TRACE(std::string(caption) + (command == Command::Program ? " program" : " erase"));
      Boot16Fixture f(caption);
      f.chip->SetNeverReady(true);
      f.s.buf[0] = 0x00;
      f.s.buf.DataLength = 2;
      RunCommand(f.s, command);
      if (f.s.profile.DeviceType == DeviceType::Intel16EpromAdapter && command == Command::Program) {
        // No status poll there: the read-back or the verify finds the word
        // unwritten, and the next writes went into the busy chip.
        EXPECT_EQ(f.ui.Last().kind, kError) << f.ui.Last().text;
        EXPECT_EQ(f.chip->Word(0), 0xFFFF);
        EXPECT_TRUE(f.Mentions(f.TakeViolations(), "busy"));
      } else {
        f.Expect("Układ nie kończy operacji (brak gotowości)   ", kError);
      }
      EXPECT_EQ(f.s.OperationFailed, 1);
      f.ExpectIdle();
    }
  }
}

// Cancel pressed inside each loop: the run stops with its message (kind 1)
// and the board powered down.
TEST(Boot16, CancelStopsEveryLoop) {
  struct Case {
    const char* caption;
    Command command;
    const char* text;
  };
  const Case kCases[] = {
      {"28F800 C3B", Command::Program, "Anulowano wykonanie "},
      {"28F800 C3B", Command::Erase, "Anulowano wykonanie "},
      {"28F800 C3B", Command::Read, "Anulowano odczyt!"},
      {"28F800 C3B", Command::Verify, "Anulowano wykonanie "},
      {"28F800 C3B", Command::Blank, "Anulowano wykonanie       "},
      {"i28F800C3B", Command::Program, "Anulowano wykonanie "},
      {"i28F800C3B", Command::Erase, "Anulowano wykonanie "},
      {"i28F800C3B", Command::Read, "Anulowano odczyt "},
      {"i28F800C3B", Command::Verify, "Anulowano wykonanie "},
      {"i28F800C3B", Command::Blank, "Anulowano test układu     "},
  };
  for (const Case& c : kCases) {
    for (int pump : {3, 40}) {
      SCOPED_TRACE(std::string(c.caption) + " " + c.text + " at pump " + std::to_string(pump));
      Boot16Fixture f(c.caption);
      f.chip->SetEraseMicroseconds(1000);
      for (uint32_t i = 0; i < 0x200; ++i) f.s.buf[i] = static_cast<uint8_t>(i);
      f.s.buf.DataLength = 0x200;
      // The verify must reach its loop: the chip holds the buffer.
      if (c.command == Command::Verify) std::copy_n(f.s.buf.data(), 0x200, f.chip->Contents().begin());
      f.ui.cancelAtPump = pump;
      RunCommand(f.s, c.command);
      f.Expect(c.text, kError);
      f.ExpectIdle();
    }
  }
}

// The 47 reads address the lane each byte lives in: a chip with one high
// byte written is not blank, and reads back with that byte in place.
TEST(Boot16, EpromAdapterReadsBothLanes) {
  Boot16Fixture f("i28F800C3B");
  ASSERT_NE(f.chip, nullptr);
  f.chip->Contents()[0x2345] = 0x00;
  RunCommand(f.s, Command::Blank);
  f.Expect(Format("Układ zapisany ($%.6X)     ", 0x2345), kError);
  RunCommand(f.s, Command::Read);
  EXPECT_EQ(f.s.buf[0x2345], 0x00);
  EXPECT_EQ(f.s.buf[0x2344], 0xFF);
  f.ExpectIdle();
}

// The chip model at its pins, as the data sheet has it: a C3 block refuses a
// program until unlocked and is locked again by a power cycle, the error
// bits stay until 0x50, a write while the state machine is busy is a fault;
// a B3 part has no locks.
TEST(Boot16, ModelFollowsTheDataSheet) {
  struct Bus {
    test::LeafFixture<sim::Intel16Model>& f;
    void Write(uint32_t word, uint16_t data, int32_t after = 30) {
      hw::ShiftAddress(f.s.hw, word);
      hw::PutDataWord(f.s.hw, static_cast<uint8_t>(data >> 8), static_cast<uint8_t>(data), 8);
      hw::StrobePulse(f.s.hw, 3);
      hw::DelayTicks(f.s.hw, after);
    }
    uint8_t Status() {
      hw::SetControl(f.s.hw, hw::kC1, false);
      hw::DelayTicks(f.s.hw, 2);
      const uint8_t sr = hw::ReadDataByte(f.s.hw);
      hw::SetControl(f.s.hw, hw::kC1, true);
      return sr;
    }
    void Program(uint32_t word, uint16_t data) {
      Write(word, 0x40);
      Write(word, data, 300);  // past the typical word program time
    }
  };
  {
    test::LeafFixture<sim::Intel16Model> f("28F800 C3B");
    Bus bus{f};
    hw::PowerUp(f.s.hw);
    bus.Program(0x10, 0x1234);
    EXPECT_EQ(bus.Status(), 0x92) << "locked at power-up: program error, block locked";
    EXPECT_EQ(f.chip->Word(0x10), 0xFFFF);
    bus.Write(0x10, 0x70);
    EXPECT_EQ(bus.Status(), 0x92) << "the error bits stay";
    bus.Write(0x10, 0x50);
    bus.Write(0x10, 0x70);
    EXPECT_EQ(bus.Status(), 0x80);
    bus.Write(0x10, 0x60);
    bus.Write(0x10, 0xD0);
    bus.Program(0x10, 0x1234);
    EXPECT_EQ(bus.Status(), 0x80);
    EXPECT_EQ(f.chip->Word(0x10), 0x1234);
    EXPECT_TRUE(f.chip->Locked(1)) << "one block unlocked, not its neighbour";
    bus.Write(0x11, 0x40);
    bus.Write(0x11, 0x0000, 2);
    f.s.hw.port.PortWrite(f.s.hw.port.DataPort, 0xFF);  // read array, at once
    hw::StrobePulse(f.s.hw, 3);
    hw::DelayTicks(f.s.hw, 300);
    EXPECT_TRUE(f.Mentions(f.TakeViolations(), "busy")) << "a write before the program ends";
    hw::PowerDown(f.s.hw);
    hw::PowerUp(f.s.hw);
    EXPECT_TRUE(f.chip->Locked(0)) << "locked again after a power cycle";
    hw::PowerDown(f.s.hw);
    f.ExpectIdle();
  }
  {
    test::LeafFixture<sim::Intel16Model> f("28F400 B3T");
    Bus bus{f};
    hw::PowerUp(f.s.hw);
    bus.Program(0x10, 0x1234);
    EXPECT_EQ(bus.Status(), 0x80);
    EXPECT_EQ(f.chip->Word(0x10), 0x1234);
    hw::PowerDown(f.s.hw);
    f.ExpectIdle();
  }
}

}  // namespace
}  // namespace tilvar
