// Loading and saving the buffer: binary, Intel HEX, EEP and S-record files,
// as the load and save commands do them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "core/load_save.h"
#include "chips/pic/pic_state.h"
#include "chips/avr/avr_state.h"
#include "core/report.h"
#include "support/file_fixture.h"

namespace tilvar {
namespace {

using test::FileFixture;

// Tests that drive LoadFile and SaveCommand against real files in the fixture's folder and check
// the buffer, the load values, ui.messages and ui.title afterwards. Rec and SRec build Intel HEX
// and S-records with correct checksums, so each case can change exactly one field and make a
// record fail. A Files case either loads text and checks where bytes landed, or calls KnownState
// first and then ExpectKnownState to show that a failed load changed nothing. Save cases read the
// written file back through Lines or through LoadFile, and the PIC cases compare whole word sets
// before and after a round trip. kPrefix holds the title prefix, and each expected title is
// kPrefix plus the bare file name.
const std::string kPrefix = kTitlePrefix;

// The value is masked to its low byte first, so Hex2(0x1AB) gives "AB"; the checksum helpers
// depend on this to drop carries.
std::string Hex2(unsigned v) { return Format("%02X", v & 0xFF); }

// An Intel HEX record with its two's-complement checksum.
std::string Rec(unsigned type, unsigned address, const std::vector<uint8_t>& data) {
  // The sum covers count, both address bytes and type. Rec(1, 0, {}) sums to 1, and 0x100 - 1 =
  // 0xFF gives ":00000001FF", the end record used as a literal throughout. When the low byte is 0,
  // 0x100 comes out as "00" through Hex2.
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
  std::string r = ":" + Hex2(static_cast<unsigned>(data.size())) + Format("%04X", address) + Hex2(type);
  for (uint8_t d : data) {
    r += Hex2(d);
    sum += d;
  }
  return r + Hex2(0x100 - (sum & 0xFF)) + "\r\n";
}

// An S-record (S1/S2/S3 by addressBytes) with its ones'-complement checksum.
std::string SRec(int addressBytes, uint32_t address, const std::vector<uint8_t>& data) {
  // The count covers the address bytes, the data and the checksum byte itself: 16 data bytes with
  // a 2-byte address give 0x13.
  const unsigned count = static_cast<unsigned>(data.size()) + addressBytes + 1;
  // addressBytes 2, 3 and 4 give S1, S2 and S3.
  std::string r = "S" + std::to_string(addressBytes - 1) + Hex2(count);
  unsigned sum = count;
  // Address bytes are emitted most significant first and added to the same sum as the count and
  // the data.
  for (int k = addressBytes - 1; k >= 0; --k) {
    r += Hex2(address >> (8 * k));
    sum += (address >> (8 * k)) & 0xFF;
  }
  for (uint8_t d : data) {
    r += Hex2(d);
    sum += d;
  }
  // The ones' complement of the full sum; Hex2 keeps its low byte. For the S9 record, count 3 and
  // address 0 sum to 3, giving "FC".
  return r + Hex2(~sum) + "\r\n";
}

std::vector<uint8_t> Bytes(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }

// Splits on CR LF only, so a bare LF stays inside a line. A final "\r\n" adds no empty entry:
// "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    // Steps past both characters; on the last piece end is text.size(), so at goes beyond the size
    // and the loop stops.
    at = end + 2;
  }
  return out;
}

class Files : public FileFixture {
 protected:
  // A buffer holding a known pattern and load values no load leaves, so
  // whatever a failed load leaves behind shows.
  void KnownState() {
    // ExpectKnownState requires AA at every even address and 55 at every odd one, so this clear
    // has to leave that pattern.
    ClearBuf(s, 3);
    // Sentinel values that are distinct from each other and from the 0 that a successful load
    // leaves in LoadHighWater, so a reset of any of them shows.
    s.buf.DataLength = 0x1234;
    s.LoadHighWater = 0x4321;
    s.HexAddressBase = 0x50000;
    ui.title = "before";
    ui.messages.clear();
  }
  // The first byte that is no longer AA/55, -1 when none.
  int64_t FirstChange() const {
    // Scans every one of kSize bytes. The result is int64_t so that -1 can never collide with a
    // real address: a byte 3 changed to 00 returns 3.
    for (uint32_t i = 0; i < ChipBuffer::kSize; ++i)
      if (s.buf.Get(i) != (i % 2 ? 0x55 : 0xAA)) return i;
    return -1;
  }
  void ExpectKnownState() {
    EXPECT_EQ(FirstChange(), -1);
    EXPECT_EQ(s.buf.DataLength, 0x1234u);
    EXPECT_EQ(s.LoadHighWater, 0x4321u);
    EXPECT_EQ(s.HexAddressBase, 0x50000u);
    EXPECT_EQ(ui.title, "before");  // the name still tells what the buffer holds
  }
};

// ---- loading -------------------------------------------------------------------

TEST_F(Files, HexLoadFollowsBasesAndReadsPastTheEndRecord) {
  struct Case {
    const char* what;
    std::string text;
    uint32_t at;  // where 11 22 lands
    uint32_t length;
  };
  // The first case reads a record after the end record, which gives length 0x22. Type 04 data 0001
  // sets the upper 16 bits, so address 0 lands at 0x10000. Type 02 data 1000 is a segment times
  // 16, which is 0x10000, plus 0x10 gives 0x10010. Each length is the highest address plus one.
  const Case cases[] = {
      {"records after the end record", Rec(0, 0, Bytes({0xAA})) + ":00000001FF\r\n" + Rec(0, 0x20, Bytes({0x11, 0x22})),
       0x20, 0x22},
      {"type 04 base 0001", Rec(4, 0, Bytes({0x00, 0x01})) + Rec(0, 0, Bytes({0x11, 0x22})), 0x10000, 0x10002},
      {"type 02 base 1000", Rec(2, 0, Bytes({0x10, 0x00})) + Rec(0, 0x10, Bytes({0x11, 0x22})), 0x10010, 0x10012},
      {"LF line ends, lower-case digits", ":0200300011229b\n", 0x30, 0x32},
      {"blank lines and a Ctrl-Z after the last record",
       Rec(0, 0x20, Bytes({0x11, 0x22})) + ":00000001FF\r\n\r\n  \r\n\x1A", 0x20, 0x22},
  };
  for (const Case& c : cases) {
    // In the LF case the checksum is 0x100 - (2 + 0x30 + 0x11 + 0x22) = 0x9B, written here in
    // lower case.
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    ASSERT_TRUE(LoadFile(s, Put("in.hex", c.text)));
    EXPECT_EQ(s.buf.Get(c.at), 0x11);
    EXPECT_EQ(s.buf.Get(c.at + 1), 0x22);
    EXPECT_EQ(s.buf.DataLength, c.length);
    EXPECT_EQ(s.LoadHighWater, 0u);
    EXPECT_EQ(ui.Last().text, "Bufor załadowano  ");
    EXPECT_EQ(ui.Last().kind, kPlain);
    EXPECT_EQ(ui.title, kPrefix + "in.hex");
  }
}

