// UV EPROM family on the virtual board: selection, program/read round trips,
// retry limits and timings, verify and blank-check reports, offsets, cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "chips/eprom/eprom.h"
#include "chips/eprom/eprom_chips.h"
#include "chips/common/generic.h"
#include "core/catalogue.h"
#include "core/dispatch.h"
#include "core/handlers.h"
#include "core/report.h"
#include "sim/factory.h"
#include "sim/models/uv_eprom.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

using sim::UvEpromModel;

struct EpromFixture : test::BoardFixture {
  UvEpromModel* chip = nullptr;

  EpromFixture() { hw::PowerDown(s.hw); }  // the idle state the program starts in

  // Select the menu item and fit the matching part.
  void Choose(int32_t type, int32_t tag, bool fit = true) {
    const bool nmos = type == 13;
    (nmos ? M27_Click : M27C_Click)(s, test::ItemOf(nmos ? Handler::M27 : Handler::M27C, tag));
    ASSERT_EQ(s.profile.DeviceVariant, tag);
    if (!fit) return;
    ASSERT_TRUE(s.record);
    auto m = sim::MakeUvEprom(s.record->virtualChip);
    ASSERT_TRUE(m);
    chip = m.get();
    Fit(std::move(m));
  }
  void Run(Command c) {
    Entry e = DispatchEntry(s.profile.DeviceType, c);
    ASSERT_EQ(e.kind, Entry::Routine);
    e.fn(s);
  }
  // A test image: varied bytes with some 0xFF among them.
  static uint8_t Pattern(uint32_t a) { return (a % 13 == 0) ? 0xFF : static_cast<uint8_t>(a * 37 + (a >> 8) + 5); }
  void LoadImage(uint32_t length) {
    for (uint32_t a = 0; a < length; ++a) s.buf.Set(a, Pattern(a));
    s.buf.DataLength = length;
  }
  void ExpectEndedClean() {
    EXPECT_TRUE(board->PoweredDown());
    ExpectNoViolations();
  }
  // The first chip address whose byte differs from want(a), or -1.
  template <class Want>
  int64_t FirstChipDifference(uint32_t size, Want want) const {
    for (uint32_t a = 0; a < size; ++a)
      if (chip->At(a) != want(a)) return a;
    return -1;
  }
  template <class Want>
  int64_t FirstBufferDifference(uint32_t size, Want want) const {
    for (uint32_t a = 0; a < size; ++a)
      if (s.buf.Get(a) != want(a)) return a;
    return -1;
  }
  std::vector<int64_t> PulseWidthsAt(uint32_t address) const {
    std::vector<int64_t> w;
    for (const auto& p : chip->Pulses())
      if (p.address == address) w.push_back(p.width);
    return w;
  }
};

