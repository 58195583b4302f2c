// The block layouts of the block-erased flashes (the Intel 16-bit boot-block
// parts and the firmware-hub 82802): each row lists up to four regions of
// equal blocks, bottom up, sizes in chip words.
#pragma once
#include <cstdint>
#include <vector>

namespace tilvar {

struct BlockRegion {
  uint32_t count;
  uint32_t words;
};

struct BlockGeometry {
  BlockRegion regions[4];
  int regionCount;
};

inline constexpr int kGeometryCount = 12;
const BlockGeometry& GeometryRow(int index);  // index clamped to the table
// The start of every block, from 0 upwards: one address inside each block
// (parameter blocks included), as many as the regions hold.
std::vector<uint32_t> BuildBlockMap(int geometry);
// The words the layout covers.
uint32_t GeometryWords(int geometry);

}  // namespace tilvar