TEST_F(Files, BadHexLinesFailTheLoadAndLeaveTheBufferAsItWas) {
  // Two good lines, one with a new base, before the failing one.
  const std::string good = Rec(0, 0x10, Bytes({0x5A})) + Rec(4, 0, Bytes({0x00, 0x01}));
  const std::string after = Rec(0, 0x40, Bytes({0x77}));
  // Base 0x3F0000 plus address 0xFFF0 is 0x3FFFF0, and 32 bytes end at 0x400010, which is past the
  // 4 MiB buffer.
  std::string past = Rec(4, 0, Bytes({0x00, 0x3F})) + Rec(0, 0xFFF0, std::vector<uint8_t>(32, 0x66));
  struct Case {
    const char* what;
    std::string bad;
    const char* message;
  };
  // ":01002000AB33" should end in 0x100 - (1 + 0x20 + 0xAB) = 0x34. The non-hex case keeps that 34
  // so that only the digit is wrong. Base FFFF0000 plus 0xFFFF leaves no room for the second data
  // byte in 32 bits.
  const Case cases[] = {
      {"wrong checksum", ":01002000AB33\r\n", "Błąd odczytu sumy kontrolnej! "},
      {"blank line", "\r\n", "Błąd odczytu sumy kontrolnej! "},
      {"non-hex digit in the data", ":01002000G134\r\n", "Błąd odczytu sumy kontrolnej! "},
      {"count larger than the line", ":10002000AB\r\n", "Błąd odczytu sumy kontrolnej! "},
      {"type 04 without its two bytes", Rec(4, 0, Bytes({0x01})), "Błąd odczytu sumy kontrolnej! "},
      {"data past the 4 MiB buffer", past, "Błąd odczytu sumy kontrolnej! "},
      {"base beyond 32 bits of buffer", Rec(4, 0, Bytes({0xFF, 0xFF})) + Rec(0, 0xFFFF, Bytes({1, 2})),
       "Błąd odczytu sumy kontrolnej! "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KnownState();
    // The bad line comes after good lines, including a base change, and before another good one,
    // so any record applied early, or any base kept, would show in ExpectKnownState.
    EXPECT_FALSE(LoadFile(s, Put("bad.hex", good + c.bad + after)));
    // Exactly one message: a .hex file that fails after its first line is not handed to the
    // S-record reader.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.Last().text, c.message);
    EXPECT_EQ(ui.Last().kind, kError);
    ExpectKnownState();
  }
}

TEST_F(Files, HexLinesAreReadSeventyNineCharactersAtATime) {
  // 33 data bytes make a 77-character record: one read even with CR LF.
  const std::vector<uint8_t> d33(33, 0x42);
  // 33 data bytes make 1 + 8 + 66 + 2 = 77 characters; with CR LF the line is 79.
  ASSERT_TRUE(LoadFile(s, Put("fits.hex", Rec(0, 0, d33))));
  EXPECT_EQ(s.buf.DataLength, 33u);
  // 34 make 79 characters: the record fills one read, and its line end (CR LF
  // or LF alone) is not a blank line of its own.
  const std::string r34 = Rec(0, 0, std::vector<uint8_t>(34, 0x42));
  const std::string r34lf = r34.substr(0, 79) + "\n";
  ASSERT_TRUE(LoadFile(s, Put("r34.hex", r34 + Rec(0, 0x40, Bytes({7})))));
  EXPECT_EQ(s.buf.DataLength, 0x41u);
  EXPECT_EQ(s.buf.Get(33), 0x42);
  ASSERT_TRUE(LoadFile(s, Put("r34lf.hex", r34lf + r34lf)));
  EXPECT_EQ(s.buf.DataLength, 34u);
  // A blank line after it still fails, as does a longer line split by the read.
  EXPECT_FALSE(LoadFile(s, Put("blank.hex", r34 + "\r\n" + Rec(0, 0x40, Bytes({7})))));
  EXPECT_EQ(ui.Last().text, "Błąd odczytu sumy kontrolnej! ");
  // The record after the blank line would have put 7 at 0x40; the byte still reads FF.
  EXPECT_EQ(s.buf.Get(0x40), 0xFF);
  // 35 bytes make 81 characters, more than one read can hold.
  EXPECT_FALSE(LoadFile(s, Put("long.hex", Rec(0, 0, std::vector<uint8_t>(35, 0x42)))));
  EXPECT_EQ(ui.Last().kind, kError);
}

TEST_F(Files, LineEndSplitAcrossTheReadBlock) {
  // A 17-character line, then 45-character records: the CR of record 1456
  // is the last byte of the first 64 KiB the reader takes in, its LF the first of the next.
  const std::string data = RandomBytes(1500 * 16, 8);
  // The type 04 record is 15 characters plus CR LF, 17 in all, and each 16-byte record is 43 plus
  // CR LF, 45. Record index r therefore has its CR at 17 + 45r + 43; r = 1455 puts it at 65535, as
  // the ASSERT below checks.
  std::string text = Rec(4, 0, Bytes({0, 0}));
  for (int r = 0; r < 1500; ++r)
    text += Rec(0, r * 16, std::vector<uint8_t>(data.begin() + r * 16, data.begin() + r * 16 + 16));
  ASSERT_EQ(text.substr(65535, 2), "\r\n");
  ASSERT_TRUE(LoadFile(s, Put("edge.hex", text)));
  // With base 0 and addresses starting at 0, the length equals the 24000 bytes of data.
  EXPECT_EQ(s.buf.DataLength, data.size());
  EXPECT_TRUE(BufferBytes(0, static_cast<uint32_t>(data.size())) == data);
}

TEST_F(Files, ExtensionPicksTheReaderWhateverItsCase) {
  const std::string hex = Rec(0, 0, Bytes({0x11, 0x22, 0x33}));
  const std::string srec = SRec(2, 0, Bytes({0x11, 0x22, 0x33}));
  struct Case {
    const char* name;
    std::string text;
    const char* message;
    uint32_t length;  // 0: the whole file, read as binary
  };
  // Extensions match whatever their case. .s, .s19, .s2 and .s3 go to the S-record reader, .hex to
  // the HEX reader, and any other name, or none, is read as binary. length 0 marks the binary
  // cases, whose length is the file size.
  const Case cases[] = {
      {"a.HeX", hex, "Bufor załadowano  ", 3},      {"a.s19", srec, "S Rekord załadowany OK ", 3},
      {"a.S", srec, "S Rekord załadowany OK ", 3},  {"a.s2", srec, "S Rekord załadowany OK ", 3},
      {"a.S3", srec, "S Rekord załadowany OK ", 3}, {"a.img", hex, "Bufor załadowano     ", 0},
      {"noext", srec, "Bufor załadowano     ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    ASSERT_TRUE(LoadFile(s, Put(c.name, c.text)));
    EXPECT_EQ(ui.messages.back().text, c.message);
    EXPECT_EQ(s.buf.DataLength, c.length ? c.length : c.text.size());
    EXPECT_EQ(ui.title, kPrefix + c.name);
    // A successful load records the file's folder in s.controls.files and its full path in
    // s.SaveDialogFileName.
    EXPECT_EQ(s.controls.files, dir.string());
    EXPECT_EQ(s.SaveDialogFileName, Path(c.name));
  }
}

TEST_F(Files, EachTextReaderFallsBackToTheOtherOnce) {
  // A .hex file holding S-records fails on its first line, then loads as S-records.
  ASSERT_TRUE(LoadFile(s, Put("srec.hex", SRec(2, 0x100, Bytes({1, 2, 3})))));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Błąd odczytu sumy kontrolnej! ");
  EXPECT_EQ(ui.messages[1].text, "S Rekord załadowany OK ");
  EXPECT_EQ(s.buf.DataLength, 0x103u);
  EXPECT_EQ(s.buf.Get(0x102), 3);

  // An .s file of HEX records holds no S-record at all: it is read as HEX.
  ui.messages.clear();
  // The line holds no S-record, so the S-record reader hands it over without a message of its own:
  // only the HEX success text is shown.
  ASSERT_TRUE(LoadFile(s, Put("hex.s", Rec(0, 0x10, Bytes({9})) + ":00000001FF\r\n")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Bufor załadowano  ");
  EXPECT_EQ(s.buf.DataLength, 0x11u);
  EXPECT_EQ(s.buf.Get(0x10), 9);
  EXPECT_EQ(ui.title, kPrefix + "hex.s");
  // Nor does a file of neither kind, or an empty one, load as an empty success;
  // a .hex file sent here by its first line is not sent back.
  for (const char* name : {"text.s19", "empty.s", "text.hex"}) {
    SCOPED_TRACE(name);
    ui.messages.clear();
    s.buf.DataLength = 0x1234;
    // text.hex fails its first HEX line and goes to the S-record reader, which finds no S-record
    // and reports that instead of sending the file back.
    const std::string text = std::string(name) == "empty.s" ? "" : "Some text, no records\r\n";
    EXPECT_FALSE(LoadFile(s, Put(name, text)));
    EXPECT_EQ(ui.Last().text, NoSRecordsText());
    EXPECT_EQ(ui.Last().text, "Brak rekordów S w pliku  ");
    EXPECT_EQ(ui.Last().kind, kError);
    EXPECT_EQ(s.buf.DataLength, 0x1234u);
  }
  // A failing S-record line that holds a ":" sends the file to the HEX reader.
  ui.messages.clear();
  // The first line is "S1" followed by a whole HEX record. It fails as an S-record and, since it
  // holds a ":", goes to the HEX reader.
  ASSERT_TRUE(LoadFile(s, Put("mixed.s", "S1" + Rec(0, 0x10, Bytes({9})))));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Błąd odczytu sumy kontrolnej! ");
  EXPECT_EQ(ui.messages[1].text, "Bufor załadowano  ");
  EXPECT_EQ(s.buf.Get(0x10), 9);

  // Neither falls back a second time.
  ui.messages.clear();
  // The HEX reader fails the first line and hands it to the S-record reader. That reader fails a
  // line holding ":" but does not return it, so the second message is its own failure.
  EXPECT_FALSE(LoadFile(s, Put("both.hex", "S1 junk:\r\n")));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "Błąd odczytu sumy kontrolnej! ");
}

TEST_F(Files, SRecordLoad) {
  std::vector<uint8_t> d16;
  for (int i = 0; i < 16; ++i) d16.push_back(static_cast<uint8_t>(i));
  // The worked example: count 0x13, address 0000, bytes 00..0F carry checksum 0x74.
  EXPECT_EQ(SRec(2, 0, d16), "S1130000000102030405060708090A0B0C0D0E0F74\r\n");
  // An S0 header, an S5 count of one data record and an S9 end; none of them adds bytes, so the
  // length stays 16.
  ASSERT_TRUE(LoadFile(s, Put("ex.s19", "S00600004844521B\r\n" + SRec(2, 0, d16) + "S5030001FB\r\nS9030000FC\r\n")));
  EXPECT_EQ(BufferBytes(0, 16), std::string(d16.begin(), d16.end()));
  EXPECT_EQ(s.buf.DataLength, 16u);

  ui.messages.clear();
  ASSERT_TRUE(LoadFile(s, Put("hdr.s", "S00600004844521B\r\nS9030000FC\r\n")));
  // A file with only a header and an end record loads, with length 0 and the plain success text.
  EXPECT_EQ(s.buf.DataLength, 0u);
  EXPECT_EQ(ui.Last().text, "S Rekord załadowany OK ");
  EXPECT_EQ(ui.Last().kind, kPlain);

  // An S2 record with a 3-byte address and an S3 record with a 4-byte one. 0x3FFFFF is the last
  // byte of the buffer, so the length becomes the full 0x400000.
  ASSERT_TRUE(LoadFile(s, Put("wide.s3", SRec(3, 0x123456, Bytes({7})) + SRec(4, 0x3FFFFF, Bytes({8})))));
  EXPECT_EQ(s.buf.Get(0x123456), 7);
  EXPECT_EQ(s.buf.Get(0x3FFFFF), 8);
  EXPECT_EQ(s.buf.DataLength, 0x400000u);
}

TEST_F(Files, BadSRecordsFailTheLoadAndLeaveTheBufferAsItWas) {
  const std::string good = SRec(2, 0x10, Bytes({0x5A})) + SRec(3, 0x20000, Bytes({0x5B}));
  const std::string after = SRec(2, 0x40, Bytes({0x77}));
  // "S104002011CB" should end in CA, the complement of 4 + 0x20 + 0x11 = 0x35, and the non-hex
  // case keeps CA. A count of 2 cannot hold an S1's two address bytes plus the checksum. The S3
  // record has a correct checksum but starts at exactly 0x400000. The S5 record states 1 while
  // good holds two data records.
  const char* cases[][2] = {
      {"wrong checksum", "S104002011CB\r\n"},
      {"count below address + 1", "S1020020DD\r\n"},
      {"count larger than the line", "S1100020AB\r\n"},
      {"non-hex digit", "S1040020X1CA\r\n"},
      {"past the buffer", "S30600400000AA0F\r\n"},
      {"a count record that states 1 of 2 data records", "S5030001FB\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    KnownState();
    EXPECT_FALSE(LoadFile(s, Put("bad.s19", good + c[1] + after)));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.Last().text, "Błąd odczytu sumy kontrolnej! ");
    EXPECT_EQ(ui.Last().kind, kError);
    ExpectKnownState();
  }
}

TEST_F(Files, AFailedFallbackLeavesTheBufferAsItWas) {
  // Each file fails in its own reader, then in the other one on its third line.
  const std::string srec = SRec(2, 0x10, Bytes({0x5A})) + SRec(2, 0x20, Bytes({0x5B})) + "S104002011CB\r\n";
  const std::string hex = Rec(0, 0x10, Bytes({0x5A})) + Rec(0, 0x20, Bytes({0x5B})) + ":01002000AB33\r\n";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"srec.hex", srec, {"Błąd odczytu sumy kontrolnej! ", "Błąd odczytu sumy kontrolnej! "}},
      {"hex.s19", hex, {"Błąd odczytu sumy kontrolnej! "}},  // no S-record: straight to the HEX reader
      {"mixed.s", "S1" + hex, {"Błąd odczytu sumy kontrolnej! ", "Błąd odczytu sumy kontrolnej! "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KnownState();
    EXPECT_FALSE(LoadFile(s, Put(c.name, c.text)));
    std::vector<std::string> shown;
    for (const auto& m : ui.messages) shown.push_back(m.text);
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(ui.Last().kind, kError);
    ExpectKnownState();
  }
}

TEST_F(Files, AnUnreadableBinaryLeavesTheBufferAsItWas) {
  // This process's own memory file opens, but reading it from address 0 fails.
  KnownState();
  // A Linux process memory file. Open succeeds, but address 0 is unmapped, so the read fails with
  // an I/O error.
  EXPECT_FALSE(LoadFile(s, "/proc/self/mem"));
  // Only the file name, mem, appears, followed by the system's reason.
  EXPECT_EQ(ui.Last().text, "Błąd otwarcia...  mem: błąd wejścia/wyjścia");
  EXPECT_EQ(ui.Last().kind, kError);
  ExpectKnownState();
}

TEST_F(Files, EepLoadOverlaysTheEepromAreaOnly) {
  s.profile.DeviceType = DeviceType::Avr;
  s.buf.EepromAreaOffset = 0x40000;
  Fill("\x01\x02");
  s.buf.DataLength = 0x777;
  ui.title = "kept";
  // The record's address 0x10 is added to EepromAreaOffset 0x40000. DataLength, the title and the
  // flash bytes are left as they were.
  ASSERT_TRUE(LoadFile(s, Put("e.eep", Rec(0, 0x10, Bytes({0xE1, 0xE2})))));
  EXPECT_EQ(s.buf.Get(0x40010), 0xE1);
  EXPECT_EQ(s.buf.Get(0x40011), 0xE2);
  EXPECT_EQ(s.buf.Get(0), 0x01);  // the flash stays
  EXPECT_EQ(s.buf.DataLength, 0x777u);
  EXPECT_EQ(ui.title, "kept");
  EXPECT_EQ(ui.Last().text, "EEPROM (Hex), załadowano OK");

  EXPECT_FALSE(LoadFile(s, Put("e2.eep", "\r\n")));
  EXPECT_EQ(ui.Last().text, "Błąd odczytu sumy kontrolnej! (EEP) ");
  // S-records in an .eep file are not tried as such.
  ui.messages.clear();
  // The first line is valid HEX, since 1 + 0x10 + 0x11 = 0x22 and 0x100 - 0x22 = 0xDE. The S9 line
  // then fails with the HEX reader and goes to no other reader, so one message is shown.
  EXPECT_FALSE(LoadFile(s, Put("e3.eep", ":0100100011DE\r\nS9030000FC\r\n")));
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.Last().text, "Błąd odczytu sumy kontrolnej! (EEP) ");
  // The area starts at 0x40000: a record whose end passes 4 MiB is refused.
  EXPECT_FALSE(LoadFile(s, Put("e4.eep", Rec(4, 0, Bytes({0, 0x3C})) + Rec(0, 0xFFFF, Bytes({1, 2})))));
  EXPECT_EQ(ui.Last().text, "Błąd odczytu sumy kontrolnej! (EEP) ");
  EXPECT_EQ(s.buf.Get(0x3FFFFF), 0xFF);
  // Records before a failing line are not kept, nor is their base.
  s.HexAddressBase = 0x50000;
  EXPECT_FALSE(LoadFile(s, Put("e5.eep", Rec(0, 0x10, Bytes({0x55})) + Rec(4, 0, Bytes({0, 1})) + ":01002000AB33\r\n")));
  EXPECT_EQ(ui.Last().text, "Błąd odczytu sumy kontrolnej! (EEP) ");
  // Still the E1 from the first load, not the 55 of this file's first record, and the base set by
  // the file's type 04 record is not kept.
  EXPECT_EQ(s.buf.Get(0x40010), 0xE1);
  EXPECT_EQ(s.HexAddressBase, 0x50000u);
}

TEST_F(Files, AvrFlashLoadBlanksTheEepromArea) {
  SetBufferSize(s, 0x2000);
  s.profile.DeviceType = DeviceType::Avr;
  s.buf.EepromAreaOffset = 0x40000;
  s.buf.Set(0x40000, 0x12);
  s.buf.Set(0x4FFFF, 0x34);
  // A flash file that fails leaves both the flash and the EEPROM area.
  EXPECT_FALSE(LoadFile(s, Put("f.hex", Rec(0, 0, Bytes({1, 2})) + Rec(0, 2, Bytes({3})) + ":01002000AB33\r\n")));
  EXPECT_EQ(s.buf.Get(0x40000), 0x12);
  EXPECT_EQ(s.buf.Get(0x4FFFF), 0x34);
  // Only a successful flash load sets the EEPROM area to FF; both of its ends are checked.
  ASSERT_TRUE(LoadFile(s, Put("f.bin", "\x0C\x94")));
  EXPECT_EQ(s.buf.Get(0x40000), 0xFF);
  EXPECT_EQ(s.buf.Get(0x4FFFF), 0xFF);
  EXPECT_EQ(s.buf.Get(0), 0x0C);
}

TEST_F(Files, BinaryLoad) {
  const std::string data = RandomBytes(5000, 1);
  ASSERT_TRUE(LoadFile(s, Put("a.ROM", data)));
  EXPECT_EQ(BufferBytes(0, 5000), data);
  EXPECT_EQ(s.buf.Get(5000), 0xFF);
  EXPECT_EQ(s.buf.DataLength, 5000u);
  EXPECT_EQ(ui.Last().text, "Bufor załadowano     ");

  // An empty file: nothing loaded, no message, only the prefix in the title.
  ui.messages.clear();
  // An empty file is not a failure: length 0, no message, and a title with the prefix only.
  ASSERT_TRUE(LoadFile(s, Put("empty.bin", "")));
  EXPECT_EQ(s.buf.DataLength, 0u);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.title, kPrefix);
  EXPECT_EQ(s.buf.Get(0), 0xFF);

  // A file longer than the buffer: its first 4 MiB are there, reported as cut.
  const std::string big = RandomBytes(ChipBuffer::kSize + 1, 9);
  ui.title = "before";
  // The load still returns false with an error after taking in the first 4 MiB, and the title
  // again has the prefix only.
  EXPECT_FALSE(LoadFile(s, Put("big.bin", big)));
  EXPECT_EQ(ui.Last().text, FileTooLargeText());
  EXPECT_EQ(ui.Last().text, "Plik większy niż bufor (0x400000), załadowano tylko początek  ");
  EXPECT_EQ(ui.Last().kind, kError);
  EXPECT_EQ(s.buf.DataLength, ChipBuffer::kSize);
  EXPECT_EQ(s.buf.Get(ChipBuffer::kSize - 1), static_cast<uint8_t>(big[ChipBuffer::kSize - 1]));
  EXPECT_EQ(ui.title, kPrefix);
  // Exactly 4 MiB fits.
  ASSERT_TRUE(LoadFile(s, Put("full.bin", big.substr(0, ChipBuffer::kSize))));
  EXPECT_EQ(ui.Last().text, "Bufor załadowano     ");
  EXPECT_EQ(ui.title, kPrefix + "full.bin");

  // The file and the system's reason: a folder is not "missing".
  const std::string missing = ": nie ma takiego pliku ani folderu";
  // Each extension reaches the same open error with the system's reason. The folder itself gives a
  // different reason from a missing name.
  const std::pair<std::string, std::string> failures[] = {
      {Path("none.bin"), "none.bin" + missing}, {Path("none.hex"), "none.hex" + missing},
      {Path("none.s19"), "none.s19" + missing}, {Path("none.eep"), "none.eep" + missing},
      {dir.string(), dir.filename().string() + ": to jest folder"}};
  for (const auto& [path, why] : failures) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(LoadFile(s, path));
    EXPECT_EQ(ui.Last().text, "Błąd otwarcia...  " + why);
    EXPECT_EQ(ui.Last().kind, kError);
  }
}