// Each leaf against its part's data (the virtual part built from the sheets):
// the size, the pin arrangement the routines assume, the program pulse inside
// the sheet's tPW window, and the family values.
TEST(EpromSelection, EveryItemMatchesItsPartsData) {
  const Catalogue& menu = Catalogue::Get();
  for (int i = 0; i < static_cast<int>(menu.Entries().size()); ++i) {
    const MenuEntry& leaf = menu.At(i);
    if (!leaf.IsLeaf() || (leaf.handler != Handler::M27C && leaf.handler != Handler::M27)) continue;
    SCOPED_TRACE(leaf.caption);
    const EpromChip* e = EpromRecord(leaf.record);
    if (!e) {
      ADD_FAILURE() << "no record";
      continue;
    }
    const bool nmos = leaf.handler == Handler::M27;
    const uint32_t size = e->chip.Bytes();
    EpromFixture f;
    f.s.controls.lbAdapter = "?";
    EXPECT_TRUE(Select(f.s, leaf.handler, menu.Item(i)));
    const DeviceProfile& p = f.s.profile;
    EXPECT_EQ(Code(p.DeviceType), leaf.tag == 501 ? 33 : nmos ? 13 : 0);
    EXPECT_EQ(f.s.buf.DeviceSize, size);
    EXPECT_EQ(p.ChipPackage, e->chip.package);
    EXPECT_EQ(p.DipPattern, e->chip.dipPattern);
    EXPECT_EQ(p.Epr64Mode, e->epr64);
    EXPECT_EQ(p.WriteCycleTicks, nmos ? 50 : 20);
    EXPECT_EQ(p.AddStep, 0) << "a retry repeats the sheet's pulse";
    EXPECT_EQ(f.s.hw.AddressTopBit * 2, size) << "every address line shifted";
    // Only the parts on the 16-bit adapter (socket 8749) name it.
    EXPECT_EQ(f.s.controls.lbAdapter, e->chip.package != 8749 ? "?"
                                      : leaf.tag > 400     ? "EPROM 16bit (DIP42)"
                                                           : "EPROM 16bit (DIP40)");
    auto model = sim::MakeUvEprom(e->chip.virtualChip);
    if (!model) {
      ADD_FAILURE() << "no part for the item";
      continue;
    }
    const sim::EpromPart& part = model->Part();
    EXPECT_EQ(part.size, size);
    // Epr64Mode: reads with the strobe line clear, which only the parts
    // with a separate /PGM pin allow.
    EXPECT_EQ(e->epr64, part.pins == sim::EpromPins::SeparatePgm);
    // The 24-pin packages are the 2716 and 2732 types.
    EXPECT_EQ(e->chip.package == 2716, part.pins == sim::EpromPins::ActiveHighPgm2716);
    EXPECT_EQ(e->chip.package == 2732, size == 4096);
    EXPECT_EQ(e->chip.package == 8749, part.wordWide);
    const int64_t pulse = part.pins == sim::EpromPins::ActiveHighPgm2716 ? 2 * p.ProgramPulseTicks + 1
                                                                        : p.ProgramPulseTicks + 1;
    const double us = sim::TicksToMicroseconds(pulse);
    EXPECT_GE(us, part.timing.tPW.minUs);
    EXPECT_LE(us, part.timing.tPW.maxUs);
    // The virtual socket builds the same part for the selection.
    auto fitted = test::SelectedVirtualChip(f.s);
    EXPECT_TRUE(fitted && fitted->Name() == part.name);
  }
}

// Every EPROM leaf of the device menu points at a record of the family's
// table, and the reverse, so each selection has its sizes and its virtual
// part.
TEST(EpromSelection, MenuLeavesMatchTheRecords) {
  const Catalogue& menu = Catalogue::Get();
  size_t leaves = 0;
  for (int i = 0; i < static_cast<int>(menu.Entries().size()); ++i) {
    const MenuEntry& e = menu.At(i);
    const Handler h = e.handler;
    if (!e.IsLeaf() || (h != Handler::M27C && h != Handler::M27 && h != Handler::M27E && h != Handler::MX26C &&
                        h != Handler::SST37VF))
      continue;
    ++leaves;
    EXPECT_TRUE(EpromRecord(e.record)) << e.caption;
  }
  EXPECT_EQ(leaves, EpromChips().size());
}

