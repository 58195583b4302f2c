// PIC microcontrollers (DeviceType 16, 17, 18) on the virtual board against
// models built from the parts' programming data sheets: round trips per algorithm, blank sums,
// device IDs, the configuration editor, the calibration of the 12F6xx, OTP
// pulse counts, faults and Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "chips/pic/pic.h"
#include "chips/pic/pic18.h"
#include "chips/pic/pic_state.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/family.h"
#include "core/panel_hooks.h"
#include "chips/pic/pic_session_words.h"
#include "core/report.h"
#include "hw/bus.h"
#include "sim/models/pic.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace tilvar {
namespace {

using Tweak = std::function<void(sim::PicModel::Config&)>;

struct PicFixture : test::BoardFixture {
  sim::PicModel* chip = nullptr;

  PicFixture(int32_t tag, const std::string& caption, const Tweak& tweak = {}, bool fitted = true) {
    hw::PowerDown(s.hw);
    const MenuItem item = test::ItemOf(caption);
    EXPECT_EQ(item.tag, tag) << caption;
    M12C_Click(s, item);
    if (fitted) {
      auto config = sim::PicPartConfig(item.record ? item.record->virtualChip : "");
      EXPECT_TRUE(config.has_value()) << caption;
      if (!config) return;
      if (tweak) tweak(*config);
      auto m = std::make_unique<sim::PicModel>(*config);
      chip = m.get();
      Fit(std::move(m));
    }
    board->ClearLogs();
    ui.messages.clear();
  }
  uint16_t Mask() const { return PicOf(s).PicWordMask; }
  // A pattern in every program word, IDs 1..4, data bytes and a configuration
  // word with every protection off.
  void LoadImage(uint16_t config) {
    const uint32_t words = PicOf(s).PicProgramSize;
    for (uint32_t w = 0; w < words; ++w) s.buf.SetWord(w, static_cast<uint16_t>((w * 0x2F5 + 0x11) & Mask()));
    for (uint32_t k = 0; k < 4; ++k) s.buf.SetWord(PicOf(s).PicIdAddress + k, static_cast<uint16_t>(0x3FF1 + k));
    for (uint32_t j = 0; j < PicOf(s).PicDataEepromSize; ++j) s.buf.SetWord(0x2100 + j, static_cast<uint16_t>(j ^ 0x5A));
    s.buf.SetWord(PicOf(s).PicConfigAddress, config);
    s.buf.DataLength = words;
    s.buf.EepromDataLength = PicOf(s).PicDataEepromSize;  // as a file holding the data EEPROM loads
  }
  void ExpectIdle() {
    EXPECT_TRUE(board->PoweredDown());
    EXPECT_TRUE(board->Violations().empty()) << board->Violations().front();
  }
  void ExpectLast(const std::string& text, int kind) {
    EXPECT_EQ(ui.Last().text, text);
    EXPECT_EQ(ui.Last().kind, kind);
  }
};

TEST(Pic, ProgramVerifyReadRoundTripPerAlgorithm) {
  struct Case {
    int32_t tag;
    const char* caption;
    uint16_t config;
  };
  const Case cases[] = {
      {303, "PIC 16F84A  (P 5mS)", 0x3FF9},  // single words, 1/7 erase
      {402, "PIC 16F628", 0x3FF8},           // single words, 1/7 then bulk erases
      {412, "PIC 16F819", 0x3F7B},           // rows of 4, chip erase
      {513, "PIC 16F877A", 0x2F4A},          // rows of 8, chip erase
      {503, "PIC 16F877", 0x3F39},           // single words, 256 data bytes
      {601, "PIC12F675", 0x01F4},            // calibration kept
      {404, "PIC 16F628A", 0x3F19},          // single words, bulk erase
      {203, "PIC16C622/A", 0x3F3A},          // 14-bit OTP pulses
      {101, "12C508/A  (OTP)", 0x0FEA},      // 12-bit OTP, calibration skipped
      {103, "12C508JW", 0x0FEA},             // 12-bit windowed: calibration written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    PicFixture f(c.tag, c.caption);
    ASSERT_NE(f.chip, nullptr);
    // The chip holds an older program: the run's erase must clear it.
    if (f.chip->config().core == sim::PicModel::Core::Flash14) {
      for (uint32_t w = 0; w < PicOf(f.s).PicProgramSize - 1; ++w) f.chip->SetWord(w, 0x1555);
    }
    f.s.profile.Skip0xFF = false;  // every word, the calibration word's position included
    f.LoadImage(c.config);
    const uint32_t last = PicOf(f.s).PicProgramSize - 1;
    f.s.buf.SetWord(last, static_cast<uint16_t>(0x0C55 & f.Mask()));
    const uint16_t factory = f.chip->Word(last);
    const uint16_t factoryConfig = f.chip->Word(f.chip->ConfigAddress());

    RunCommand(f.s, Command::Program);
    f.ExpectLast("Zaprogramowano OK  ", kSuccess);
    uint32_t wrong = 0;
    for (uint32_t w = 0; w < last; ++w) wrong += f.chip->Word(w) != f.s.buf.Word(w);
    EXPECT_EQ(wrong, 0u);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(f.chip->Word(PicOf(f.s).PicIdAddress + k), f.s.buf.Word(PicOf(f.s).PicIdAddress + k) & f.Mask());
    for (uint32_t j = 0; j < PicOf(f.s).PicDataEepromSize; ++j) EXPECT_EQ(f.chip->Eeprom(j), j ^ 0x5A) << j;
    const uint16_t config = f.chip->Word(f.chip->ConfigAddress());
    EXPECT_EQ(config & PicOf(f.s).PicConfigMask, c.config & PicOf(f.s).PicConfigMask);
    if (c.tag == 601 || c.tag == 101) {
      EXPECT_EQ(f.chip->Word(last), factory) << "the factory calibration stays";
    } else {
      EXPECT_EQ(f.chip->Word(last), f.s.buf.Word(last));
    }
    if (c.tag == 601) {
      EXPECT_EQ(config & 0x3000, factoryConfig & 0x3000) << "the bandgap bits stay";
    }
    f.ExpectIdle();

    RunCommand(f.s, Command::Verify);
    f.ExpectLast("Weryfikacja OK    ", kSuccess);
    f.ExpectIdle();

    f.s.buf.Fill(0x00);
    RunCommand(f.s, Command::Read);
    f.ExpectLast("Odczytano OK ", kSuccess);
    wrong = 0;
    for (uint32_t w = 0; w <= last; ++w) wrong += f.s.buf.Word(w) != f.chip->Word(w);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(f.s.buf.Word(PicOf(f.s).PicConfigAddress), config & PicOf(f.s).PicConfigMask);
    for (uint32_t j = 0; j < PicOf(f.s).PicDataEepromSize; ++j) EXPECT_EQ(f.s.buf.Word(0x2100 + j), j ^ 0x5A);
    EXPECT_EQ(PicOf(f.s).PicIdValue, 0x1234);
    EXPECT_EQ(f.s.buf.DataLength, PicOf(f.s).PicProgramSize);
    f.ExpectIdle();
  }
}

TEST(Pic, BlankCheckSums) {
  struct Case {
    int32_t tag;
    const char* caption;
    uint32_t writtenWord;  // -1: blank
    const char* sum;
    const char* text;
    int kind;
  };
  const Case cases[] = {
      {302, "PIC 16F84", 0xFFFFFFFF, " 0x3BFF", "Układ czysty", kSuccess},
      {302, "PIC 16F84", 0x3FF, " 0x3BFE", "Układ zapisany   ", kError},
      {101, "12C508/A  (OTP)", 0xFFFFFFFF, " 0xEE20", "Układ czysty", kSuccess},
      {102, "12C509/A  (OTP)", 0x200, " 0xEC1F", "Układ zapisany   ", kError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + c.sum);
    PicFixture f(c.tag, c.caption);
    if (c.writtenWord != 0xFFFFFFFF) f.chip->SetWord(c.writtenWord, static_cast<uint16_t>(f.chip->Blank() - 1));
    RunCommand(f.s, Command::Blank);
    f.ExpectLast(c.text, c.kind);
    EXPECT_EQ(PicOf(f.s).edPICbk, c.sum);
    f.ExpectIdle();
  }
}

TEST(Pic, DeviceIdShowsTheNameAndRevision) {
  struct Case {
    int32_t tag;
    const char* caption;
    uint16_t id;  // 0: the part's own
    const char* hex;
    const char* name;
    const char* bits;
    const char* rev;
  };
  const Case cases[] = {
      {512, "PIC 16F873A", 0x0E48, " 0x0E48", " PIC 16F873A", " 00 1110 010", " 0 1000"},
      {501, "PIC16F871", 0, " 0x0D20", " PIC 16F871", " 00 1101 001", " 0 0000"},
      {601, "PIC12F629", 0, " 0x0F80", " PIC 12F629", " 00 1111 100", " 0 0000"},
      {302, "PIC 16F84", 0, " 0x3FFF", " [ ???? ]", " 11 1111 111", " 1 1111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    PicFixture f(c.tag, c.caption, [&c](sim::PicModel::Config& m) {
      if (c.id) m.deviceId = c.id;
    });
    RunCommand(f.s, Command::GetId);
    EXPECT_TRUE(f.ui.extraIdPanel.visible);
    EXPECT_EQ(f.ui.extraIdPanel.Text("edPICdeviceIDhex"), c.hex);
    EXPECT_EQ(f.ui.extraIdPanel.Text("edPICname"), c.name);
    EXPECT_EQ(f.ui.extraIdPanel.Text("edPICdeviceID"), c.bits);
    EXPECT_EQ(f.ui.extraIdPanel.Text("edPICdeviceRev"), c.rev);
    f.ExpectIdle();
  }
}

