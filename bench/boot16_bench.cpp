// Erase (23 blocks, unlocked one by one), program and verify a whole 1 MiB
// 28F800 C3B, in word mode on the TSOP48 adapter and byte by byte on the
// modified EPROM adapter: the virtual (hardware) time against the host time
// the simulation takes. The model's block erases run their typical times.
#include <benchmark/benchmark.h>

#include "program_verify.h"
#include "chips/boot16/boot16.h"
#include "sim/models/intel16.h"
#include "support/leaves.h"

namespace {

using namespace tilvar;

void EraseProgramVerify(benchmark::State& state, void (*click)(Session&, const MenuItem&), const char* caption,
                        const char* chip) {
  int blocks = 0;
  bench::MeasureCommands(
      state, {Command::Erase, Command::Program, Command::Verify},
      [&](test::BoardSession& f) {
        click(f.s, test::ItemOf(caption));
        f.Fit(sim::MakeIntel16(chip));
        const uint32_t size = f.s.buf.DeviceSize;
        for (uint32_t i = 0; i < size; ++i) f.s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
        f.s.buf.DataLength = size;
      },
      [&blocks](test::BoardSession& f) {
        blocks = 0;
        for (int n : f.board->ChipAs<sim::Intel16Model>()->BlockErases()) blocks += n;
      });
  state.counters["blocks_erased"] = blocks;
}

void BM_Erase_Program_Verify_28F800C3B_Words(benchmark::State& state) {
  EraseProgramVerify(state, &N28F4001Click, "28F800 C3B", "28F800C3-B");
}
BENCHMARK(BM_Erase_Program_Verify_28F800C3B_Words)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Erase_Program_Verify_i28F800C3B_Bytes(benchmark::State& state) {
  EraseProgramVerify(state, &i28F800C3B1Click, "i28F800C3B", "i28F800C3B");
}
BENCHMARK(BM_Erase_Program_Verify_i28F800C3B_Bytes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
