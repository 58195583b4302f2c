// Program and verify a full AT25HP1024 (128 KiB, SPI), a 93C86 in 8-bit
// organisation (Microwire) and a CAT64LC40 on the virtual board: the virtual
// time the run would take on the real programmer against the host time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/catalogue.h"
#include "core/commands.h"
#include "sim/factory.h"
#include "support/fixture.h"

namespace {

using namespace tilvar;

void RunProgramVerify(benchmark::State& state, const char* caption) {
  double virtualSeconds = 0, hostSeconds = 0;
  std::string last;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<test::BoardFixture>();
    hw::PowerDown(f->s.hw);
    ChooseLeaf(f->s, Catalogue::Get().Find(caption).index);
    f->Fit(sim::MakeVirtualChip({f->s.profile.DeviceType, f->s.profile.DeviceVariant, f->s.buf.DeviceSize}));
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

void BM_Program_Verify_AT25HP1024(benchmark::State& state) { RunProgramVerify(state, "AT25HP1024 (128)"); }
BENCHMARK(BM_Program_Verify_AT25HP1024)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Program_Verify_93C86_8bit(benchmark::State& state) { RunProgramVerify(state, "93C86 (8bit)"); }
BENCHMARK(BM_Program_Verify_93C86_8bit)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Program_Verify_CAT64LC40(benchmark::State& state) { RunProgramVerify(state, "CAT64LC40"); }
BENCHMARK(BM_Program_Verify_CAT64LC40)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
