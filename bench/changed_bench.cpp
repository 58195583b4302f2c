// Writing only what changed: a 24C512, an AT28C256 and an AT29C040A holding
// the whole file, then the file with 10 bytes changed programmed again with
// ProgramChanged. The board (virtual) time of that run against a full
// program of the file and against a plain read of the chip.
#include <benchmark/benchmark.h>

#include <memory>

#include "chips/common/program_changed.h"
#include "core/catalogue.h"
#include "hw/bus.h"
#include "sim/factory.h"
#include "support/fixture.h"

namespace {

using namespace tilvar;

// A fresh board with the chip fitted and the whole chip's data loaded.
std::unique_ptr<test::BoardSession> Board(const char* caption) {
  auto f = std::make_unique<test::BoardSession>();
  hw::PowerDown(f->s.hw);
  ChooseLeaf(f->s, Catalogue::Get().Find(caption).index);
  f->Fit(sim::MakeVirtualChip(f->s.record ? f->s.record->virtualChip : ""));
  const uint32_t size = f->s.buf.DeviceSize;
  for (uint32_t i = 0; i < size; ++i) f->s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  f->s.buf.DataLength = size;
  return f;
}

double Timed(test::BoardSession& f, Command c) {
  const double t0 = f.clock.Seconds();
  RunCommand(f.s, c);
  return f.clock.Seconds() - t0;
}

void MeasureChanged(benchmark::State& state, const char* caption) {
  double program = 0, read = 0, changed = 0;
  for (auto _ : state) {
    auto f = Board(caption);
    program = Timed(*f, Command::Program);
    const auto loaded = std::make_unique<ChipBuffer>(f->s.buf);
    read = Timed(*f, Command::Read);
    f->s.buf = *loaded;
    // Ten bytes spread over the chip.
    const uint32_t size = f->s.buf.DeviceSize;
    for (uint32_t k = 0; k < 10; ++k) f->s.buf[k * (size / 10) + 3] ^= 0x5A;
    const double t0 = f->clock.Seconds();
    const ChangedRun run = ProgramChanged(f->s);
    changed = f->clock.Seconds() - t0;
    state.SetLabel(run.result == CommandResult::Dispatched && f->s.OperationFailed == 0 ? f->ui.Last().text : "failed");
  }
  state.counters["changed_s"] = changed;
  state.counters["program_s"] = program;
  state.counters["read_s"] = read;
  state.counters["changed_per_read"] = changed / read;  // the goal: 1.2 at most
  state.counters["changed_per_program"] = changed / program;
}

void BM_Changed_24C512(benchmark::State& state) { MeasureChanged(state, "24C512    (128)"); }
BENCHMARK(BM_Changed_24C512)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Changed_AT28C256(benchmark::State& state) { MeasureChanged(state, "AT28C256  (64)"); }
BENCHMARK(BM_Changed_AT28C256)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Changed_AT29C040A(benchmark::State& state) { MeasureChanged(state, "AT29C040A    (256)"); }
BENCHMARK(BM_Changed_AT29C040A)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