TEST(Pic, IdFieldAcceptsAtMostFourHexDigits) {
  struct Case {
    const char* text;
    bool written;
  };
  for (const Case& c : {Case{"1234", true}, Case{" 1234 ", true}, Case{"12345", false}, Case{"12G4", false},
                        Case{"", false}}) {
    SCOPED_TRACE(c.text);
    PicFixture f(302, "PIC 16F84", {}, false);
    for (uint32_t k = 0; k < 4; ++k) f.s.buf.SetWord(0x2000 + k, 0x3FFF);
    edPIC_IDChange(f.s, c.text);
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(f.s.buf.Word(0x2000 + k), c.written ? 0x3FF1 + k : 0x3FFF) << k;
  }
  PicFixture f(302, "PIC 16F84", {}, false);
  edPIC_IDChange(f.s, "abc");
  edPIC_IDExit(f.s);
  EXPECT_EQ(PicOf(f.s).edPIC_ID, "abc");
  winstat(f.s);
  EXPECT_EQ(PicOf(f.s).edPIC_ID, "0ABC");
}

TEST(Pic, EditorBoxesAndListsBuildTheConfigurationWord) {
  PicFixture f(302, "PIC 16F84", {}, false);
  f.s.buf.SetWord(0x2007, 0x3FFF);
  winstat(f.s);
  cbWDTEClick(f.s, 2, true);  // Power-up Timer: active-low bit 3
  EXPECT_EQ(f.s.buf.Word(0x2007) & 0x8, 0);
  cbWDTEClick(f.s, 2, false);
  EXPECT_EQ(f.s.buf.Word(0x2007) & 0x8, 0x8);
  cbPICChange(f.s, 0, 1);  // XT
  cbPICChange(f.s, 1, 0);  // protection on
  cbWDTEClick(f.s, 1, false);
  EXPECT_EQ(f.s.buf.Word(0x2007), 0x0009);
  EXPECT_EQ(PicOf(f.s).edPIC_cfg, " 0x0009");
  // The refresh reads it back into the controls.
  f.s.buf.SetWord(0x2007, 0x3FF6);
  winstat(f.s);
  EXPECT_EQ(PicOf(f.s).lists[0].index, 2);                      // HS
  EXPECT_EQ(PicOf(f.s).lists[1].names[PicOf(f.s).lists[1].index], " Wyłączona");
  EXPECT_TRUE(PicOf(f.s).boxChecked[0]);                       // WatchDog
  EXPECT_TRUE(PicOf(f.s).boxChecked[1]) << "bit 3 clear: Power-up Timer on";
  EXPECT_EQ(PicOf(f.s).lists[0].names, (std::vector<std::string>{" LP", " XT", " HS", " RC"}));
}

