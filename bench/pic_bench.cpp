// Program and verify a full PIC16F877 (8192 words, 256 data bytes) and a
// PIC12C509 on the virtual board: the virtual (hardware) time against the
// host time the simulation takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "chips/mcu/pic.h"
#include "core/commands.h"
#include "sim/models/pic.h"
#include "support/fixture.h"

namespace {

using namespace tilvar;

void RunPicProgramVerify(benchmark::State& state, int32_t tag, const char* caption) {
  double virtualSeconds = 0, hostSeconds = 0;
  std::string last;
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<test::BoardFixture>();
    hw::PowerDown(f->s.hw);
    M12C_Click(f->s, {caption, tag, caption});
    f->Fit(std::make_unique<sim::PicModel>(sim::PicPartConfig(tag, caption)));
    const uint32_t words = f->s.buf.PicProgramSize;
    const uint16_t mask = f->s.pic.PicWordMask;
    for (uint32_t w = 0; w < words; ++w) f->s.buf.SetWord(w, static_cast<uint16_t>((w * 0x2F5 + 1) & mask));
    for (uint32_t j = 0; j < f->s.pic.PicDataEepromSize; ++j) f->s.buf.SetWord(0x2100 + j, static_cast<uint16_t>(j ^ 0x5A));
    f->s.buf.SetWord(f->s.pic.PicConfigAddress, mask);
    f->s.buf.DataLength = words;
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

void BM_Program_Verify_PIC16F877(benchmark::State& state) { RunPicProgramVerify(state, 503, "PIC 16F877"); }
BENCHMARK(BM_Program_Verify_PIC16F877)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Program_Verify_PIC12C509(benchmark::State& state) { RunPicProgramVerify(state, 102, "12C509/A  (OTP)"); }
BENCHMARK(BM_Program_Verify_PIC12C509)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
