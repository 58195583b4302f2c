// Port access cost through Port into the virtual board, host overhead of the
// primitives, and DelayTicks overshoot on the real clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "hw/bus.h"
#include "sim/board.h"
#include "sim/models/sram.h"

namespace {

using namespace tilvar;

class CountingBackend final : public hw::PortBackend {
 public:
  void Write(hw::Reg, uint8_t v) override { sum_ += v; ++n_; }
  uint8_t Read(hw::Reg) override { ++n_; return static_cast<uint8_t>(n_); }
  bool ActiveHW() const override { return true; }
  std::string Describe() const override { return "counting"; }
  uint64_t n_ = 0;
  uint64_t sum_ = 0;
};

// (a) read a 64 KiB memory with the primitives on the virtual board.
void BM_BoardRead64K(benchmark::State& state) {
  hw::VirtualClock clock;
  hw::Programmer p;
  p.clock = &clock;
  auto board = std::make_unique<sim::Board>(clock);
  board->Fit(std::make_unique<sim::SramModel>(0x10000));
  p.port.SetBackend(std::move(board));
  hw::UpdateAddressBits(p, 0x10000);
  hw::PowerUp(p);
  uint64_t accesses = 0;
  for (auto _ : state) {
    const int64_t before = clock.Ticks();
    unsigned sum = 0;
    for (uint32_t a = 0; a < 0x10000; ++a) {
      hw::ShiftAddress(p, a);
      sum += hw::ReadDataByte(p);
    }
    benchmark::DoNotOptimize(sum);
    accesses += static_cast<uint64_t>(clock.Ticks() - before);
  }
  state.counters["ns_per_access"] =
      benchmark::Counter(static_cast<double>(accesses), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["accesses"] = static_cast<double>(accesses) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BoardRead64K)->Unit(benchmark::kMillisecond);

// (b) the primitives over a backend that only counts.
void BM_PrimitivesOverhead(benchmark::State& state) {
  hw::VirtualClock clock;
  hw::Programmer p;
  p.clock = &clock;
  auto backend = std::make_unique<CountingBackend>();
  auto* counting = backend.get();
  p.port.SetBackend(std::move(backend));
  hw::UpdateAddressBits(p, 0x10000);
  for (auto _ : state) {
    for (uint32_t a = 0; a < 4096; ++a) {
      hw::ShiftAddress(p, a);
      benchmark::DoNotOptimize(hw::ReadDataByte(p));
    }
  }
  state.counters["ns_per_access"] = benchmark::Counter(static_cast<double>(counting->n_),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrimitivesOverhead)->Unit(benchmark::kMicrosecond);

// (c) overshoot of the busy wait past its deadline, median over the runs.
void BM_DelayTicksOvershoot(benchmark::State& state) {
  hw::RealClock clock;
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<double> overshoot;
  for (auto _ : state) {
    const int64_t start = clock.Counter();
    clock.DelayTicks(n);
    const int64_t end = clock.Counter();
    overshoot.push_back(static_cast<double>(end - hw::DelayDeadline(start, n, clock.Frequency())));
  }
  std::sort(overshoot.begin(), overshoot.end());
  state.counters["median_overshoot_ns"] = overshoot.empty() ? 0 : overshoot[overshoot.size() / 2];
}
BENCHMARK(BM_DelayTicksOvershoot)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