// Leaves that shared a Tag are different chips: each selects its own record
// and its own virtual part, and only the ST part answers ST's signature.
TEST(EpromSelection, LeavesSharingATagAreTheirOwnChips) {
  struct Case {
    const char* caption;
    const char* virtualChip;
    uint16_t maker;  // 0: no signature
  };
  const Case cases[] = {
      {"27C4096, 27C240", "27C4096", 0},
      {"27C4002", "M27C4002", 0x20},
      {"W27x040  (Vpe 14V)", "W27E040", 0},
      {"MX26C4000 (Vep 12.5V)", "MX26C4000", 0},
      {"SST27SF040  (Vpe 12V)", "SST27SF040", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EpromFixture f;
    EXPECT_TRUE(ChooseLeaf(f.s, Catalogue::Get().Find(c.caption).index));
    if (!f.s.record) {
      ADD_FAILURE() << "no record";
      continue;
    }
    EXPECT_EQ(f.s.record->virtualChip, c.virtualChip);
    auto chip = test::SelectedVirtualChip(f.s);
    if (!chip) {
      ADD_FAILURE() << "no virtual chip";
      continue;
    }
    EXPECT_EQ(chip->Name(), c.virtualChip);
    EXPECT_EQ(chip->Facts().maker, c.maker);
  }
}

// The M87C256 is a 28-pin part in the ZIF socket: its selection names no
// 16-bit adapter (a Tag above 400 did), and a 16-bit part's label stays
// hidden with it.
TEST(EpromSelection, M87C256NamesNoAdapter) {
  EpromFixture f;
  f.s.controls.lbAdapter = "?";
  f.Choose(0, 501, false);
  EXPECT_EQ(Code(f.s.profile.DeviceType), 33);
  EXPECT_EQ(f.s.controls.lbAdapter, "?");
  EXPECT_FALSE(f.s.panel.pAdapterVisible);
}

TEST(EpromSelection, TagZeroKeepsThePreviousChip) {
  EpromFixture f;
  f.Choose(0, 204, false);
  M27_Click(f.s, MenuItem{"-", 0});  // a leaf of Tag 0 and no chip
  EXPECT_EQ(Code(f.s.profile.DeviceType), 0);
  EXPECT_EQ(f.s.buf.DeviceSize, 0x8000u);
  EXPECT_EQ(f.s.profile.ProgramPulseTicks, 119);
  EXPECT_EQ(f.s.controls.edDevice, "27C256");
}

// Program then read back, one part per programming routine, with a cell that
// needs three pulses' worth of programming; an earlier verify has left
// VerifyAfterProgram set (the two-pass routine must still report success).
TEST(EpromProgram, RoundTripPerRoutine) {
  struct Case {
    int32_t type, tag;
    const char* readMessage;
  };
  const Case cases[] = {
      {0, 215, "Odczytano OK"},    // ProgramPulsePair, 50 ms pulses
      {13, 101, "Odczytano OK"},   // ProgramPulsePair (2716)
      {0, 202, "Odczytano OK"},    // ProgramVerifyAtVpp, 100 us pulses
      {0, 204, "Odczytano OK"},    // ProgramVerifyAtVcc
      {13, 102, "Odczytano OK"},   // ProgramTwoPass (2732), 50 ms pulses
      {0, 205, "Odczytano OK"},    // ProgramTwoPass (27C512)
      {13, 105, "Odczytano OK"},   // ProgramVerifyAtVcc, 1 ms pulses
      {0, 501, "Odczyt OK   "},    // M87C256
  };
  for (const Case& c : cases) {
    EpromFixture f;
    f.Choose(c.type, c.tag);
    SCOPED_TRACE(f.chip->Name());
    const uint32_t size = std::min<uint32_t>(f.s.buf.DeviceSize, 0x10000);
    f.LoadImage(size);
    f.chip->SetPulsesNeeded(3, 3);
    f.s.VerifyAfterProgram = true;
    f.Run(Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    EXPECT_EQ(f.ui.Last().kind, kSuccess);
    EXPECT_EQ(f.s.buf.DataLength, size) << "a run leaves the loaded length as it was";
    EXPECT_EQ(f.FirstChipDifference(size, &EpromFixture::Pattern), -1);
    EXPECT_EQ(f.ui.peaks[static_cast<int>(Peak::Loop)], "3") << "the three-pulse cell";
    f.ExpectEndedClean();

    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 0;
    const int floating = f.board->FloatingLoads();
    f.Run(Command::Read);
    EXPECT_EQ(f.ui.Last().text, c.readMessage);
    EXPECT_EQ(f.ui.Last().kind, kPlain);
    EXPECT_EQ(f.s.buf.DataLength, f.s.buf.DeviceSize);
    EXPECT_EQ(f.FirstBufferDifference(size, &EpromFixture::Pattern), -1);
    EXPECT_EQ(f.board->FloatingLoads(), floating) << "the chip drove every read";
    EXPECT_EQ(f.ui.title, std::string(kTitlePrefix) + f.s.controls.edDevice + " Bufor");
    f.ExpectEndedClean();
  }
}

// The two-pass repair of a byte whose cell needs a second pulse: the
// read-back after the repair pulse must come from the byte's own address,
// odd byte or even (an odd one left on the data register while leaving bus
// mode clocks the address register once).
TEST(EpromProgram, TwoPassRepairReadsBackTheRepairedByte) {
  for (uint8_t value : {uint8_t{0x4F}, uint8_t{0x4E}}) {
    SCOPED_TRACE(Format("value 0x%02X", value));
    EpromFixture f;
    f.Choose(0, 205);  // 27C512
    f.chip->RecordPulses(true);
    f.chip->SetPulsesNeeded(0, 2);
    f.s.buf.Fill(0xFF);
    f.s.buf.Set(0, value);
    f.s.buf.DataLength = 1;
    f.Run(Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    EXPECT_EQ(f.chip->At(0), value);
    EXPECT_EQ(f.PulseWidthsAt(0).size(), 2u) << "one pulse and one repair";
    EXPECT_EQ(f.ui.peaks[static_cast<int>(Peak::Loop)], "2");
    f.ExpectEndedClean();
  }
}

// The models follow the parts' pins, so another part's sequence fails on them.
TEST(EpromModels, RejectAnotherPartsSequence) {
  struct Case {
    int32_t tag;
    RoutineFn program;
    const char* why;
  };
  const Case cases[] = {
      {205, &ProgramVerifyAtVpp, "27C512: Vpp shares /OE, no verify at Vpp"},
      {215, &ProgramVerifyAtVpp, "27C16: the program pulse is active high"},
      {202, &ProgramVerifyAtVcc, "27C64: reading with /PGM low"},
  };
  for (const Case& c : cases) {
    EpromFixture f;
    f.Choose(0, c.tag);
    SCOPED_TRACE(c.why);
    f.LoadImage(0x40);
    c.program(f.s);
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_FALSE(f.ui.Saw("Zaprogramowano OK  "));
    EXPECT_TRUE(f.board->PoweredDown());
    f.TakeViolations();  // pulses and set-ups of the wrong part's sequence
  }
  // The M87C256 latch holds its address while ASVPP is low: a plain EPROM
  // read (C0 set) sees one address only.
  EpromFixture f;
  f.Choose(0, 501);
  for (uint32_t a = 0; a < 0x8000; ++a) f.chip->Set(a, static_cast<uint8_t>(a));
  EpromRead(f.s);
  EXPECT_EQ(f.s.buf.Get(0x12), f.s.buf.Get(0x34));
  M87C256Read(f.s);
  EXPECT_EQ(f.s.buf.Get(0x12), 0x12);
  f.ExpectEndedClean();
}

TEST(EpromProgram, SkipsFFWithoutAPulse) {
  EpromFixture f;
  f.Choose(0, 204);
  f.s.buf.Fill(0xFF);
  f.s.buf.DataLength = 0x8000;
  f.s.profile.Skip0xFF = true;
  f.Run(Command::Program);
  EXPECT_EQ(f.chip->PulseCount(), 0u);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  EXPECT_EQ(f.ui.Last().kind, kSuccess);
  f.ExpectEndedClean();
}

// Retries repeat the sheet's pulse (Quick-Pulse: up to 25 pulses of
// 100 us) and give the recovery wait 10 ticks more each; the next byte starts
// again from tWC.
TEST(EpromProgram, RetriesRepeatThePulseAndGrowTheRecovery) {
  EpromFixture f;
  f.Choose(0, 202);  // 27C64, ProgramVerifyAtVpp
  f.chip->RecordPulses(true);
  f.chip->SetCellNeedTicks(5, 4 * 120 + 1);  // a fifth pulse of 120 ticks is needed
  f.s.buf.Fill(0x00);
  f.s.buf.DataLength = 7;
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  // Each width is tWP plus the one tick of the register write that ends it.
  EXPECT_EQ(f.PulseWidthsAt(5), (std::vector<int64_t>{120, 120, 120, 120, 120}));
  EXPECT_EQ(f.PulseWidthsAt(6), (std::vector<int64_t>{120}));
  // From each attempt's pulse to the next one: the same steps with the
  // recovery wait (tWC) inside, 10 ticks longer each time.
  std::vector<int64_t> starts;
  for (const auto& p : f.chip->Pulses())
    if (p.address == 5 || p.address == 6) starts.push_back(p.start);
  ASSERT_EQ(starts.size(), 6u);
  for (size_t i = 2; i < starts.size(); ++i) {
    EXPECT_EQ((starts[i] - starts[i - 1]) - (starts[i - 1] - starts[i - 2]), 10) << i;
  }
  EXPECT_EQ(f.ui.peaks[static_cast<int>(Peak::Loop)], "5");
  EXPECT_EQ(f.ui.peaks[static_cast<int>(Peak::Twp)], "119");
  EXPECT_EQ(f.ui.peaks[static_cast<int>(Peak::Twc)], "60");
  f.ExpectEndedClean();
}

TEST(EpromProgram, Nmos2716PulseIsTwiceTwpAndFiftyMilliseconds) {
  EpromFixture f;
  f.Choose(13, 101);
  f.chip->RecordPulses(true);
  f.s.buf.Fill(0x00);
  f.s.buf.DataLength = 5;
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  ASSERT_EQ(f.chip->Pulses().size(), 5u);
  for (const auto& p : f.chip->Pulses()) {
    EXPECT_EQ(p.width, 2 * f.s.profile.ProgramPulseTicks + 1);
    EXPECT_NEAR(sim::TicksToMicroseconds(p.width), 50000, 100);
  }
  f.ExpectEndedClean();
}

// A track-bar move made while a skipped 0xFF byte is pumped applies to the
// next byte programmed.
TEST(EpromProgram, TrackBarMoveAppliesFromTheNextByte) {
  struct Case {
    int32_t tag;
    int32_t moved;   // a tWP still inside the part's window
    int64_t factor;  // the 2716 type pulses 2 x tWP
  };
  for (const Case& c : {Case{215, 29900, 2}, Case{202, 122, 1}, Case{204, 122, 1}}) {
    EpromFixture f;
    f.Choose(0, c.tag);
    SCOPED_TRACE(f.chip->Name());
    f.chip->RecordPulses(true);
    f.s.profile.Skip0xFF = true;
    f.s.buf.Fill(0x00);
    f.s.buf.Set(1, 0xFF);
    f.s.buf.DataLength = 3;
    const int32_t before = f.s.profile.ProgramPulseTicks;
    f.ui.onPump = [&f, &c] {
      if (f.ui.gauge == 1) f.s.profile.ProgramPulseTicks = c.moved;
    };
    f.Run(Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    EXPECT_EQ(f.PulseWidthsAt(0), (std::vector<int64_t>{c.factor * before + 1}));
    EXPECT_EQ(f.PulseWidthsAt(2), (std::vector<int64_t>{c.factor * c.moved + 1}));
    f.ExpectEndedClean();
  }
}

// The control-register writes of a one-byte run, each with the ticks waited
// since the write before it (of either register), from the first write after
// the power-up settle: the level changes and waits of the data sheets'
// programming cycles as the routines are to drive them.
TEST(EpromProgram, ControlSequenceOfOneByte) {
  struct Case {
    int32_t tag;
    int pulses;  // the cell's need in typical pulse times
    const char* want;
  };
  const Case cases[] = {
      // ProgramVerifyAtVcc: Vpp, address lines high, Vpp again; the attempt:
      // Vpp 100, address, bus 10, pulse 140, tWC, Vpp off 100, serial 5,
      // /CE 10, read, /CE off; the closing Vpp off.
      {204, 1,
       "C04@0 C04@1000 C04@0 C04@1000 C04@100 C06@0 C0E@10 C06@119 C07@0 C05@100 C0D@5 C05@0 C05@0"},
      // ProgramTwoPass: the program pass, Vpp off 2000, power-up, the read of
      // the verify pass and one repair pulse of tWP, 10 ticks after the data
      // (tDS); after it Vpp off, 0 on the data register (1000 after Vpp off:
      // the data write between takes the wait), serial mode, the read.
      {205, 2,
       "C04@0 C04@1000 C04@0 C06@0 C0E@10 C06@119 C07@20 C07@2000 C05@0 C01@0 C05@1000 C05@90000 "
       "C05@1000 C05@0 C05@0 C0D@0 C05@0 C05@5 C05@5 C04@5 C06@500 C0E@10 C06@119 C07@50 C05@0 "
       "C0D@0 C05@0"},
  };
  for (const Case& c : cases) {
    EpromFixture f;
    f.Choose(0, c.tag);
    SCOPED_TRACE(f.chip->Name());
    f.chip->SetPulsesNeeded(0, c.pulses);
    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 1;
    f.board->EnableTrace(true);
    f.Run(Command::Program);
    EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
    std::string got;
    int64_t previous = 0;
    bool started = false;
    size_t wanted = std::count(c.want, c.want + std::strlen(c.want), '@');
    size_t n = 0;
    for (const auto& e : f.board->Trace()) {
      if (e.read) continue;
      const int64_t wait = e.time - previous - 1;
      previous = e.time;
      if (e.reg != hw::Reg::Control) continue;
      if (!started) {
        started = wait == 90000;
        continue;
      }
      if (n++ == wanted) break;
      got += Format("%sC%02X@%lld", got.empty() ? "" : " ", e.value, static_cast<long long>(wait));
    }
    EXPECT_EQ(got, c.want);
    f.ExpectEndedClean();
  }
}

// A cell that never programs is reported after the routine's attempt limit.
TEST(EpromProgram, AttemptLimits) {
  struct Case {
    int32_t type, tag;
    size_t pulses;
  };
  const Case cases[] = {
      {0, 215, 25},      // ProgramPulsePair
      {0, 202, 26},      // ProgramVerifyAtVpp
      {0, 204, 26},      // ProgramVerifyAtVcc
      {0, 501, 26},      // M87C256
      {0, 205, 1 + 27},  // ProgramTwoPass: the first pass, then 27 repair pulses
  };
  for (const Case& c : cases) {
    EpromFixture f;
    f.Choose(c.type, c.tag);
    SCOPED_TRACE(f.chip->Name());
    f.chip->RecordPulses(true);
    f.chip->SetNeverPrograms(0x10);
    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 0x1F;
    f.Run(Command::Program);
    EXPECT_EQ(f.ui.Last().text, " Błąd w 0x000010  układ = 0xFF  bufor = 0x00  ");
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_FALSE(f.ui.Saw("Zaprogramowano OK  "));
    EXPECT_EQ(f.s.OperationFailed, 1);
    EXPECT_EQ(f.PulseWidthsAt(0x10).size(), c.pulses);
    f.ExpectEndedClean();
  }
}

TEST(EpromProgram, EmptySocketFailsAtTheFirstByte) {
  EpromFixture f;
  f.Choose(0, 204, false);
  f.s.buf.Fill(0x00);
  f.s.buf.DataLength = 0x10;
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, " Błąd w 0x000000  układ = 0xFF  bufor = 0x00  ");
  EXPECT_EQ(f.ui.Last().kind, kError);
  f.ExpectEndedClean();
}

TEST(EpromProgram, CancelStopsTheRun) {
  for (int32_t tag : {202, 204, 205, 501}) {
    EpromFixture f;
    f.Choose(0, tag);
    SCOPED_TRACE(f.chip->Name());
    f.s.buf.Fill(0x00);
    f.s.buf.DataLength = 0x1000;
    f.ui.cancelAtPump = 100;
    f.Run(Command::Program);
    EXPECT_TRUE(f.ui.Saw("Anulowano wykonanie "));
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_FALSE(f.ui.Saw("Zaprogramowano OK  "));
    EXPECT_EQ(f.s.OperationFailed, 1);
    EXPECT_EQ(f.chip->At(0x10), 0x00);
    EXPECT_EQ(f.chip->At(0x800), 0xFF) << "nothing programmed after the cancel";
    EXPECT_EQ(f.s.buf.DataLength, 0x1000u);
    f.ExpectEndedClean();
  }
}

TEST(EpromVerify, ReportsTheFirstDifference) {
  for (RoutineFn verify : {&EpromVerify, &GenericVerify}) {
    for (bool stuck : {false, true}) {
      SCOPED_TRACE(std::string(verify == &EpromVerify ? "EPROM verify" : "generic verify") + (stuck ? ", stuck bit" : ""));
      EpromFixture f;
      f.Choose(0, 204);
      f.LoadImage(0x8000);
      f.s.buf.Set(0x1234, 0x5B);
      for (uint32_t a = 0; a < 0x8000; ++a) f.chip->Set(a, f.s.buf.Get(a));
      if (stuck) f.chip->SetStuckBit(0x1234, 0, false);
      f.s.VerifyAfterProgram = false;
      verify(f.s);
      if (stuck) {
        EXPECT_EQ(f.ui.Last().text, " Błąd w 0x001234  układ = 0x5A  bufor = 0x5B  ");
        EXPECT_EQ(f.ui.Last().kind, kError);
        EXPECT_EQ(f.s.OperationFailed, 1);
      } else {
        EXPECT_EQ(f.ui.Last().text, "Weryfikacja OK  ");
        EXPECT_EQ(f.ui.Last().kind, kSuccess);
      }
      EXPECT_EQ(f.s.buf.DataLength, 0x8000u) << "the loaded length stays as it was";
      f.ExpectEndedClean();
    }
  }
}

// A read with an offset takes the chip from the offset to its end, never
// wrapping round to its start nor storing past it.
TEST(EpromRead, OffsetReadsToTheChipsEnd) {
  struct Case {
    int32_t tag;
    RoutineFn read;
    uint32_t firstIndex;  // where chip address 0x100 lands
  };
  const Case cases[] = {{204, &EpromRead, 0x100}, {204, &GenericRead, 0}, {501, &M87C256Read, 0}};
  for (const Case& c : cases) {
    EpromFixture f;
    f.Choose(0, c.tag);
    SCOPED_TRACE(f.chip->Name() + Format(", first index 0x%X", c.firstIndex));
    for (uint32_t a = 0; a < 0x8000; ++a) f.chip->Set(a, static_cast<uint8_t>(a * 7 + 3));
    f.s.buf.DataLength = 0;
    f.s.buf.BufferOffset = 0x100;
    c.read(f.s);
    EXPECT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.Last().kind, kPlain);
    const uint32_t n = 0x8000 - 0x100;
    EXPECT_EQ(f.FirstBufferDifference(0x10000, [&c, n](uint32_t i) {
      const bool inside = i >= c.firstIndex && i < c.firstIndex + n;
      return inside ? static_cast<uint8_t>((i - c.firstIndex + 0x100) * 7 + 3) : uint8_t{0xFF};
    }), -1);
    EXPECT_EQ(f.s.buf.DeviceSize, 0x8000u);
    f.ExpectEndedClean();
  }
}

// Programming with an offset stops at the chip's end instead of wrapping
// round onto its first addresses.
TEST(EpromProgram, OffsetProgramsUpToTheChipsEnd) {
  EpromFixture f;
  f.Choose(0, 204);
  f.LoadImage(0x8000);
  f.s.buf.BufferOffset = 0x7F00;
  f.Run(Command::Program);
  EXPECT_EQ(f.ui.Last().text, "Zaprogramowano OK  ");
  EXPECT_EQ(f.FirstChipDifference(0x8000, [](uint32_t a) {
    return a < 0x7F00 ? uint8_t{0xFF} : EpromFixture::Pattern(a - 0x7F00);
  }), -1);
  EXPECT_EQ(f.s.buf.DataLength, 0x8000u);
  EXPECT_EQ(f.s.buf.DeviceSize, 0x8000u);
  f.ExpectEndedClean();
}

TEST(EpromRead, OffsetPastTheChipIsRefusedAndKeepsTheBuffer) {
  int routine = 0;
  for (RoutineFn fn : {&EpromRead, &GenericRead, &EpromProgram, &EpromVerify}) {
    SCOPED_TRACE(Format("routine %d", routine++));
    EpromFixture f;
    f.Choose(0, 204);
    f.LoadImage(0x100);
    f.s.buf.BufferOffset = 0x9000;
    fn(f.s);
    EXPECT_EQ(f.ui.Last().text, "Ofset 0x9000 poza układem (rozmiar 0x8000), operacja przerwana");
    EXPECT_EQ(f.ui.Last().kind, kError);
    EXPECT_EQ(f.s.buf.Get(1), EpromFixture::Pattern(1));
    EXPECT_EQ(f.chip->PulseCount(), 0u);
    f.ExpectEndedClean();
  }
}

TEST(EpromBlankCheck, StopsAtTheFirstProgrammedByte) {
  for (bool programmed : {false, true}) {
    SCOPED_TRACE(programmed ? "programmed" : "blank");
    EpromFixture f;
    f.Choose(0, 204);
    if (programmed) f.chip->Set(0x1A, 0x00);
    f.Run(Command::Blank);
    EXPECT_EQ(f.ui.Last().text, programmed ? "Układ zapisany ($00001A)     " : "układ pusty    ");
    EXPECT_EQ(f.ui.Last().kind, programmed ? kError : kSuccess);
    if (programmed) {
      EXPECT_EQ(f.ui.gauge, 0x19);
    }
    f.ExpectEndedClean();
  }
}

// Every chip address, whatever the buffer's length, and a success message
// even after an earlier verify.
TEST(EpromBlankCheck, M87C256CoversTheWholeChip) {
  for (bool programmed : {false, true}) {
    SCOPED_TRACE(programmed ? "programmed" : "blank");
    EpromFixture f;
    f.Choose(0, 501);
    if (programmed) f.chip->Set(0x7FF0, 0x00);
    f.s.buf.DataLength = 0x10;
    f.s.VerifyAfterProgram = true;
    f.Run(Command::Blank);
    EXPECT_EQ(f.ui.Last().text, programmed ? " Błąd w 0x007FF0  układ = 0x00  bufor = 0xFF  " : "Układ pusty ");
    EXPECT_EQ(f.ui.Last().kind, programmed ? kError : kSuccess);
    EXPECT_EQ(f.s.buf.DataLength, 0x10u);
    f.ExpectEndedClean();
  }
}


// Reads, verifies and blank checks only look: no part may see its program
// condition (Vpp, the board driving the bus, the program pin active), however
// short, and repeating them leaves the chip as it was.
TEST(EpromModels, ChecksNeverPulseTheChip) {
  struct Case {
    int32_t type, tag;
  };
  const Case cases[] = {{13, 101}, {0, 202}, {0, 204}, {0, 205}, {0, 501}};
  for (const Case& c : cases) {
    EpromFixture f;
    f.Choose(c.type, c.tag);
    SCOPED_TRACE(f.chip->Name());
    const uint32_t size = f.s.buf.DeviceSize;
    for (uint32_t a = 0; a < size; ++a) f.chip->Set(a, a < 0x40 ? EpromFixture::Pattern(a) : 0xFF);
    for (int round = 0; round < 12; ++round) {
      f.s.buf.Fill(0xFF);
      f.LoadImage(0x40);
      f.s.VerifyAfterProgram = false;
      f.Run(Command::Verify);
      EXPECT_EQ(f.ui.Last().text, "Weryfikacja OK  ") << "round " << round;
      f.Run(Command::Read);
      f.Run(Command::Blank);
    }
    EXPECT_EQ(f.chip->PulseCount(), 0u);
    EXPECT_EQ(f.FirstChipDifference(size, [](uint32_t a) { return a < 0x40 ? EpromFixture::Pattern(a) : uint8_t{0xFF}; }), -1);
    f.ExpectEndedClean();
  }
}

}  // namespace
}  // namespace tilvar
