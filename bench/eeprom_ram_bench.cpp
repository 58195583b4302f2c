// Program and verify a 512 KiB AT28C040 (256-byte pages), and the SRAM test
// of a 128 KiB 628128, on the virtual board: the virtual time is what the run
// would take on a real port, the host time what it costs us. Target: host
// time under 1/50 of the virtual time.
#include <benchmark/benchmark.h>

#include "program_verify.h"

#include "chips/eeprom/eeprom.h"
#include "chips/eeprom/ram.h"
#include "support/leaves.h"

namespace {

using namespace tilvar;

void Fit(test::BoardSession& f) { f.Fit(test::SelectedVirtualChip(f.s)); }

void BM_Program_Verify_AT28C040(benchmark::State& state) {
  bench::MeasureProgramVerify(state, [](test::BoardSession& f) {
    AT28Cxxx_Click(f.s, test::ItemOf("AT28C040  (256)"));
    Fit(f);
    const uint32_t size = f.s.buf.DeviceSize;
    for (uint32_t a = 0; a < size; ++a) f.s.buf.Set(a, static_cast<uint8_t>(a * 131 + (a >> 9)));
    f.s.buf.DataLength = size;
  });
}
BENCHMARK(BM_Program_Verify_AT28C040)->Unit(benchmark::kSecond)->Iterations(1);

// The SRAM test is the program command of an SRAM (no file).
void BM_SramTest628128(benchmark::State& state) {
  bench::MeasureCommands(
      state, {Command::Program},
      [](test::BoardSession& f) {
        SRAM_Click(f.s, test::ItemOf("628128  128KB"));
        Fit(f);
      },
      [](test::BoardSession&) {});
}
BENCHMARK(BM_SramTest628128)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
