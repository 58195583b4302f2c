// Program and verify a full AT89C51RC (32 KiB) and an AT90S8515 (8 KiB of
// flash and 512 bytes of EEPROM) on the virtual board.
#include "chips/avr/avr_state.h"
#include "core/catalogue.h"
#include "program_verify.h"
#include "sim/factory.h"

namespace {

using namespace tilvar;

void Setup(test::BoardSession& f, const char* caption) {
  ChooseLeaf(f.s, Catalogue::Get().Find(caption).index);
  f.Fit(sim::MakeVirtualChip(f.s.record ? f.s.record->virtualChip : ""));
  const uint32_t size = f.s.buf.DeviceSize;
  for (uint32_t i = 0; i < size; ++i) f.s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  for (uint32_t j = 0; j < AvrOf(f.s).AvrEepromSize; ++j) f.s.buf[f.s.buf.EepromAreaOffset + j] = static_cast<uint8_t>(j * 3);
  f.s.buf.DataLength = size;
}

void BM_Program_Verify_AT89C51RC(benchmark::State& state) {
  bench::MeasureProgramVerify(state, [](test::BoardSession& f) { Setup(f, "AT89C51RC  (32KB/6.5V)"); });
}
BENCHMARK(BM_Program_Verify_AT89C51RC)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Program_Verify_AT90S8515(benchmark::State& state) {
  bench::MeasureProgramVerify(state, [](test::BoardSession& f) { Setup(f, "AT90S8515   DIP40"); });
}
BENCHMARK(BM_Program_Verify_AT90S8515)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
