// Program and verify a 512 KiB AT28C040 (256-byte pages), and the SRAM test
// of a 128 KiB 628128, on the virtual board: the virtual time is what the run
// would take on a real port, the host time what it costs us. Target: host
// time under 1/50 of the virtual time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

#include "chips/parallel/eeprom.h"
#include "chips/parallel/generic.h"
#include "chips/parallel/ram.h"
#include "sim/factory.h"
#include "support/fixture.h"

namespace {

using namespace tilvar;

void Measure(benchmark::State& state, test::BoardFixture& f, const std::function<void()>& run, const char* done) {
  double virtualSeconds = 0;
  double hostSeconds = 0;
  double cpuSeconds = 0;   // the shared machine's other work kept out
  bool ok = true;
  for (auto _ : state) {
    f.ui.messages.clear();
    const double v0 = f.clock.Seconds();
    const auto h0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    run();
    cpuSeconds += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
    virtualSeconds += f.clock.Seconds() - v0;
    ok = ok && f.ui.Last().text == done;
  }
  if (!ok) state.SkipWithError(("the run ended with " + f.ui.Last().text).c_str());
  const double n = static_cast<double>(state.iterations());
  state.counters["virtual_s"] = virtualSeconds / n;
  state.counters["host_s"] = hostSeconds / n;
  state.counters["host_per_virtual"] = hostSeconds / virtualSeconds;
  state.counters["cpu_per_virtual"] = cpuSeconds / virtualSeconds;
}

void Fit(test::BoardFixture& f) {
  f.Fit(sim::MakeVirtualChip({f.s.profile.DeviceType, f.s.profile.DeviceVariant, f.s.buf.FullDeviceSize}));
}

void BM_ProgramAndVerifyAT28C040(benchmark::State& state) {
  test::BoardFixture f;
  hw::PowerDown(f.s.hw);
  AT28Cxxx_Click(f.s, MenuItem{"AT28C040  (256)", 106, ""});
  Fit(f);
  const uint32_t size = f.s.buf.DeviceSize;
  for (uint32_t a = 0; a < size; ++a) f.s.buf.Set(a, static_cast<uint8_t>(a * 131 + (a >> 9)));
  f.s.buf.DataLength = size;
  Measure(state, f, [&] { At28PageProgram(f.s); }, "Zaprogramowano OK  ");
}
BENCHMARK(BM_ProgramAndVerifyAT28C040)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SramTest628128(benchmark::State& state) {
  test::BoardFixture f;
  hw::PowerDown(f.s.hw);
  SRAM_Click(f.s, MenuItem{"628128  128KB", 5, ""});
  Fit(f);
  Measure(state, f, [&] { SramTest(f.s); }, "Test układu OK");
}
BENCHMARK(BM_SramTest628128)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
