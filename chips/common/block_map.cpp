#include "chips/common/block_map.h"

#include <algorithm>

namespace tilvar {

namespace {

// Top-boot parts have their eight 4 Kword parameter blocks at the top,
// bottom-boot parts at the bottom.
constexpr BlockGeometry kGeometry[kGeometryCount] = {
    {{{15, 0x8000}, {8, 0x1000}}, 2},    // 8 Mbit, top boot
    {{{8, 0x1000}, {15, 0x8000}}, 2},    // 8 Mbit, bottom boot
    {{{31, 0x8000}, {8, 0x1000}}, 2},    // 16 Mbit, top boot
    {{{8, 0x1000}, {31, 0x8000}}, 2},    // 16 Mbit, bottom boot
    {{{8, 0x10000}}, 1},                 // firmware hub, 4 Mbit
    {{{16, 0x10000}}, 1},                // firmware hub, 8 Mbit
    {{{16, 0x10000}}, 1},
    {{{7, 0x8000}, {8, 0x1000}}, 2},     // 4 Mbit, top boot
    {{{8, 0x1000}, {7, 0x8000}}, 2},     // 4 Mbit, bottom boot
    {{{63, 0x8000}, {8, 0x1000}}, 2},    // 32 Mbit, top boot
    {{{8, 0x1000}, {63, 0x8000}}, 2},    // 32 Mbit, bottom boot
    {{{127, 0x8000}, {8, 0x1000}}, 2},   // 64 Mbit, top boot
};

}  // namespace

const BlockGeometry& GeometryRow(int index) { return kGeometry[std::clamp(index, 0, kGeometryCount - 1)]; }

std::vector<uint32_t> BuildBlockMap(int geometry) {
  const BlockGeometry& g = GeometryRow(geometry);
  std::vector<uint32_t> map;
  uint32_t at = 0;
  for (int r = 0; r < g.regionCount; ++r) {
    for (uint32_t k = 0; k < g.regions[r].count; ++k) {
      map.push_back(at);
      at += g.regions[r].words;
    }
  }
  return map;
}

uint32_t GeometryWords(int geometry) {
  const BlockGeometry& g = GeometryRow(geometry);
  uint32_t words = 0;
  for (int r = 0; r < g.regionCount; ++r) words += g.regions[r].count * g.regions[r].words;
  return words;
}

}  // namespace tilvar
