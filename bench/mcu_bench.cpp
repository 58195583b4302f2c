// Program and verify a full AT89C51RC (32 KiB) and an AT90S8515 (8 KiB of
// flash and 512 bytes of EEPROM) on the virtual board: the virtual (real
// port) time against the host time the simulation takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "chips/mcu/avr.h"
#include "chips/mcu/mcs51.h"
#include "core/commands.h"
#include "sim/factory.h"
#include "support/fixture.h"

namespace {

using namespace tilvar;

void RunProgramVerify(benchmark::State& state, void (*click)(Session&, const MenuItem&), int32_t tag,
                      const char* caption) {
  double virtualSeconds = 0, hostSeconds = 0;
  std::string last;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<test::BoardFixture>();
    hw::PowerDown(f->s.hw);
    click(f->s, {caption, tag, {}});
    f->Fit(sim::MakeVirtualChip({f->s.profile.DeviceType, tag, f->s.buf.DeviceSize}));
    const uint32_t size = f->s.buf.DeviceSize;
    for (uint32_t i = 0; i < size; ++i) f->s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    for (uint32_t j = 0; j < f->s.buf.AvrEepromSize; ++j) f->s.buf[f->s.buf.EepromAreaOffset + j] = static_cast<uint8_t>(j * 3);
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

void BM_Program_Verify_AT89C51RC(benchmark::State& state) {
  RunProgramVerify(state, &muMCS51_Click, 8, "AT89C51RC  (32KB/6.5V)");
}
BENCHMARK(BM_Program_Verify_AT89C51RC)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Program_Verify_AT90S8515(benchmark::State& state) {
  RunProgramVerify(state, &AVR_Click, 106, "AT90S8515   DIP40");
}
BENCHMARK(BM_Program_Verify_AT90S8515)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