TEST(Pic, SkipBlankWordsCountsUpToTheLastUsedWord) {
  PicFixture f(302, "PIC 16F84");
  for (uint32_t w = 0; w < 1024; ++w) f.s.buf.SetWord(w, 0x3FFF);
  f.s.buf.SetWord(0x123, 0x0123);
  f.s.buf.SetWord(0x2007, 0x3FFF);
  f.s.buf.DataLength = 1024;
  ASSERT_TRUE(f.s.profile.Skip0xFF);
  EXPECT_EQ(CountPicUsedWords(f.s), 0x124u);
  RunCommand(f.s, Command::Program);
  f.ExpectLast("Zaprogramowano OK  ", kSuccess);
  EXPECT_EQ(PicOf(f.s).PicUsedWords, 0x124u);
  EXPECT_EQ(f.chip->Word(0x123), 0x0123);
  f.ExpectIdle();
}

TEST(Pic, FaultsEndWithTheirMessage) {
  enum class Fault { DeadConfig, NoChip, NeverPrograms, NeverEnds };
  struct Case {
    int32_t tag;
    const char* caption;
    Fault fault;
    const char* text;
    bool violations;
  };
  const Case cases[] = {
      {303, "PIC 16F84A  (P 5mS)", Fault::DeadConfig, "Error blowing fuses", false},
      {203, "PIC16C622/A", Fault::DeadConfig, "Error blowing fuses", false},
      {303, "PIC 16F84A  (P 5mS)", Fault::NoChip, "Błąd zapisu pola programu ", false},
      {203, "PIC16C622/A", Fault::NeverPrograms, "Błąd zapisu pola programu ", false},
      {303, "PIC 16F84A  (P 5mS)", Fault::NeverEnds, "Błąd zapisu pola programu ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + c.text);
    PicFixture f(c.tag, c.caption, {}, c.fault != Fault::NoChip);
    if (c.fault == Fault::DeadConfig) f.chip->SetDeadWord(0x2007);
    if (c.fault == Fault::NeverPrograms) f.chip->SetPulsesNeeded(0);
    if (c.fault == Fault::NeverEnds) f.chip->SetNeverEnds(true);
    f.LoadImage(0x3F3A);
    RunCommand(f.s, Command::Program);
    f.ExpectLast(c.text, kError);
    EXPECT_EQ(f.s.OperationFailed, 1);
    EXPECT_TRUE(f.board->PoweredDown());
    EXPECT_EQ(f.TakeViolations().empty(), !c.violations);
  }
}

TEST(Pic, OtpOverProgramsByThePulsesItNeeded) {
  struct Case {
    int32_t tag;
    const char* caption;
    int needed;
    int wordPulses;  // pulses a program word receives in all
  };
  // 14-bit: N then 3 x N; 12-bit: N then 11 x N, the first word as the others.
  for (const Case& c : {Case{203, "PIC16C622/A", 2, 8}, Case{101, "12C508/A  (OTP)", 2, 24},
                        Case{101, "12C508/A  (OTP)", 1, 12}}) {
    SCOPED_TRACE(std::string(c.caption) + " N=" + std::to_string(c.needed));
    PicFixture f(c.tag, c.caption);
    f.chip->SetPulsesNeeded(c.needed);
    f.LoadImage(c.tag == 101 ? 0x0FEA : 0x3F3A);
    RunCommand(f.s, Command::Program);
    f.ExpectLast("Zaprogramowano OK  ", kSuccess);
    EXPECT_EQ(f.chip->Pulses(0), c.wordPulses);
    EXPECT_EQ(f.chip->Pulses(5), c.wordPulses);
    EXPECT_EQ(f.chip->Pulses(f.chip->ConfigAddress()), 100);
    f.ExpectIdle();
  }
}

TEST(Pic, OtpProgramAsksFirstAndCancelProgramsNothing) {
  for (auto [tag, caption] : {std::pair{101, "12C508/A  (OTP)"}, std::pair{203, "PIC16C622/A"}}) {
    SCOPED_TRACE(caption);
    PicFixture f(tag, caption);
    f.LoadImage(0x0FEA);
    f.ui.answers = {false};
    RunCommand(f.s, Command::Program);
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0], kPicProgramQuestion);
    EXPECT_EQ(f.chip->Word(0), f.chip->Blank());
    EXPECT_EQ(f.chip->Pulses(0), 0);
    f.ExpectIdle();
  }
}

