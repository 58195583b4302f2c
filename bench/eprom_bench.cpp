// Program and verify a 512 KiB 27C4096 image on the virtual board: the virtual
// time is what the run would take on a real port, the host time what it costs
// us. Target: host time under 1/50 of the virtual time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "chips/eprom/eprom.h"
#include "sim/models/uv_eprom.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace {

using namespace tilvar;

void BM_Program27C4096(benchmark::State& state) {
  test::BoardSession f;
  hw::PowerDown(f.s.hw);
  M27C_Click(f.s, test::ItemOf("27C4096, 27C240"));
  auto model = sim::MakeUvEprom(f.s.record ? f.s.record->virtualChip : "");
  sim::UvEpromModel* chip = model.get();
  f.Fit(std::move(model));
  const uint32_t size = f.s.buf.DeviceSize;
  for (uint32_t a = 0; a < size; ++a) f.s.buf.Set(a, static_cast<uint8_t>(a * 131 + (a >> 9)));
  f.s.buf.DataLength = size;

  double virtualSeconds = 0;
  double hostSeconds = 0;
  bool ok = true;
  for (auto _ : state) {
    chip->Erase();
    f.ui.messages.clear();
    const double v0 = f.clock.Seconds();
    const auto h0 = std::chrono::steady_clock::now();
    EpromProgram(f.s);
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
    virtualSeconds += f.clock.Seconds() - v0;
    ok = ok && f.ui.Last().text == "Zaprogramowano OK  ";
  }
  if (!ok) state.SkipWithError("programming did not succeed");
  const double n = static_cast<double>(state.iterations());
  state.counters["virtual_s"] = virtualSeconds / n;
  state.counters["host_s"] = hostSeconds / n;
  state.counters["host_per_virtual"] = hostSeconds / virtualSeconds;
}
BENCHMARK(BM_Program27C4096)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
