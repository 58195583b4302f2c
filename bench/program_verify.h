// Program then verify a full chip on the virtual board, as the family
// benchmarks measure it: the virtual time the run takes on the real programmer
// against the host time the simulation takes.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/commands.h"
#include "core/selection.h"
#include "hw/bus.h"
#include "support/fixture.h"

namespace tilvar::bench {

template <class MakeChip>
inline void RunProgramVerify(benchmark::State& state, void (*click)(Session&, const MenuItem&), int32_t tag,
                      const char* caption, MakeChip makeChip) {
  double virtualSeconds = 0, hostSeconds = 0;
  std::string last;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<test::BoardFixture>();
    hw::PowerDown(f->s.hw);
    click(f->s, {caption, tag});
    f->Fit(makeChip(f->s));
    const uint32_t size = f->s.buf.DeviceSize;
    for (uint32_t i = 0; i < size; ++i) f->s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    f->s.buf.DataLength = size - 1;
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

}  // namespace tilvar::bench
