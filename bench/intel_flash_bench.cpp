// Erase (39 blocks), program and verify a whole 2 MiB "i28F160 - B" on the
// virtual board: the virtual (hardware) time against the host time the
// simulation takes. The model's block erase runs its typical data-sheet time.
#include <benchmark/benchmark.h>

#include "program_verify.h"
#include "chips/flash28/intel_flash.h"
#include "sim/models/intel_wsm.h"
#include "support/leaves.h"

namespace {

using namespace tilvar;

void BM_Erase_Program_Verify_i28F160B(benchmark::State& state) {
  int blocks = 0;
  bench::MeasureCommands(
      state, {Command::Erase, Command::Program, Command::Verify},
      [](test::BoardSession& f) {
        i28Fx00_Click(f.s, test::ItemOf("i28F160 - B"));
        f.Fit(sim::MakeIntelWsm("i28F160-B"));
        const uint32_t size = f.s.buf.DeviceSize;
        for (uint32_t i = 0; i < size; ++i) f.s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
        f.s.buf.DataLength = size;
      },
      [&blocks](test::BoardSession& f) {
        blocks = 0;
        for (int n : f.board->ChipAs<sim::IntelWsmModel>()->BlockErases()) blocks += n;
      });
  state.counters["blocks_erased"] = blocks;
}
BENCHMARK(BM_Erase_Program_Verify_i28F160B)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