// ---- saving ------------------------------------------------------------------------

TEST_F(Files, HexSaveOfSmallAndLargeChips) {
  // DataLength 0x10 is set to show that the save writes the whole 0x800-byte chip: 128 lines of 16
  // bytes, plus the end record.
  SetBufferSize(s, 0x800);
  Fill(RandomBytes(0x800, 2));
  s.buf.DataLength = 0x10;
  // Filter 2 is HEX. "small" has no extension, so .HEX is added.
  FileResult r = SaveCommand(s, Path("small"), 2);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.path, Path("small.HEX"));
  std::vector<std::string> lines = Lines(Slurp(r.path));
  ASSERT_EQ(lines.size(), 129u);
  EXPECT_EQ(lines[0].substr(0, 9), ":10000000");
  EXPECT_EQ(lines[127].substr(0, 9), ":1007F000");
  EXPECT_EQ(lines[128], ":00000001FF");
  // Characters 7 and 8 are the record type. A chip under 64 KiB needs no type 04 record.
  for (const std::string& l : lines) EXPECT_NE(l.substr(7, 2), "04");
  EXPECT_EQ(ui.title, kPrefix + "small.HEX");

  SetBufferSize(s, 0x20000);
  ASSERT_TRUE(SaveCommand(s, Path("big.hex"), 2));
  lines = Lines(Slurp(Path("big.hex")));
  // 0x2000 data lines, the type 04 record and the end record. The base record comes after the
  // first 0x1000 lines, which cover 64 KiB, and its checksum is 0x100 - (2 + 4 + 1) = 0xF9.
  ASSERT_EQ(lines.size(), 0x2000u + 2);
  EXPECT_EQ(lines[0x1000], ":020000040001F9");
  EXPECT_EQ(lines[0x1001].substr(0, 9), ":10000000");
  EXPECT_EQ(Slurp(Path("big.hex")).find('\n'), lines[0].size() + 1);  // CR LF
}