TEST(Pic, TwelveBitVerifyReadsEveryWord) {
  PicFixture f(103, "12C508JW");
  f.LoadImage(0x0FEA);
  RunCommand(f.s, Command::Program);
  ASSERT_EQ(f.ui.Last().kind, kSuccess);
  f.s.buf.SetWord(5, static_cast<uint16_t>(f.s.buf.Word(5) ^ 1));
  RunCommand(f.s, Command::Verify);
  f.ExpectLast("Błąd w $     5  ", kError);
  f.ExpectIdle();
}

TEST(Pic, Calibration12F675SurvivesEraseAndIsAskedForWhenOdd) {
  {
    PicFixture f(601, "PIC12F675");
    f.chip->SetWord(0x10, 0x0123);
    const uint16_t bg = f.chip->Word(0x2007) & 0x3000;
    RunCommand(f.s, Command::Erase);
    EXPECT_TRUE(f.ui.Saw("Odczyt OSCCAL i BandGap OK    "));
    for (const auto& m : f.ui.messages)
      if (m.text == "Odczyt OSCCAL i BandGap OK    ") {
        EXPECT_EQ(m.kind, kPlain);
      }
    EXPECT_EQ(f.chip->Word(0x10), 0x3FFF);
    EXPECT_EQ(f.chip->Word(0x3FF), 0x3458);
    EXPECT_EQ(f.chip->Word(0x2007) & 0x3000, bg);
    f.ExpectIdle();
  }
  {
    // Cancel while the calibration is being read: nothing is erased.
    PicFixture f(601, "PIC12F675");
    f.chip->SetWord(0x10, 0x0123);
    f.ui.cancelAtPump = 5;
    RunCommand(f.s, Command::Erase);
    f.ExpectLast("Anulowano wykonanie ", kError);
    EXPECT_EQ(f.chip->Word(0x10), 0x0123);
    EXPECT_EQ(f.chip->Erases(), 0);
    f.ExpectIdle();
  }
  {
    // A calibration word that is no RETLW: asked, and Cancel keeps the chip.
    PicFixture f(601, "PIC12F675", [](auto& m) { m.osccal = 0x3FFF; });
    f.ui.answers = {false};
    RunCommand(f.s, Command::Erase);
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.chip->Erases(), 0);
    f.ExpectIdle();
  }
}

