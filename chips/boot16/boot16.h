// The Intel 16-bit boot-block flashes (B3 and C3): in word mode on the TSOP48
// 16-bit adapter (DeviceType 46; its read, verify and blank check are the
// word routines of word_bus.h) and the 28F800C3 on the modified 16-bit EPROM
// adapter (47), whose address bit 20 routes the board's byte to the lane
// that bit 0 names. Blocks are erased one by one over the block map built at
// selection; the C3 parts unlock each block first.
#pragma once
#include <cstdint>

#include "core/selection.h"

namespace tilvar {

void N28F4001Click(Session& s, const MenuItem& item);
void i28F800C3B1Click(Session& s, const MenuItem& item);

// DeviceType 46.
void Boot16Program(Session& s);
void Boot16Erase(Session& s);
void Boot16Id(Session& s);

// DeviceType 47. Its read, verify and blank check are the generic ones: the
// selection puts the lane-select line into AddressPattern, so every array
// read addresses the chip as the program read-back does.
void Boot16PairProgram(Session& s);
void Boot16PairErase(Session& s);
void Boot16PairId(Session& s);

// The adapter line of DeviceType 47 that routes the byte to its own lane.
inline constexpr uint32_t kBoot16LaneSelect = 0x100000;

}  // namespace tilvar