// A read from an offset keeps its chip addresses: HEX and S-records read
// back each byte at base + index, across a 64 KiB page of HEX records too.
TEST_F(Files, TextSaveFromABaseReadsBackAtTheChipAddresses) {
  const std::string bytes = RandomBytes(0x20, 7);
  ChipBuffer b;
  b.Fill(0xFF);
  std::memcpy(b.data(), bytes.data(), bytes.size());
  SaveLayout layout;
  layout.size = 0x20;
  // The bytes sit at index 0..0x1F of b and must read back at 0xFFF8..0x10017, across the 0x10000
  // boundary. lowest is the base, and length is base + size = 0x10018.
  layout.base = 0xFFF8;
  for (const SaveFormat format : {SaveFormat::Hex, SaveFormat::SRecord}) {
    SCOPED_TRACE(static_cast<int>(format));
    std::string text;
    const char* extension = "";
    EXPECT_EQ(FormatBufferFile(b, layout, format, {}, text, extension), WriteStatus::Ok);
    ChipBuffer back;
    back.Fill(0xFF);
    const LoadResult r = format == SaveFormat::Hex ? ReadHexInto(Input::Memory(text, "t"), back)
                                                   : ReadSRecordsInto(Input::Memory(text, "t"), back);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.lowest, 0xFFF8u);
    EXPECT_EQ(r.length, 0x10018u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.data()) + 0xFFF8, bytes.size()), bytes);
    EXPECT_EQ(back.Get(0), 0xFF) << "a record wrapped round its page";
  }
}

