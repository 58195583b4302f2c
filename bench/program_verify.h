// One program-and-verify run on the virtual board per iteration: the virtual
// (hardware) time the run would take on the real programmer against the host
// time the simulation takes. setup(fixture) selects the chip, fits it and
// fills the buffer.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/commands.h"
#include "hw/bus.h"
#include "support/fixture.h"

namespace tilvar::bench {

template <class Setup>
void MeasureProgramVerify(benchmark::State& state, Setup setup) {
  double virtualSeconds = 0, hostSeconds = 0;
  std::string last;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<test::BoardSession>();
    hw::PowerDown(f->s.hw);
    setup(*f);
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
