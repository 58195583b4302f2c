// Program and verify a full 29F040 (512 KiB) and a full 24C512 (64 KiB) on the
// virtual board: the virtual (hardware) time the run would take on the real
// programmer against the host time the simulation takes.
#include <benchmark/benchmark.h>

#include <memory>


#include "chips/jedec/jedec.h"
#include "chips/i2c/i2c.h"
#include "core/commands.h"
#include "sim/models/jedec_flash.h"
#include "program_verify.h"
#include "support/fixture.h"
#include "support/leaves.h"

namespace {

using namespace tilvar;

template <class MakeChip>
void RunProgramVerify(benchmark::State& state, void (*click)(Session&, const MenuItem&), int32_t tag,
                      const char* caption, MakeChip makeChip) {
  bench::MeasureProgramVerify(state, [&](test::BoardSession& f) {
    click(f.s, {caption, tag});
    f.Fit(makeChip(f.s));
    const uint32_t size = f.s.buf.DeviceSize;
    for (uint32_t i = 0; i < size; ++i) f.s.buf[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    f.s.buf.DataLength = size - 1;
  });
}

void BM_Program_Verify_29F040(benchmark::State& state) {
  // The leaf's item carries its chip's record.
  const auto click = [](Session& s, const MenuItem&) { M29F_Click(s, test::ItemOf("29F040")); };
  RunProgramVerify(state, +click, 107, "29F040",
                   [](Session&) { return std::make_unique<sim::JedecFlashModel>(*sim::JedecChipConfig("29F040")); });
}
BENCHMARK(BM_Program_Verify_29F040)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Program_Verify_24C512(benchmark::State& state) {
  // The leaf's item, its chip record included; the virtual chip by its name.
  auto click = [](Session& s, const MenuItem& item) { M24C_Click(s, test::ItemOf(item.caption)); };
  RunProgramVerify(state, +click, 305, "24C512    (64)",
                   [](Session& s) { return sim::MakeVirtualChip(s.record ? s.record->virtualChip : ""); });
}
BENCHMARK(BM_Program_Verify_24C512)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