TEST_F(Files, SRecordSaveTypeBySize) {
  struct Case {
    uint32_t size;
    const char* name;
    const char* written;
    const char* type;
    const char* end;
  };
  // Filter 3 is S-record. Up to 64 KiB the records are S1 with an S9 end; 0x80000 needs 3-byte
  // addresses, so S2 with an S8 end, whose checksum is the complement of 4. "c.s" does not match
  // the type, so .S2 is added. No S0 or S5 is written, so the count is size / 16 data lines plus
  // the end.
  const Case cases[] = {
      {0x800, "a", "a.S19", "S1", "S9030000FC"},
      {0x10000, "b.s19", "b.s19", "S1", "S9030000FC"},
      {0x80000, "c.s", "c.s.S2", "S2", "S804000000FB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBufferSize(s, c.size);
    FileResult r = SaveCommand(s, Path(c.name), 3);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.path, Path(c.written));
    const std::vector<std::string> lines = Lines(Slurp(r.path));
    ASSERT_EQ(lines.size(), c.size / 16 + 1);
    for (size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i].substr(0, 2), c.type);
    EXPECT_EQ(lines.back(), c.end);
    EXPECT_EQ(ui.title, kPrefix + c.written);
  }
  // The worked example as our writer puts it out.
  SetBufferSize(s, 16);
  for (int i = 0; i < 16; ++i) s.buf.Set(i, static_cast<uint8_t>(i));
  ASSERT_TRUE(SaveCommand(s, Path("ex.S19"), 3));
  EXPECT_EQ(Slurp(Path("ex.S19")), "S1130000000102030405060708090A0B0C0D0E0F74\r\nS9030000FC\r\n");
}