TEST(Pic, StandAloneEraseEndsPoweredDownAndBlank) {
  for (auto [tag, caption] : {std::pair{513, "PIC 16F877A"}, std::pair{411, "PIC 16F818"}, std::pair{302, "PIC 16F84"},
                              std::pair{402, "PIC 16F628"}, std::pair{403, "PIC 16F627A"}}) {
    SCOPED_TRACE(caption);
    PicFixture f(tag, caption);
    f.chip->SetWord(0x0, 0x0000);
    f.chip->SetWord(0x2007, 0x0000);  // fully protected
    f.chip->SetEeprom(0, 0x00);
    RunCommand(f.s, Command::Erase);
    EXPECT_EQ(f.chip->Word(0x0), 0x3FFF);
    EXPECT_EQ(f.chip->Word(0x2007), 0x3FFF);
    EXPECT_EQ(f.chip->Eeprom(0), 0xFF);
    f.ExpectIdle();
  }
}

TEST(Pic, ProtectedChipReadsZerosUntilTheEraseClearsIt) {
  PicFixture f(303, "PIC 16F84A  (P 5mS)");
  for (uint32_t w = 0; w < 1024; ++w) f.chip->SetWord(w, 0x1234);
  f.chip->SetWord(0x2007, 0x000F);  // code protection on
  RunCommand(f.s, Command::Read);
  EXPECT_EQ(f.s.buf.Word(0), 0x0000);
  EXPECT_EQ(f.s.buf.Word(0x3FF), 0x0000);
  f.LoadImage(0x3FF9);
  RunCommand(f.s, Command::Program);
  f.ExpectLast("Zaprogramowano OK  ", kSuccess);
  EXPECT_EQ(f.chip->Word(7), f.s.buf.Word(7));
  f.ExpectIdle();
}

TEST(Pic, WindowedPartIsBlankAgainAfterTheLamp) {
  PicFixture f(104, "12C509JW ");
  f.LoadImage(0x0FEA);
  RunCommand(f.s, Command::Program);
  ASSERT_EQ(f.ui.Last().kind, kSuccess);
  RunCommand(f.s, Command::Blank);
  f.ExpectLast("Układ zapisany   ", kError);
  f.chip->UvErase();
  RunCommand(f.s, Command::Blank);
  f.ExpectLast("Układ czysty", kSuccess);
  EXPECT_EQ(PicOf(f.s).edPICbk, " 0xEC20");
  f.ExpectIdle();
}

