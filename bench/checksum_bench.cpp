// The window recomputes the checksum over up to 4 MiB at every refresh.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "buffer/checksum.h"
#include "buffer/chip_buffer.h"

namespace {

tilvar::ChipBuffer& Buffer() {
  static tilvar::ChipBuffer* buf = [] {
    auto* b = new tilvar::ChipBuffer;
    uint32_t x = 12345;
    for (uint32_t i = 0; i < tilvar::ChipBuffer::kSize; ++i) {
      x = x * 1103515245u + 12345u;
      b->data()[i] = static_cast<uint8_t>(x >> 16);
    }
    return b;
  }();
  return *buf;
}

void BM_Crc32_4MiB(benchmark::State& state) {
  const auto& b = Buffer();
  for (auto _ : state) benchmark::DoNotOptimize(tilvar::Crc32(b.data(), tilvar::ChipBuffer::kSize));
  state.SetBytesProcessed(int64_t{state.iterations()} * tilvar::ChipBuffer::kSize);
}
BENCHMARK(BM_Crc32_4MiB)->Unit(benchmark::kMillisecond);

void BM_Sum16_4MiB(benchmark::State& state) {
  const auto& b = Buffer();
  for (auto _ : state) benchmark::DoNotOptimize(tilvar::Sum16(b.data(), tilvar::ChipBuffer::kSize));
  state.SetBytesProcessed(int64_t{state.iterations()} * tilvar::ChipBuffer::kSize);
}
BENCHMARK(BM_Sum16_4MiB)->Unit(benchmark::kMillisecond);

// The whole refresh step: range, sum or CRC, and the text.
void BM_ChecksumText_4MiB(benchmark::State& state) {
  auto& b = Buffer();
  b.DeviceSize = tilvar::ChipBuffer::kSize;
  const int type = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(tilvar::ChecksumText(b, false, type));
  state.SetBytesProcessed(int64_t{state.iterations()} * tilvar::ChipBuffer::kSize);
}
BENCHMARK(BM_ChecksumText_4MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
