// Program and verify a full AT29C040A (512 KiB, 256-byte sectors) on the
// virtual board: the virtual time the run takes on the real programmer
// against the host time the simulation takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "chips/parallel/sector_write.h"
#include "core/commands.h"
#include "hw/bus.h"
#include "sim/models/sector_flash.h"
#include "support/fixture.h"

namespace {

using namespace tilvar;

void BM_Program_Verify_AT29C040A(benchmark::State& state) {
  double virtualSeconds = 0, hostSeconds = 0;
  std::string last;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<test::BoardFixture>();
    hw::PowerDown(f->s.hw);
    AT29C_Click(f->s, {"AT29C040A    (256)", 107, ""});
    f->Fit(std::make_unique<sim::SectorFlashModel>(sim::SectorFlashPart(9, 107, "")));
    const uint32_t size = f->s.buf.DeviceSize;
    for (uint32_t i = 0; i < size; ++i) f->s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    f->s.buf.DataLength = size;
    state.ResumeTiming();

    const double v0 = f->clock.Seconds();
    const auto h0 = std::chrono::steady_clock::now();
    RunCommand(f->s, Command::Program);
    RunCommand(f->s, Command::Verify);
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
    virtualSeconds += f->clock.Seconds() - v0;
    last = f->ui.Last().text;

    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["virtual_s"] = virtualSeconds / n;
  state.counters["host_s"] = hostSeconds / n;
  state.counters["host_per_virtual"] = hostSeconds / virtualSeconds;
  state.SetLabel(last);
}
BENCHMARK(BM_Program_Verify_AT29C040A)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