TEST(Pic, CancelEndsEveryLongRun) {
  struct Case {
    int32_t tag;
    const char* caption;
    Command command;
    const char* text;
  };
  const Case cases[] = {
      {303, "PIC 16F84A  (P 5mS)", Command::Read, "Anulowano odczyt "},
      {303, "PIC 16F84A  (P 5mS)", Command::Program, "Anulowano wykonanie "},
      {513, "PIC 16F877A", Command::Program, "Anulowano wykonanie "},
      {303, "PIC 16F84A  (P 5mS)", Command::Verify, "Anulowano wykonanie "},
      {303, "PIC 16F84A  (P 5mS)", Command::Blank, "Anulowano wykonanie "},
      {203, "PIC16C622/A", Command::Program, "Anulowano wykonanie "},
      {101, "12C508/A  (OTP)", Command::Read, "Anulowano wykonanie "},
      {101, "12C508/A  (OTP)", Command::Program, "Anulowano wykonanie "},
      {101, "12C508/A  (OTP)", Command::Verify, "Anulowano wykonanie "},
      {101, "12C508/A  (OTP)", Command::Blank, "Anulowano wykonanie "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(static_cast<int>(c.command)));
    PicFixture f(c.tag, c.caption);
    f.LoadImage(PicOf(f.s).Pic12BitCore ? 0x0FEA : 0x3F3A);
    // The chip holds the image, so a verify runs on until the cancel.
    if (c.command != Command::Program)
      for (uint32_t w = 0; w < PicOf(f.s).PicProgramSize; ++w) f.chip->SetWord(w, f.s.buf.Word(w));
    f.ui.cancelAtPump = 4;
    RunCommand(f.s, c.command);
    f.ExpectLast(c.text, kError);
    EXPECT_LT(f.ui.pumps, 50) << "the run stopped soon after the cancel";
    if (c.command == Command::Program) {
      uint32_t programmed = 0;
      for (uint32_t w = 0; w < PicOf(f.s).PicProgramSize; ++w) programmed += f.chip->Word(w) == f.s.buf.Word(w);
      EXPECT_LT(programmed, 32u) << "program memory stopped at the cancel";
    }
    f.ExpectIdle();
  }
}

TEST(Pic, McLre5VLeavesTheSupplyOnAfterARun) {
  PicFixture f(302, "PIC 16F84");
  cbMCLRE5Click(f.s, true);
  f.supplyKeptOn = true;
  EXPECT_TRUE(f.board->SupplyOn()) << "the box switches the supply at once";
  RunCommand(f.s, Command::Read);
  f.ExpectLast("Odczytano OK ", kSuccess);
  EXPECT_TRUE(f.board->SupplyOn());
  EXPECT_FALSE(f.board->VppOn());
  cbMCLRE5Click(f.s, false);
  EXPECT_TRUE(f.board->PoweredDown());
  EXPECT_TRUE(f.board->Violations().empty());
}

