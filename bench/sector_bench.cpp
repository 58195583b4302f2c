// Program and verify a full AT29C040A (512 KiB, 256-byte sectors) on the
// virtual board: the virtual time the run takes on the real programmer
// against the host time the simulation takes.
#include <benchmark/benchmark.h>

#include <memory>

#include "chips/sector_write/sector_write.h"
#include "program_verify.h"
#include "sim/models/sector_flash.h"
#include "support/leaves.h"

namespace {

using namespace tilvar;

void BM_Program_Verify_AT29C040A(benchmark::State& state) {
  bench::MeasureProgramVerify(state, [](test::BoardSession& f) {
    AT29C_Click(f.s, test::ItemOf("AT29C040A    (256)"));
    f.Fit(sim::MakeSectorFlashChip("AT29C040A"));
    const uint32_t size = f.s.buf.DeviceSize;
    for (uint32_t i = 0; i < size; ++i) f.s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    f.s.buf.DataLength = size;
  });
}
BENCHMARK(BM_Program_Verify_AT29C040A)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