TEST_F(Files, BinarySaveWritesTheChipSizeAndForcesItsExtension) {
  SetBufferSize(s, 0x1000);
  const std::string data = RandomBytes(0x1000, 3);
  Fill(data);
  s.buf.DataLength = 0x10;
  struct Case {
    int filter;
    const char* name;
    const char* written;
  };
  // Filter 1 is BIN, 2 HEX and 4 ROM. A matching extension is kept whatever its case, as in y.Rom;
  // otherwise the filter's extension is added, as in x.hex.BIN.
  const Case cases[] = {{1, "x.bin", "x.bin"}, {1, "x.hex", "x.hex.BIN"}, {4, "y.Rom", "y.Rom"},
                        {4, "y", "y.ROM"},     {2, "z.bin", "z.bin.HEX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileResult r = SaveCommand(s, Path(c.name), c.filter);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.path, Path(c.written));
    EXPECT_EQ(s.SaveDialogFileName, Path(c.written));
    EXPECT_EQ(s.controls.files, dir.string());
    if (c.filter != 2) {
      // The binary file holds the whole 0x1000-byte chip, not the 0x10 bytes DataLength gives.
      EXPECT_EQ(Slurp(r.path), data);
    }
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Files, RoundTripsKeepEveryByte) {
  const std::string data = RandomBytes(0x30000, 4);
  SetBufferSize(s, 0x30000);
  // 0x30000 bytes span three 64 KiB pages, so the HEX file needs base records and the S-record
  // file uses S2.
  for (int filter : {1, 2, 3, 4}) {
    SCOPED_TRACE(filter);
    Fill(data);
    FileResult r = SaveCommand(s, Path("rt"), filter);
    ASSERT_TRUE(r);
    ClearBuf(s, 2);
    ASSERT_TRUE(LoadFile(s, r.path));
    EXPECT_EQ(s.buf.DataLength, 0x30000u);
    EXPECT_TRUE(BufferBytes(0, 0x30000) == data);
  }
}

TEST_F(Files, EepSaveCoversTheEepromAreaFromFileAddressZero) {
  SetBufferSize(s, 0x2000);
  s.profile.DeviceType = DeviceType::Avr;
  s.buf.EepromAreaOffset = 0x40000;
  s.buf.EepromAreaSize = 0x20;
  for (int i = 0; i < 0x20; ++i) s.buf.Set(0x40000 + i, static_cast<uint8_t>(0xE0 + i));
  ui.title = "kept";
  // Filter 5 is EEP. The 0x20-byte area is written from file address 0 in two lines, and the title
  // is not changed.
  FileResult r = SaveCommand(s, Path("e"), 5);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.path, Path("e.EEP"));
  const std::vector<std::string> lines = Lines(Slurp(r.path));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 9), ":10000000");
  EXPECT_EQ(lines[1].substr(0, 9), ":10001000");
  EXPECT_EQ(lines[2], ":00000001FF");
  EXPECT_EQ(ui.title, "kept");
  for (int i = 0; i < 0x20; ++i) s.buf.Set(0x40000 + i, 0);
  ASSERT_TRUE(LoadFile(s, r.path));
  // The loaded bytes land back at 0x40000 + address, so E0 + 0x1E = FE at 0x4001E.
  EXPECT_EQ(s.buf.Get(0x4001E), 0xFE);
  EXPECT_EQ(s.buf.Get(0x40000), 0xE0);
}

