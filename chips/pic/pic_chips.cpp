// The PIC microcontrollers: each chip's record, and the device menu's leaves
// that select them.
#include "chips/pic/pic_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"

namespace tilvar {

namespace {

using H = Handler;
using enum DeviceType;

// The common part: words of program memory, the pulse pair the selection
// sets (tWP 10 ticks; tWC the OTP pulse, which the flash parts do not use),
// the device ID at 0x2006 where the part has one (its revision bits masked).
constexpr ChipRecord Words(std::string_view name, uint32_t words, CellLayout cells, Ticks tWC, int32_t package,
                           uint16_t deviceId = 0, uint32_t page = 0) {
  return {.name = name,
          .size = words,
          .cells = cells,
          .page = page,
          .programPulse = 10_ticks,
          .writeCycle = tWC,
          .id = deviceId ? ChipId(0, deviceId, 0x3FE0) : ChipId(),
          .package = package,
          .virtualChip = name};
}
constexpr ChipRecord Flash(std::string_view name, uint32_t words, int32_t package, uint16_t deviceId = 0,
                           uint32_t page = 0) {
  return Words(name, words, CellLayout::PicWords14, {}, package, deviceId, page);
}
// One OTP programming pulse lasts 200 ticks.
constexpr ChipRecord Otp14(std::string_view name, uint32_t words, int32_t package = 16) {
  return Words(name, words, CellLayout::PicWords14, 200_ticks, package);
}
constexpr ChipRecord Otp12(std::string_view name, uint32_t words, int32_t package = 12) {
  return Words(name, words, CellLayout::PicWords12, 200_ticks, package);
}

// The editor's boxes (slots 1..8: WatchDog, Power-up Timer, MCLRE, Brown-out,
// LowVoltage, CP EEPROM, WRT, Debugger) each group of parts shows.
constexpr uint8_t Slots(std::initializer_list<int> slots) {
  uint8_t m = 0;
  for (int k : slots) m = static_cast<uint8_t>(m | 1u << (k - 1));
  return m;
}
constexpr uint8_t k16F84Boxes = Slots({1, 2});
constexpr uint8_t k16F62xBoxes = Slots({1, 2, 3, 4, 5, 6});
constexpr uint8_t k16F81xBoxes = Slots({1, 2, 3, 4, 5, 6, 7, 8});
constexpr uint8_t k16F87xBoxes = Slots({1, 2, 4, 5, 6, 7, 8});
constexpr uint8_t k16F87xABoxes = Slots({1, 2, 4, 5, 6, 8});
constexpr uint8_t k12F6xxBoxes = Slots({1, 2, 3, 4, 6, 7});
constexpr uint8_t kOtp12Boxes = Slots({1, 3});
constexpr uint8_t kOtp14Boxes = Slots({1, 2, 4});
constexpr uint8_t k12C67xBoxes = Slots({1, 2, 3});

// The families' parts. The host waits programCycle for a self-timed program
// cycle of the flash parts; the write times are those the selection has
// always used (the 16F84A's 6 ms against the caption's 5 ms and the sheet's
// 4 ms typical).
constexpr PicChip F84(std::string_view name, uint32_t words, Micros cycle, uint16_t id, uint16_t cfgMask,
                      uint16_t addend = 0) {
  return {.chip = Flash(name, words, 16, id), .programCycle = cycle, .eepromBytes = 64, .configRow = 4,
          .namePage = 3, .configMask = cfgMask, .blankSum = 0x3BFF, .sumAddend = addend, .boxes = k16F84Boxes};
}
constexpr PicChip F62x(std::string_view name, uint32_t words, int row, int page, uint16_t blankSum, uint16_t id) {
  return {.chip = Flash(name, words, 16, id), .programCycle = 13000_us, .eepromBytes = 128, .configRow = row,
          .namePage = page, .configMask = 0x3DFF, .blankSum = blankSum, .boxes = k16F62xBoxes};
}
// Four-word rows, externally timed.
constexpr PicChip F81x(std::string_view name, uint32_t words, uint32_t eeprom, uint16_t blankSum, uint16_t id) {
  return {.chip = Flash(name, words, 16, id, 8), .programCycle = 2000_us, .eepromBytes = eeprom, .configRow = 15,
          .namePage = 15, .configMask = 0x3FFF, .blankSum = blankSum, .boxes = k16F81xBoxes, .wrtCaption = "CCPMX",
          .brownOutLabel = TN("Zapis blokady")};
}
constexpr PicChip F87x(std::string_view name, uint32_t words, uint32_t eeprom, int row, int page, uint16_t blankSum,
                       uint16_t id) {
  return {.chip = Flash(name, words, 16877, id), .programCycle = 6000_us, .eepromBytes = eeprom, .configRow = row,
          .namePage = page, .configMask = 0x3BFF, .blankSum = blankSum, .boxes = k16F87xBoxes};
}
// Eight-word rows, self-timed.
constexpr PicChip F87xA(std::string_view name, uint32_t words, uint32_t eeprom, int page, uint16_t blankSum,
                        uint16_t id) {
  return {.chip = Flash(name, words, 16877, id, 16), .programCycle = 2000_us, .eepromBytes = eeprom, .configRow = 10,
          .namePage = page, .configMask = 0x2FCF, .blankSum = blankSum, .boxes = k16F87xABoxes,
          .brownOutLabel = TN("Zapis blokady")};
}
// The factory calibration in the last word, kept by the erase.
constexpr PicChip F6xx(std::string_view name, int32_t package, const char* mclre, uint16_t id) {
  return {.chip = Flash(name, 1024, package, id), .programCycle = 12000_us, .eepromBytes = 128, .configRow = 14,
          .namePage = 14, .configMask = 0x01FF, .blankSum = 0xBE00, .boxes = k12F6xxBoxes, .mclreCaption = mclre,
          .wrtCaption = TN("Kod blokady "), .codeProtectLabel = TN("Gap    ")};
}
constexpr PicChip C5xx(std::string_view name, uint32_t words, uint16_t blankSum, bool osccalKept) {
  return {.chip = Otp12(name, words), .type = PicOtp12, .configRow = 0, .namePage = 0, .configMask = 0x1F,
          .blankSum = blankSum, .osccalKept = osccalKept, .boxes = kOtp12Boxes, .mclreCaption = "MCLRE/GP3"};
}
constexpr PicChip C6xx(std::string_view name, uint32_t words, int row, int page, uint16_t blankSum,
                       int32_t package = 16) {
  return {.chip = Otp14(name, words, package), .type = PicOtp14, .configRow = row, .namePage = page,
          .configMask = 0x3F7F, .blankSum = blankSum, .boxes = kOtp14Boxes};
}
// The runs leave the last word, the calibration, to the chip.
constexpr PicChip C67x(std::string_view name, uint32_t words, int row, uint16_t blankSum) {
  return {.chip = Otp14(name, words, 12), .type = PicOtp14, .configRow = row, .namePage = row, .configMask = 0x3F7F,
          .blankSum = blankSum, .osccalPastSize = true, .boxes = k12C67xBoxes, .mclreCaption = "MCLRE/GP3"};
}

// clang-format off
constexpr PicChip kChips[] = {
    F84("PIC16C84", 1024, 12000_us, 0, 0x001F, 0x3FE0),
    F84("PIC16F84", 1024, 12000_us, 0, 0x3FFF),
    F84("PIC16F84A", 1024, 6000_us, 0x0560, 0x3FFF),
    F84("PIC16F83", 512, 12000_us, 0, 0x3FFF),
    F62x("PIC16F627", 1024, 5, 4, 0x39FF, 0x07A0),
    F62x("PIC16F628", 2048, 5, 5, 0x35FF, 0x07C0),
    F62x("PIC16F627A", 1024, 13, 13, 0x1DFF, 0x1040),
    F62x("PIC16F628A", 2048, 13, 13, 0x1BFE, 0x1060),
    F81x("PIC16F818", 1024, 128, 0x3BFF, 0x04C0),
    F81x("PIC16F819", 2048, 256, 0x37FF, 0x04E0),
    F87x("PIC16F870", 2048, 64, 6, 3, 0x33FF, 0x0D00),
    F87x("PIC16F871", 2048, 64, 6, 3, 0x33FF, 0x0D20),
    F87x("PIC16F872", 2048, 64, 6, 3, 0x33FF, 0x08E0),
    F87x("PIC16F873", 4096, 128, 7, 6, 0x2BFF, 0x0960),
    F87x("PIC16F874", 4096, 128, 7, 6, 0x2BFF, 0x0920),
    F87x("PIC16F876", 8192, 256, 7, 7, 0x1BFF, 0x09E0),
    F87x("PIC16F877", 8192, 256, 7, 7, 0x1BFF, 0x09A0),
    F87xA("PIC16F873A", 4096, 128, 9, 0x1FCF, 0x0E40),
    F87xA("PIC16F874A", 4096, 128, 9, 0x1FCF, 0x0E60),
    F87xA("PIC16F876A", 8192, 256, 10, 0x1BFF, 0x0E00),
    F87xA("PIC16F877A", 8192, 256, 10, 0x1BFF, 0x0E20),
    F6xx("PIC12F629", 12, "MCLRE/GP3", 0x0F80),
    F6xx("PIC12F675", 12, "MCLRE/GP3", 0x0FC0),
    F6xx("PIC16F630", 16505, "MCLRE/RA3", 0x10C0),
    F6xx("PIC16F676", 16505, "MCLRE/RA3", 0x10E0),
    C5xx("PIC12C508", 512, 0xEE20, true),
    C5xx("PIC12CE518", 512, 0xEE20, true),
    C5xx("PIC12C509", 1024, 0xEC20, true),
    C5xx("PIC12CE519", 1024, 0xEC20, true),
    C5xx("PIC12C508JW", 512, 0xEE20, false),
    C5xx("PIC12C509JW", 1024, 0xEC20, false),
    {.chip = Otp12("PIC16C505", 1024, 16505), .type = PicOtp12, .configRow = 9, .namePage = 8, .configMask = 0x0FFF,
     .blankSum = 0xFC00, .osccalKept = true, .boxes = kOtp12Boxes, .mclreCaption = "MCLRE/RB3"},
    C6xx("PIC16C620", 512, 1, 3, 0x3D7F),
    C6xx("PIC16C621", 1024, 2, 1, 0x3B7F),
    C6xx("PIC16C622", 2048, 3, 2, 0x377F),
    C6xx("PIC16CE623", 512, 1, 3, 0x3D7F),
    C6xx("PIC16CE624", 1024, 2, 1, 0x3B7F),
    C6xx("PIC16CE625", 2048, 3, 2, 0x377F),
    C67x("PIC12C671", 1023, 11, 0xFC00),
    C67x("PIC12CE673", 1023, 11, 0xFC00),
    C67x("PIC12C672", 2047, 12, 0xF800),
    C67x("PIC12CE674", 2047, 12, 0xF800),
    C6xx("PIC16C710", 512, 8, 3, 0x3DFF),
    C6xx("PIC16C711", 1024, 8, 3, 0x3BFF),
    C6xx("PIC16C62A", 2048, 3, 2, 0x377F, 16877),
    C6xx("PIC16C64A", 2048, 3, 2, 0x377F, 16877),
    C6xx("PIC16C72", 2048, 3, 2, 0x377F, 16877),
    C6xx("PIC16C63", 4096, 3, 2, 0x2F7F, 16877),
    C6xx("PIC16C65A", 4096, 3, 2, 0x2F7F, 16877),
    C6xx("PIC16C73A", 4096, 3, 2, 0x2F7F, 16877),
    C6xx("PIC16C74A", 4096, 3, 2, 0x2F7F, 16877),
    C6xx("PIC16C66", 8192, 3, 2, 0x1F7F, 16877),
    C6xx("PIC16C67", 8192, 3, 2, 0x1F7F, 16877),
    C6xx("PIC16C76", 8192, 3, 2, 0x1F7F, 16877),
    C6xx("PIC16C77", 8192, 3, 2, 0x1F7F, 16877),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuMikroprocesorPic[] = {
    G(0, TN("Mikroprocesor PIC")),
    G(1, "PIC 16x84"),
    L(2, "PIC 16C84", 301, H::M12C, C("PIC16C84"), kDisabled),
    L(2, "PIC 16F84", 302, H::M12C, C("PIC16F84")),
    L(2, "PIC 16F84A  (P 5mS)", 303, H::M12C, C("PIC16F84A")),
    L(2, "PIC 16F83", 304, H::M12C, C("PIC16F83"), kDisabled),
    G(1, "PIC 16F62x"),
    L(2, "PIC 16F627", 401, H::M12C, C("PIC16F627")),
    L(2, "PIC 16F628", 402, H::M12C, C("PIC16F628")),
    L(2, "PIC 16F627A", 403, H::M12C, C("PIC16F627A")),
    L(2, "PIC 16F628A", 404, H::M12C, C("PIC16F628A")),
    L(2, "PIC 16F818", 411, H::M12C, C("PIC16F818")),
    L(2, "PIC 16F819", 412, H::M12C, C("PIC16F819")),
    G(1, "PIC 16F87x   ( ICSP )"),
    L(2, "PIC16F870", 501, H::M12C, C("PIC16F870")),
    L(2, "PIC16F871", 501, H::M12C, C("PIC16F871")),
    L(2, "PIC16F872", 501, H::M12C, C("PIC16F872")),
    L(2, "PIC 16F873", 502, H::M12C, C("PIC16F873")),
    L(2, "PIC 16F874", 502, H::M12C, C("PIC16F874")),
    L(2, "PIC 16F876", 503, H::M12C, C("PIC16F876")),
    L(2, "PIC 16F877", 503, H::M12C, C("PIC16F877")),
    L(2, "PIC 16F873A", 512, H::M12C, C("PIC16F873A")),
    L(2, "PIC 16F874A", 512, H::M12C, C("PIC16F874A")),
    L(2, "PIC 16F876A", 513, H::M12C, C("PIC16F876A")),
    L(2, "PIC 16F877A", 513, H::M12C, C("PIC16F877A")),
    G(1, "PIC 12F6xx"),
    L(2, "PIC12F629", 601, H::M12C, C("PIC12F629")),
    L(2, "PIC12F675", 601, H::M12C, C("PIC12F675")),
    L(2, "PIC16F630", 610, H::M12C, C("PIC16F630")),
    L(2, "PIC16F676", 610, H::M12C, C("PIC16F676")),
    G(1, "PIC 18Fxxx   ( ICSP ) ", kDisabled),
    L(2, "PIC18F242", 0, H::PIC18F),
    N(2, "PIC18F248"),
    N(2, "PIC18F252"),
    N(2, "PIC18F258"),
    N(2, "PIC18F442"),
    N(2, "PIC18F448"),
    N(2, "PIC18F452"),
    N(2, "PIC18F458"),
    S(1),
    G(1, "PIC 12Cx5xx"),
    L(2, "12C508/A  (OTP)", 101, H::M12C, C("PIC12C508")),
    L(2, "12CE518     (OTP)", 101, H::M12C, C("PIC12CE518")),
    L(2, "12C509/A  (OTP)", 102, H::M12C, C("PIC12C509")),
    L(2, "12CE519     (OTP)", 102, H::M12C, C("PIC12CE519")),
    L(2, "12C508JW", 103, H::M12C, C("PIC12C508JW")),
    L(2, "12C509JW ", 104, H::M12C, C("PIC12C509JW")),
    G(1, "PIC 16Cxxxx"),
    L(2, "PIC16C505       (OTP)", 121, H::M12C, C("PIC16C505")),
    L(2, "PIC16C620/A", 201, H::M12C, C("PIC16C620")),
    L(2, "PIC16C621/A", 202, H::M12C, C("PIC16C621")),
    L(2, "PIC16C622/A", 203, H::M12C, C("PIC16C622")),
    L(2, "PIC16CE623 ", 204, H::M12C, C("PIC16CE623")),
    L(2, "PIC16CE624", 205, H::M12C, C("PIC16CE624")),
    L(2, "PIC16CE625", 206, H::M12C, C("PIC16CE625")),
    L(2, "PIC12C671     (0x3FE)", 231, H::M12C, C("PIC12C671"), kDisabled),
    L(2, "PIC12CE673  (0x3FE)", 231, H::M12C, C("PIC12CE673"), kDisabled),
    L(2, "PIC12C672    (0X7FE)", 232, H::M12C, C("PIC12C672"), kDisabled),
    L(2, "PIC12CE674  (0x7FE)", 232, H::M12C, C("PIC12CE674"), kDisabled),
    G(1, "PIC 16C71x"),
    L(2, "PIC 16C710", 207, H::M12C, C("PIC16C710")),
    L(2, "PIC 16C711", 208, H::M12C, C("PIC16C711")),
    G(1, "PIC 16Cxxx", kDisabled),
    N(2, "PIC 16C62"),
    L(2, "PIC 16C62A/62B", 210, H::M12C, C("PIC16C62A")),
    N(2, "PIC 16C64"),
    L(2, "PIC 16C64A", 210, H::M12C, C("PIC16C64A")),
    L(2, "PIC 16C72/72A", 210, H::M12C, C("PIC16C72")),
    N(2, "PIC 16C65 "),
    L(2, "PIC 16C63/63A", 211, H::M12C, C("PIC16C63")),
    L(2, "PIC 16C65A/65B", 211, H::M12C, C("PIC16C65A")),
    N(2, "PIC 16C73"),
    L(2, "PIC 16C73A/73B", 211, H::M12C, C("PIC16C73A")),
    N(2, "PIC 16C74"),
    L(2, "PIC 16C74A/74B", 211, H::M12C, C("PIC16C74A")),
    L(2, "PIC 16C66", 212, H::M12C, C("PIC16C66")),
    L(2, "PIC 16C67", 212, H::M12C, C("PIC16C67")),
    L(2, "PIC 16C76", 212, H::M12C, C("PIC16C76")),
    L(2, "PIC 16C77", 212, H::M12C, C("PIC16C77")),
};
// clang-format on

}  // namespace

const PicChip* PicRecord(const ChipRecord* r) { return RecordIn(kChips, r); }

std::vector<MenuFragment> PicMenus() { return {{"Mikroprocesor PIC", kMenuMikroprocesorPic}}; }

}  // namespace tilvar
