// Program and verify a whole 2 MiB MBM29LV160 in word mode behind the 16-bit
// adapter on the virtual board: the virtual (hardware) time against the host
// time the simulation takes. The model programs each word in its typical
// data-sheet time.
#include <benchmark/benchmark.h>

#include "program_verify.h"
#include "chips/jedec/word_flash.h"
#include "sim/factory.h"
#include "support/leaves.h"

namespace {

using namespace tilvar;

void BM_Program_Verify_MBM29LV160_WordMode(benchmark::State& state) {
  bench::MeasureProgramVerify(state, [](test::BoardSession& f) {
    MBM29LV160Click(f.s, test::ItemOf("MBM29LV160"));
    f.Fit(sim::MakeVirtualChip("MBM29LV160"));
    const uint32_t size = f.s.buf.DeviceSize;
    for (uint32_t i = 0; i < size; ++i) f.s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    f.s.buf.DataLength = size;
  });
}
BENCHMARK(BM_Program_Verify_MBM29LV160_WordMode)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
