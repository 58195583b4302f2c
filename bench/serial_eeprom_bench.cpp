// Program and verify a full AT25HP1024 (128 KiB, SPI), a 93C86 in 8-bit
// organisation (Microwire) and a CAT64LC40 on the virtual board: the virtual
// time the run would take on the real programmer against the host time.
#include "core/catalogue.h"
#include "program_verify.h"
#include "sim/factory.h"

namespace {

using namespace tilvar;

// The leaf chosen as a menu click does it, its virtual chip fitted, the whole
// chip loaded.
void Setup(test::BoardSession& f, const char* caption) {
  ChooseLeaf(f.s, Catalogue::Get().Find(caption).index);
  f.Fit(sim::MakeVirtualChip(f.s.record ? f.s.record->virtualChip : ""));
  const uint32_t size = f.s.buf.DeviceSize;
  for (uint32_t i = 0; i < size; ++i) f.s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  f.s.buf.DataLength = size;
}

void BM_Program_Verify_AT25HP1024(benchmark::State& state) {
  bench::MeasureProgramVerify(state, [](test::BoardSession& f) { Setup(f, "AT25HP1024 (128)"); });
}
BENCHMARK(BM_Program_Verify_AT25HP1024)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Program_Verify_93C86_8bit(benchmark::State& state) {
  bench::MeasureProgramVerify(state, [](test::BoardSession& f) { Setup(f, "93C86 (8bit)"); });
}
BENCHMARK(BM_Program_Verify_93C86_8bit)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Program_Verify_CAT64LC40(benchmark::State& state) {
  bench::MeasureProgramVerify(state, [](test::BoardSession& f) { Setup(f, "CAT64LC40"); });
}
BENCHMARK(BM_Program_Verify_CAT64LC40)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