// A 14-bit PIC with 1 K program words and 128 bytes of data EEPROM.
class PicFiles : public FileFixture {
 protected:
  // Program words 0..0xFF hold w * 7 within 14 bits. IDs 0x2000..0x2003 hold 0x3FFA..0x3FFD,
  // configuration 0x2007 holds 0x3F31, and data EEPROM 0x2100..0x217F holds j ^ 0x5A.
  PicFiles() {
    s.profile.DeviceType = DeviceType::PicFlash;
    s.profile.PicMode = true;
    SetBufferSize(s, 1024);
    PicOf(s).PicProgramSize = 1024;
    PicOf(s).PicDataEepromSize = 128;
    ClearBuf(s, 1);
    for (uint32_t w = 0; w < 0x100; ++w) s.buf.SetWord(w, static_cast<uint16_t>(w * 7 & 0x3FFF));
    for (uint32_t k = 0; k < 4; ++k) s.buf.SetWord(0x2000 + k, static_cast<uint16_t>(0x3FF0 | (0xA + k)));
    s.buf.SetWord(0x2007, 0x3F31);
    for (uint32_t j = 0; j < 128; ++j) s.buf.SetWord(0x2100 + j, static_cast<uint16_t>(j ^ 0x5A));
    PicOf(s).PicUsedWords = 1024;
  }
  // The words a save must keep: program, IDs, configuration, data EEPROM.
  std::vector<uint16_t> Words() const {
    // 1024 program words, 8 ID and configuration words and 128 data EEPROM words: 1160 in all.
    std::vector<uint16_t> w;
    for (uint32_t i = 0; i < 1024; ++i) w.push_back(s.buf.Word(i));
    for (uint32_t i = 0x2000; i < 0x2008; ++i) w.push_back(s.buf.Word(i));
    for (uint32_t i = 0x2100; i < 0x2180; ++i) w.push_back(s.buf.Word(i));
    return w;
  }
};

TEST_F(PicFiles, HexAndSRecordSavesKeepConfigurationAndIds) {
  const std::vector<uint16_t> before = Words();
  for (int filter : {2, 3}) {
    SCOPED_TRACE(filter);
    FileResult r = SaveCommand(s, Path("pic"), filter);
    ASSERT_TRUE(r);
    ClearBuf(s, 1);
    PicOf(s).PicConfigWord = 0;
    ASSERT_TRUE(LoadFile(s, r.path));
    EXPECT_EQ(Words(), before);
    EXPECT_EQ(PicOf(s).PicConfigWord, 0x3F31);
    EXPECT_EQ(PicOf(s).PicIdValue, 0xABCD);
    EXPECT_EQ(s.buf.DeviceSize, 1024u);
  }
  // The HEX file holds exactly the regions of the layout.
  SaveCommand(s, Path("layout.hex"), 2);
  const std::vector<std::string> lines = Lines(Slurp(Path("layout.hex")));
  // The program's 2048 bytes take 128 lines. Word 0x2000 is byte 0x4000, one line of 8 words for
  // IDs and configuration. Word 0x2100 is byte 0x4200, 256 bytes or 16 lines of data EEPROM. Then
  // the end record.
  ASSERT_EQ(lines.size(), 2048 / 16 + 1 + 256 / 16 + 1);
  EXPECT_EQ(lines[128].substr(0, 9), ":10400000");
  EXPECT_EQ(lines[129].substr(0, 9), ":10420000");
}

TEST_F(PicFiles, LoadMasksWordsAndCountsUsedWords) {
  s.profile.Skip0xFF = true;
  SetBufferSize(s, 1024);
  PicOf(s).PicProgramSize = 1024;
  // Bytes are little-endian words: FF FF gives 0xFFFF, which the mask makes 0x3FFF, and 23 41
  // gives 0x4123, which becomes 0x0123. Byte address 0x246 is word 0x123.
  std::string hex = Rec(0, 0, Bytes({0xFF, 0xFF, 0x23, 0x41}));          // 0xFFFF, 0x4123
  hex += Rec(0, 0x246, Bytes({0x45, 0x01}));                              // word 0x123 = 0x0145
  hex += Rec(0, 0x4000, Bytes({0x01, 0, 0x02, 0, 0x03, 0, 0x04, 0}));    // ID 1234
  hex += Rec(0, 0x400E, Bytes({0xF1, 0xFF}));                             // configuration 0xFFF1
  ASSERT_TRUE(LoadFile(s, Put("p.hex", hex)));
  EXPECT_EQ(s.buf.Word(0), 0x3FFF);
  EXPECT_EQ(s.buf.Word(1), 0x0123);
  EXPECT_EQ(s.buf.Word(0x2007), 0x3FF1);
  EXPECT_EQ(PicOf(s).PicConfigWord, 0xFFF1);  // taken before the mask, as the word stood in the file
  EXPECT_EQ(PicOf(s).PicIdValue, 0x1234);
  // With Skip0xFF, 0x124 is one past word 0x123, the highest program word the file sets; without
  // it the count is the full program size.
  EXPECT_EQ(PicOf(s).PicUsedWords, 0x124u);

  s.profile.Skip0xFF = false;
  ASSERT_TRUE(LoadFile(s, Put("p.hex", hex)));
  EXPECT_EQ(PicOf(s).PicUsedWords, 1024u);
}

