// The EPROMs: each chip's record, and the device menu's leaves that select
// them.
#include "chips/eprom/eprom_chips.h"

#include <vector>

#include "chips/common/record_named.h"
#include "core/menu_rows.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

using H = Handler;
using P = EpromProgramming;

// Program pulses in ticks of 8.381e-7 s, each from its parts' sheets (the
// pulse lasts one tick longer: the register write that ends it).
constexpr Ticks kPulse100us = 119_ticks;      // Quick-Pulse / Express parts: tPW 95-105 us
constexpr Ticks kPulse50us = 59_ticks;        // 27C080 "50 us", 16-bit 27C400..27C322: tPW 47.5-52.5 us
constexpr Ticks kPulse1ms = 1200_ticks;       // NMOS int_eligent parts: tPW 0.95-1.05 ms
constexpr Ticks kPulse50ms = 59659_ticks;     // 2732 / 27C32: tPW 45-55 ms
constexpr Ticks kHalfPulse50ms = 29830_ticks; // 2716 / 27C16: the pulse is two waits of it, 45-55 ms

// The recovery wait after a pulse, per group.
constexpr Ticks kCmosRecovery = 20_ticks;
constexpr Ticks kNmosRecovery = 50_ticks;

constexpr const char* kAdapter40 = "EPROM 16bit (DIP40)";
constexpr const char* kAdapter42 = "EPROM 16bit (DIP42)";

struct Part {
  std::string_view name;
  uint32_t bytes;
  int32_t package;
  int32_t dipPattern;
  bool epr64;
  Ticks pulse;
  P programming;
};

// A byte-wide UV part of the 27Cxxx (CMOS) or 27xxx (NMOS) group.
constexpr EpromChip Uv(DeviceType type, Ticks recovery, const Part& p) {
  return {.chip = {.name = p.name,
                   .size = p.bytes,
                   .programPulse = p.pulse,
                   .writeCycle = recovery,
                   .package = p.package,
                   .dipPattern = p.dipPattern,
                   .virtualChip = p.name},
          .type = type,
          .epr64 = p.epr64,
          .programming = p.programming};
}
constexpr EpromChip Cmos(const Part& p) { return Uv(DeviceType::Eprom27C, kCmosRecovery, p); }
constexpr EpromChip Nmos(const Part& p) { return Uv(DeviceType::Eprom27, kNmosRecovery, p); }

// A 16-bit part on the EPROM adapter, which shows each word as two bytes.
constexpr EpromChip Wide(const Part& p, const char* adapter, ChipId id = {}) {
  EpromChip c = Cmos(p);
  c.chip.cells = CellLayout::Words16;
  c.chip.size = p.bytes / 2;
  c.chip.adapter = adapter;
  c.chip.id = id;
  return c;
}

// The electrically erasable parts behind the 27C pinouts: the W27E/W27C
// sheets (and the MX26C4000's) allow a program pulse of 95-105 us and give
// every further pulse the same width, the SST27SF takes 20 us and more.
constexpr EpromChip Erasable(std::string_view name, std::string_view virtualChip, uint32_t bytes, int32_t package,
                             int32_t dipPattern, bool epr64, P programming) {
  return {.chip = {.name = name,
                   .size = bytes,
                   .programPulse = kPulse100us,
                   .writeCycle = 15_ticks,
                   .package = package,
                   .dipPattern = dipPattern,
                   .virtualChip = virtualChip},
          .type = DeviceType::EeEprom,
          .epr64 = epr64,
          .programming = programming};
}

// The DIP32 parts with a separate program pin and program routines of their
// own: MX26C1000/2000 the command register's quick-pulse program (tWP 5, tWC
// 25), SST37VF one 15 us byte program (tWP 30, tWC 20).
constexpr EpromChip OwnRoutines(DeviceType type, Ticks pulse, Ticks cycle, std::string_view name, uint32_t bytes,
                                int32_t dipPattern, ChipId id) {
  return {.chip = {.name = name,
                   .size = bytes,
                   .programPulse = pulse,
                   .writeCycle = cycle,
                   .id = id,
                   .package = 32,
                   .dipPattern = dipPattern,
                   .virtualChip = name},
          .type = type,
          .epr64 = true};
}
constexpr EpromChip Mx26c(std::string_view name, uint32_t bytes, int32_t dipPattern, ChipId id) {
  return OwnRoutines(DeviceType::Mx26C, 5_ticks, 25_ticks, name, bytes, dipPattern, id);
}
constexpr EpromChip Sst37(std::string_view name, uint32_t bytes, int32_t dipPattern, ChipId id) {
  return OwnRoutines(DeviceType::Sst37VF, 30_ticks, 20_ticks, name, bytes, dipPattern, id);
}

// The M87C256: the address latch on ASVPP keeps C0 cleared for the whole
// run, so it has routines of its own.
constexpr EpromChip M87c256() {
  EpromChip c = Cmos({"M87C256", 0x8000, 28, 3, false, kPulse100us, P::Own});
  c.type = DeviceType::M87C256;
  return c;
}

