// Program and verify a whole 1 MiB "intel 82802AC" on the virtual board: the
// virtual (hardware) time against the host time the simulation takes. Every
// byte is its own multiplexed address cycle, program command and status poll.
#include <benchmark/benchmark.h>

#include "program_verify.h"
#include "chips/fwh/fwh.h"
#include "sim/factory.h"
#include "support/leaves.h"

namespace {

using namespace tilvar;

void BM_Program_Verify_82802AC(benchmark::State& state) {
  bench::MeasureProgramVerify(state, [](test::BoardSession& f) {
    N82802AB_Click(f.s, test::ItemOf("intel 82802AC"));
    f.Fit(sim::MakeVirtualChip("82802AC"));
    const uint32_t size = f.s.buf.DeviceSize;
    for (uint32_t i = 0; i < size; ++i) f.s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    f.s.buf.DataLength = size;
  });
}
BENCHMARK(BM_Program_Verify_82802AC)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