TEST_F(PicFiles, AFailedLoadKeepsTheWordsAndPicValues) {
  s.buf.SetWord(0x10, 0xC123);  // bits above 14 that a load's mask would clear
  PicOf(s).PicConfigWord = 0x1111;
  PicOf(s).PicIdValue = 0x2222;
  PicOf(s).PicUsedWords = 0x333;
  const std::vector<uint16_t> before = Words();
  // Two good records, program word 0 and the configuration word, come before the failing third
  // line, and neither may change the words or the PIC values.
  const std::string hex = Rec(0, 0, Bytes({0x01, 0x00})) + Rec(0, 0x400E, Bytes({0xF1, 0x3F})) + ":01002000AB33\r\n";
  EXPECT_FALSE(LoadFile(s, Put("p.hex", hex)));
  EXPECT_EQ(ui.Last().text, "Błąd odczytu sumy kontrolnej! ");
  EXPECT_EQ(Words(), before);
  EXPECT_EQ(s.buf.Word(0x10), 0xC123);
  EXPECT_EQ(PicOf(s).PicConfigWord, 0x1111);
  EXPECT_EQ(PicOf(s).PicIdValue, 0x2222);
  EXPECT_EQ(PicOf(s).PicUsedWords, 0x333u);
}

TEST_F(PicFiles, BinarySaveWarnsAndWritesTheWords) {
  FileResult r = SaveCommand(s, Path("pic.bin"), 1);
  ASSERT_TRUE(r);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], "Zły format danych" + std::string(42, ' '));
  // The 1024 program words are written as 2048 bytes despite the warning box. Afterwards the
  // filter preset is expected to be 2, which is HEX.
  EXPECT_EQ(Slurp(r.path), BufferBytes(0, 2048));
  EXPECT_EQ(SaveFilterPreset(s), 2);
}

TEST_F(FileFixture, TwelveBitPicHexLayout) {
  s.profile.DeviceType = DeviceType::PicOtp12;
  s.profile.PicMode = true;
  PicOf(s).Pic12BitCore = true;
  SetBufferSize(s, 512);
  PicOf(s).PicProgramSize = 512;
  PicOf(s).PicIdAddress = 512;
  PicOf(s).PicConfigAddress = 0xFFF;
  ClearBuf(s, 1);
  // Word 0xFFF is byte 0x1FFE. 0x0FEA is written as EA 0F, with checksum 0x100 - ((2 + 0x1F + 0xFE
  // + 0xEA + 0x0F) & 0xFF) = 0xE8.
  s.buf.SetWord(0xFFF, 0x0FEA);
  ASSERT_TRUE(SaveCommand(s, Path("p12"), 2));
  const std::vector<std::string> lines = Lines(Slurp(Path("p12.HEX")));
  ASSERT_EQ(lines.size(), 1024 / 16 + 1 + 1 + 1);
  EXPECT_EQ(lines[64], ":080400000000000000000000F4");
  EXPECT_EQ(lines[65], ":021FFE00EA0FE8");
}

// ---- safe saving ---------------------------------------------------------------------

TEST_F(Files, FailedSaveLeavesTheOldFileWhole) {
  const std::string old = RandomBytes(100, 5);
  const std::string target = Put("keep.bin", old);
  SetBufferSize(s, 0x10000);
  // A size limit makes the write fail part way, as a full disk would.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // A 0x10000-byte binary cannot fit in 4096 bytes.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  FileResult r = SaveCommand(s, target, 1);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(r);
  EXPECT_EQ(ui.Last().text, "Błąd zapisu...  keep.bin: plik zbyt duży");
  EXPECT_EQ(ui.Last().kind, kError);
  EXPECT_EQ(Slurp(target), old);
  // The old file is left untouched, and no other name remains in the folder.
  EXPECT_EQ(Listing(), std::vector<std::string>{"keep.bin"});  // no temporary file left

  // A folder in the way cannot be opened for writing.
  std::filesystem::create_directory(Path("sub.bin"));
  EXPECT_FALSE(SaveCommand(s, Path("sub.bin"), 1));
  EXPECT_EQ(ui.Last().text, "Błąd otwarcia...  sub.bin: to jest folder");
  // The parent folder does not exist, and the message names only x.bin.
  EXPECT_FALSE(SaveCommand(s, Path("nowhere/x.bin"), 1));
  EXPECT_EQ(ui.Last().text, "Błąd otwarcia...  x.bin: nie ma takiego pliku ani folderu");
}

TEST_F(Files, SaveReplacesTheFileKeepingItsModeAndLinks) {
  SetBufferSize(s, 0x100);
  Fill(RandomBytes(0x100, 6));
  const std::string target = Put("t.bin", "old");
  chmod(target.c_str(), 0640);
  std::filesystem::create_symlink(target, Path("link.bin"));
  // Saving through the link must keep link.bin a link, write to t.bin, keep t.bin's 0640 mode and
  // leave no extra file.
  ASSERT_TRUE(SaveCommand(s, Path("link.bin"), 1));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.bin")));
  EXPECT_EQ(Slurp(target), BufferBytes(0, 0x100));
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"link.bin", "t.bin"}));
}

TEST_F(Files, SaveFileTakesFormatFromTheNameAndSizeForOneWrite) {
  SetBufferSize(s, 0x8000);
  Fill(RandomBytes(0x100, 7));
  // The format comes from the .s19 name, and the size 0x100 holds for this write only: DeviceSize
  // stays 0x8000, and the file has 16 lines plus the end.
  FileResult r = SaveFile(s, Path("c.s19"), 0x100);
  ASSERT_TRUE(r);
  EXPECT_EQ(s.buf.DeviceSize, 0x8000u);
  EXPECT_EQ(Lines(Slurp(r.path)).size(), 0x100u / 16 + 1);
  EXPECT_EQ(SaveFormatFor("a.HEX"), SaveFormat::Hex);
  EXPECT_EQ(SaveFormatFor("a.eep"), SaveFormat::Eep);
  EXPECT_EQ(SaveFormatFor("a.s3"), SaveFormat::SRecord);
  EXPECT_EQ(SaveFormatFor("a.rom"), SaveFormat::Rom);
  // Only the last path part's extension counts. "a" has none, so the folder's .hex gives no HEX.
  EXPECT_EQ(SaveFormatFor("dir.hex/a"), SaveFormat::Bin);
}

}  // namespace
}  // namespace tilvar