// clang-format off
constexpr EpromChip kChips[] = {
    Cmos({"27C16", 2048, 2716, 27, false, kHalfPulse50ms, P::PulsePair}),
    Cmos({"27C32", 4096, 2732, 9, false, kPulse50ms, P::TwoPass}),
    Cmos({"27C64", 8192, 28, 1, true, kPulse100us, P::VerifyAtVpp}),
    Cmos({"27C128", 0x4000, 28, 2, true, kPulse100us, P::VerifyAtVpp}),
    Cmos({"27C256", 0x8000, 28, 3, false, kPulse100us, P::VerifyAtVcc}),
    M87c256(),
    Cmos({"27C512", 0x10000, 28, 4, false, kPulse100us, P::TwoPass}),
    Cmos({"27C010", 0x20000, 32, 16, true, kPulse100us, P::VerifyAtVpp}),
    Cmos({"27C020", 0x40000, 32, 16, true, kPulse100us, P::VerifyAtVpp}),
    Cmos({"27C040", 0x80000, 32, 10, false, kPulse100us, P::VerifyAtVcc}),
    Cmos({"27C080", 0x100000, 32, 21, false, kPulse100us, P::TwoPass}),
    Cmos({"AT27C080", 0x100000, 32, 21, false, kPulse50us, P::TwoPass}),
    Wide({"27C1024", 0x20000, 8749, 7, true, kPulse100us, P::VerifyAtVpp}, kAdapter40),
    Wide({"27C2048", 0x40000, 8749, 7, true, kPulse100us, P::VerifyAtVpp}, kAdapter40),
    Wide({"27C4096", 0x80000, 8749, 10, false, kPulse100us, P::VerifyAtVcc}, kAdapter40),
    Wide({"M27C4002", 0x80000, 8749, 10, false, kPulse100us, P::VerifyAtVcc}, kAdapter40, ChipId(0x20, 0x44)),
    Wide({"27C400", 0x80000, 8749, 32, false, kPulse50us, P::VerifyAtVcc}, kAdapter42),
    Wide({"27C800", 0x100000, 8749, 32, false, kPulse50us, P::VerifyAtVcc}, kAdapter42),
    Wide({"27C160", 0x200000, 8749, 32, false, kPulse50us, P::VerifyAtVcc}, kAdapter42),
    Wide({"27C322", 0x400000, 8749, 33, false, kPulse50us, P::TwoPass}, kAdapter42),

    Nmos({"2716", 2048, 2716, 27, false, kHalfPulse50ms, P::PulsePair}),
    Nmos({"2732", 4096, 2732, 9, false, kPulse50ms, P::TwoPass}),
    Nmos({"2764", 8192, 28, 1, true, kPulse1ms, P::VerifyAtVpp}),
    Nmos({"27128", 0x4000, 28, 2, true, kPulse1ms, P::VerifyAtVpp}),
    Nmos({"27256", 0x8000, 28, 3, false, kPulse1ms, P::VerifyAtVcc}),
    Nmos({"27512", 0x10000, 28, 4, false, kPulse1ms, P::TwoPass}),
    Nmos({"27010", 0x20000, 32, 7, true, kPulse1ms, P::VerifyAtVpp}),
    Nmos({"27020", 0x40000, 32, 7, true, kPulse1ms, P::VerifyAtVpp}),
    Nmos({"27040", 0x80000, 32, 10, false, kPulse1ms, P::VerifyAtVcc}),

    // The Winbond captions stand for the W27E and W27C parts alike.
    Erasable("W27x256", "W27E256", 0x8000, 28, 3, false, P::VerifyAtVcc),
    Erasable("W27x512", "W27E512", 0x10000, 28, 4, false, P::TwoPass),
    Erasable("W27x010", "W27E010", 0x20000, 32, 7, true, P::VerifyAtVpp),
    Erasable("W27x020", "W27E020", 0x40000, 32, 7, true, P::VerifyAtVpp),
    Erasable("W27x040", "W27E040", 0x80000, 32, 10, false, P::VerifyAtVcc),
    Erasable("MX26C4000", "MX26C4000", 0x80000, 32, 10, false, P::VerifyAtVcc),
    Erasable("SST27SF256", "SST27SF256", 0x8000, 28, 3, false, P::VerifyAtVcc),
    Erasable("SST27SF512", "SST27SF512", 0x10000, 28, 4, false, P::TwoPass),
    Erasable("SST27SF010", "SST27SF010", 0x20000, 32, 7, true, P::VerifyAtVpp),
    Erasable("SST27SF020", "SST27SF020", 0x40000, 32, 7, true, P::VerifyAtVpp),
    Erasable("SST27SF040", "SST27SF040", 0x80000, 32, 10, false, P::VerifyAtVcc),
    Mx26c("MX26C1000", 0x20000, 7, ChipId(0xC2, 0xCF)),
    Mx26c("MX26C2000", 0x40000, 7, ChipId(0xC2, 0xC3)),
    Sst37("SST37VF512", 0x10000, 37, ChipId(0xBF, 0xC4)),
    Sst37("SST37VF010", 0x20000, 37, ChipId(0xBF, 0xC5)),
    Sst37("SST37VF020", 0x40000, 37, ChipId(0xBF, 0xC6)),
    Sst37("SST37VF040", 0x80000, 38, ChipId(0xBF, 0xC2)),
};
// clang-format on

