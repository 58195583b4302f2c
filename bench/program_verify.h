// Runs of commands on the virtual board, one per iteration: the virtual
// (hardware) time the run would take on the real programmer against the host
// time the simulation takes. setup(fixture) selects the chip, fits it and
// fills the buffer.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/commands.h"
#include "hw/bus.h"
#include "support/fixture.h"

namespace tilvar::bench {

// The commands in order on a fresh board per iteration; after(fixture) runs
// untimed once they are done (extra counters).
template <class Setup, class After>
void MeasureCommands(benchmark::State& state, std::initializer_list<Command> commands, Setup setup, After after) {
  double virtualSeconds = 0, hostSeconds = 0, cpuSeconds = 0;
  std::string last;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<test::BoardSession>();
    hw::PowerDown(f->s.hw);
    setup(*f);
    state.ResumeTiming();

    const double v0 = f->clock.Seconds();
    const auto h0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    for (Command c : commands) RunCommand(f->s, c);
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - h0).count();
    cpuSeconds += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    virtualSeconds += f->clock.Seconds() - v0;
    last = f->ui.Last().text;

    state.PauseTiming();
    after(*f);
    f.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["virtual_s"] = virtualSeconds / n;
  state.counters["host_s"] = hostSeconds / n;
  state.counters["host_per_virtual"] = hostSeconds / virtualSeconds;
  // The machine may be shared: the process's own CPU time against the virtual time.
  state.counters["cpu_per_virtual"] = cpuSeconds / virtualSeconds;
  state.SetLabel(last);
}

// One program and verify.
template <class Setup>
void MeasureProgramVerify(benchmark::State& state, Setup setup) {
  MeasureCommands(state, {Command::Program, Command::Verify}, setup, [](test::BoardSession&) {});
}

}  // namespace tilvar::bench
