// Program and verify a full PIC16F877 (8192 words, 256 data bytes) and a
// PIC12C509 on the virtual board: the virtual (hardware) time against the
// host time the simulation takes.
#include <benchmark/benchmark.h>

#include <memory>

#include "program_verify.h"
#include "chips/pic/pic_state.h"
#include "core/catalogue.h"
#include "sim/factory.h"

namespace {

using namespace tilvar;

void RunPicProgramVerify(benchmark::State& state, const char* caption) {
  bench::MeasureProgramVerify(state, [&](test::BoardSession& f) {
    ChooseLeaf(f.s, Catalogue::Get().Find(caption).index);
    f.Fit(sim::MakeVirtualChip(f.s.record ? f.s.record->virtualChip : ""));
    const uint32_t words = PicOf(f.s).PicProgramSize;
    const uint16_t mask = PicOf(f.s).PicWordMask;
    for (uint32_t w = 0; w < words; ++w) f.s.buf.SetWord(w, static_cast<uint16_t>((w * 0x2F5 + 1) & mask));
    for (uint32_t j = 0; j < PicOf(f.s).PicDataEepromSize; ++j) f.s.buf.SetWord(0x2100 + j, static_cast<uint16_t>(j ^ 0x5A));
    f.s.buf.SetWord(PicOf(f.s).PicConfigAddress, mask);
    f.s.buf.DataLength = words;
  });
}

void BM_Program_Verify_PIC16F877(benchmark::State& state) { RunPicProgramVerify(state, "PIC 16F877"); }
BENCHMARK(BM_Program_Verify_PIC16F877)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Program_Verify_PIC12C509(benchmark::State& state) { RunPicProgramVerify(state, "12C509/A  (OTP)"); }
BENCHMARK(BM_Program_Verify_PIC12C509)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
