// Erase (39 blocks), program and verify a whole 2 MiB "i28F160 - B" on the
// virtual board: the virtual (hardware) time against the host time the
// simulation takes. The model's block erase runs its typical data-sheet time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "chips/parallel/intel_flash.h"
#include "core/commands.h"
#include "sim/models/intel_wsm.h"
#include "support/fixture.h"

namespace {

using namespace tilvar;

void BM_Erase_Program_Verify_i28F160B(benchmark::State& state) {
  double virtualSeconds = 0, hostSeconds = 0, cpuSeconds = 0;
  std::string last;
  int blocks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<test::BoardSession>();
    hw::PowerDown(f->s.hw);
    i28Fx00_Click(f->s, {"i28F160 - B", 108, ""});
    auto chip = sim::MakeIntelWsm(108, f->s.buf.DeviceSize);
    sim::IntelWsmModel* m = chip.get();
    f->Fit(std::move(chip));
    const uint32_t size = f->s.buf.DeviceSize;
    for (uint32_t i = 0; i < size; ++i) f->s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    f->s.buf.DataLength = size;
    state.ResumeTiming();

    const double v0 = f->clock.Seconds();
    const auto h0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    RunCommand(f->s, Command::Erase);
    RunCommand(f->s, Command::Program);
    RunCommand(f->s, Command::Verify);
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
    cpuSeconds += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    virtualSeconds += f->clock.Seconds() - v0;
    last = f->ui.Last().text;
    blocks = 0;
    for (int n : m->BlockErases()) blocks += n;

    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["virtual_s"] = virtualSeconds / n;
  state.counters["host_s"] = hostSeconds / n;
  state.counters["host_per_virtual"] = hostSeconds / virtualSeconds;
  // The machine may be shared: the process's own CPU time against the virtual time.
  state.counters["cpu_per_virtual"] = cpuSeconds / virtualSeconds;
  state.counters["blocks_erased"] = blocks;
  state.SetLabel(last);
}
BENCHMARK(BM_Erase_Program_Verify_i28F160B)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
