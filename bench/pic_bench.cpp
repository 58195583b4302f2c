// Program and verify a full PIC16F877 (8192 words, 256 data bytes), a
// PIC12C509 and a PIC18F452 (32 KiB, 256 data bytes) on the virtual board:
// the virtual (hardware) time against the host time the simulation takes.
#include <benchmark/benchmark.h>

#include <memory>

#include "program_verify.h"
#include "chips/pic/pic18.h"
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

void BM_Program_Verify_PIC18F452(benchmark::State& state) {
  bench::MeasureProgramVerify(state, [](test::BoardSession& f) {
    ChooseLeaf(f.s, Catalogue::Get().Find("PIC18F452").index);
    f.Fit(sim::MakeVirtualChip(f.s.record ? f.s.record->virtualChip : ""));
    const uint32_t size = f.s.buf.DeviceSize;
    for (uint32_t a = 0; a < size; ++a) f.s.buf.Set(a, static_cast<uint8_t>(a * 7 + 1));
    for (uint32_t j = 0; j < 256; ++j) f.s.buf.Set(kPic18EepromArea + j, static_cast<uint8_t>(j ^ 0x5A));
    f.s.buf.DataLength = size;
    f.s.buf.EepromDataLength = 256;
  });
}
BENCHMARK(BM_Program_Verify_PIC18F452)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
