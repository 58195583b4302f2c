// One program-and-verify run on the virtual board per iteration: the virtual
// (hardware) time the run would take on the real programmer against the host
// time the simulation takes. setup(fixture) selects the chip, fits it and
// fills the buffer.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/commands.h"
#include "hw/bus.h"
#include "support/fixture.h"

namespace tilvar::bench {

// The same for any commands run one after the other (an SRAM's test is its
// program command alone).
template <class Setup>
void MeasureCommands(benchmark::State& state, Setup setup, std::initializer_list<Command> commands) {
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
    for (Command c : commands) RunCommand(f->s, c);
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

template <class Setup>
void MeasureProgramVerify(benchmark::State& state, Setup setup) {
  MeasureCommands(state, setup, {Command::Program, Command::Verify});
}

}  // namespace tilvar::bench