TEST(Pic, SelectionSetsTheLayoutPerFamily) {
  struct Case {
    int32_t tag;
    const char* caption;
    int32_t type;
    uint32_t words;
    uint32_t configAddress;
    uint32_t idAddress;
    int32_t writeCycle;
    bool skip;
    int32_t programCycleUs;  // the flash parts' wait for a program cycle
    int32_t otpPulseTicks;   // the OTP parts' pulse
  };
  const Case cases[] = {
      {303, "PIC 16F84A  (P 5mS)", 17, 1024, 0x2007, 0x2000, 6000, true, 6000, 0},
      {402, "PIC 16F628", 17, 2048, 0x2007, 0x2000, 13000, true, 13000, 0},
      {503, "PIC 16F877", 17, 8192, 0x2007, 0x2000, 6000, true, 6000, 0},
      {513, "PIC 16F877A", 17, 8192, 0x2007, 0x2000, 2000, true, 2000, 0},
      {101, "12C508/A  (OTP)", 18, 512, 0xFFF, 512, 200, false, 0, 200},
      {203, "PIC16C622/A", 16, 2048, 0x2007, 0x2000, 200, false, 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    PicFixture f(c.tag, c.caption, {}, false);
    EXPECT_EQ(Code(f.s.profile.DeviceType), c.type);
    EXPECT_EQ(PicOf(f.s).PicProgramSize, c.words);
    EXPECT_EQ(PicOf(f.s).PicConfigAddress, c.configAddress);
    EXPECT_EQ(PicOf(f.s).PicIdAddress, c.idAddress);
    EXPECT_EQ(f.s.profile.WriteCycleTicks, c.writeCycle);
    EXPECT_EQ(f.s.profile.Skip0xFF, c.skip);
    EXPECT_TRUE(f.s.profile.PicMode);
    EXPECT_EQ(PicOf(f.s).cbMCLRE5_enabled, c.tag > 300);
    EXPECT_EQ(PicOf(f.s).PicProgramCycle, Micros{c.programCycleUs});
    EXPECT_EQ(PicOf(f.s).PicOtpPulse, Ticks{c.otpPulseTicks});
  }
  // PIC18F: Tag 0 keeps the previous chip.
  PicFixture f(302, "PIC 16F84", {}, false);
  PIC18F_Click(f.s, {"PIC18F242", 0, ""});
  EXPECT_EQ(Code(f.s.profile.DeviceType), 17);
  EXPECT_EQ(f.s.controls.edDevice, "PIC 16F84");
}

// The tWC track bar moves the time the PIC runs take from the pair: the
// flash parts' program cycle as microseconds, the OTP pulse as ticks.
TEST(Pic, TheTrackBarMovesBothTimesInTheirUnits) {
  PicFixture f(303, "PIC 16F84A  (P 5mS)", {}, false);
  SetTrackTiming(f.s, true, 77);
  EXPECT_EQ(PicOf(f.s).PicProgramCycle, 6000_us) << "tWP is not a PIC time";
  SetTrackTiming(f.s, false, 7000);
  EXPECT_EQ(PicOf(f.s).PicProgramCycle, 7000_us);
  EXPECT_EQ(PicOf(f.s).PicOtpPulse, 7000_ticks);
  EXPECT_EQ(ShownTiming(f.s).twc, 7000);
}

// The ID run on the virtual board shows each flash part's own device ID and
// name. The leaves that share a Tag are different chips: the virtual board
// once answered a 16F871 or 16F872 as a 16F870, a 16F876 as a 16F877 and a
// 12F629 as a 12F675. IDs from the parts' programming sheets.
TEST(Pic, TheIdRunNamesTheLeafsOwnChip) {
  struct Case {
    int32_t tag;
    const char* caption;
    const char* name;
    uint16_t deviceId;
  };
  const Case cases[] = {
      {501, "PIC16F870", " PIC 16F870", 0x0D00},    {501, "PIC16F871", " PIC 16F871", 0x0D20},
      {501, "PIC16F872", " PIC 16F872", 0x08E0},    {502, "PIC 16F874", " PIC 16F874", 0x0920},
      {503, "PIC 16F876", " PIC 16F876", 0x09E0},   {503, "PIC 16F877", " PIC 16F877", 0x09A0},
      {512, "PIC 16F874A", " PIC 16F874A", 0x0E60}, {601, "PIC12F629", " PIC 12F629", 0x0F80},
      {610, "PIC16F630", " PIC 16F630", 0x10C0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    PicFixture f(c.tag, c.caption);
    RunCommand(f.s, Command::GetId);
    EXPECT_EQ(f.ui.extraIdPanel.Text("edPICdeviceIDhex"), Format(" 0x%.4X", c.deviceId));
    EXPECT_EQ(f.ui.extraIdPanel.Text("edPICname"), c.name);
    f.ExpectIdle();
  }
}

// The virtual board's chip by the record's name, as the command line picks
// it: a 16F871 answers as itself.
TEST(Pic, TheVirtualChipOfA16F871IsA16F871) {
  const MenuItem item = test::ItemOf("PIC16F871");
  ASSERT_NE(item.record, nullptr);
  auto chip = sim::MakeVirtualChip(item.record->virtualChip);
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->Name(), "PIC16F871");
  EXPECT_EQ(chip->Facts().device, 0x0D20);
}

}  // namespace
}  // namespace tilvar