constexpr const ChipRecord& C(std::string_view name) { return RecordNamed(kChips, name); }

// clang-format off
constexpr MenuRow kMenuEprom[] = {
    G(0, "EPROM"),
    G(1, "27Cxxx  "),
    L(2, "27C16  (TRK9)", 215, H::M27C, C("27C16")),
    L(2, "27C32  (TRK9)", 201, H::M27C, C("27C32")),
    L(2, "27C64", 202, H::M27C, C("27C64")),
    L(2, "27C128", 203, H::M27C, C("27C128")),
    L(2, "27C256", 204, H::M27C, C("27C256")),
    L(2, "M87C256", 501, H::M27C, C("M87C256")),
    L(2, "27C512", 205, H::M27C, C("27C512")),
    L(2, "27C010/1000/1001", 206, H::M27C, C("27C010")),
    L(2, "27C020/2000/2001", 207, H::M27C, C("27C020")),
    L(2, "27C040/4000/4001", 208, H::M27C, C("27C040")),
    L(2, "27C080/801   (TRK9)", 209, H::M27C, C("27C080")),
    L(2, "AT27C080 (pro 50uS)", 210, H::M27C, C("AT27C080")),
    S(2),
    L(2, "27C1024, 27C210", 301, H::M27C, C("27C1024")),
    L(2, "27C2048, 27C220", 302, H::M27C, C("27C2048")),
    N(2, "27C202", 302),
    L(2, "27C4096, 27C240", 303, H::M27C, C("27C4096")),
    L(2, "27C4002", 303, H::M27C, C("M27C4002")),
    S(2),
    L(2, "27C400", 401, H::M27C, C("27C400")),
    L(2, "27C800", 402, H::M27C, C("27C800")),
    L(2, "27C160", 403, H::M27C, C("27C160")),
    L(2, "27C322", 404, H::M27C, C("27C322")),
    G(1, "27xxx"),
    L(2, "2716  (TRK9)", 101, H::M27, C("2716")),
    L(2, "2732  (TRK9)", 102, H::M27, C("2732")),
    L(2, "2764", 103, H::M27, C("2764")),
    L(2, "27128", 104, H::M27, C("27128")),
    L(2, "27256", 105, H::M27, C("27256")),
    L(2, "27512", 106, H::M27, C("27512")),
    L(2, "27010", 107, H::M27, C("27010")),
    L(2, "27020", 108, H::M27, C("27020")),
    L(2, "27040", 109, H::M27, C("27040")),
};

constexpr MenuRow kMenuEpromKasowanyElektrycznie[] = {
    G(0, TN("EPROM kasowany elektrycznie")),
    G(1, "Winbond 27E/27C"),
    L(2, "W27x256   (Vpe 14V)", 1, H::M27E, C("W27x256")),
    L(2, "W27x512  (Vpe 14V)", 2, H::M27E, C("W27x512")),
    L(2, "W27x010  (Vpe 14V)", 3, H::M27E, C("W27x010")),
    L(2, "W27x020  (Vpe 14V)", 4, H::M27E, C("W27x020")),
    L(2, "W27x040  (Vpe 14V)", 5, H::M27E, C("W27x040")),
    G(1, "MTP MX26Cx000"),
    L(2, "MX26C1000", 101, H::MX26C, C("MX26C1000")),
    L(2, "MX26C2000", 102, H::MX26C, C("MX26C2000")),
    L(2, "MX26C4000 (Vep 12.5V)", 5, H::M27E, C("MX26C4000")),
    G(1, "SST27SFxxx"),
    L(2, "SST27SF256  (Vpe 12V)", 1, H::M27E, C("SST27SF256")),
    L(2, "SST27SF512  (Vpe 12V)", 2, H::M27E, C("SST27SF512")),
    L(2, "SST27SF010  (Vpe 12V)", 3, H::M27E, C("SST27SF010")),
    L(2, "SST27SF020  (Vpe 12V)", 4, H::M27E, C("SST27SF020")),
    L(2, "SST27SF040  (Vpe 12V)", 5, H::M27E, C("SST27SF040")),
    G(1, "SST37VFxxx (3.3V)"),
    L(2, "SST37VF512  (Vpe 12V)", 101, H::SST37VF, C("SST37VF512")),
    L(2, "SST37VF010  (Vpe 12V)", 102, H::SST37VF, C("SST37VF010")),
    L(2, "SST37VF020  (Vpe 12V)", 103, H::SST37VF, C("SST37VF020")),
    L(2, "SST37VF040  (Vpe 12V)", 104, H::SST37VF, C("SST37VF040")),
};
// clang-format on

}  // namespace

const EpromChip* EpromRecord(const ChipRecord* r) { return RecordIn(kChips, r); }
std::span<const EpromChip> EpromChips() { return kChips; }

std::vector<MenuFragment> EpromMenus() {
  return {{"EPROM", kMenuEprom}, {"EPROM kasowany elektrycznie", kMenuEpromKasowanyElektrycznie}};
}

}  // namespace tilvar
