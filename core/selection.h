// Choosing a chip: the frame every family's selection handler follows, the
// reset and restore of the selection, the buffer size and the buffer fills.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/chip_record.h"
#include "core/session.h"

namespace tilvar {

// What a handler reads of the menu item clicked.
struct MenuItem {
  std::string caption;
  int32_t tag = 0;
  std::string path = {};  // where it sits in the device menu ("EPROM/27Cxxx/27C256")
  const ChipRecord* record = nullptr;  // the chip it selects
};

void ResetSelection(Session& s);
void RestoreSelection(Session& s);

// The frame: DeviceVariant and the device field from the item, ResetSelection,
// the family's settings, then for Tag 0 or an item without a record the
// previous chip (and its caption) back; otherwise UpdateAddressBits and the switch pattern (which refreshes).
// familySettings returns the switch-pattern argument.
void SelectionFrame(Session& s, const MenuItem& item, const std::function<int(Session&)>& familySettings);

// DeviceSize, FullDeviceSize and the PIC and AVR copies := size; grids re-laid.
void SetBufferSize(Session& s, uint32_t size);
inline void UpdateAddressBits(Session& s) { hw::UpdateAddressBits(s.hw, s.buf.DeviceSize); }

// Fills: pattern 1 0xFF, 2 0x00, 3 AA/55, 4 55/AA; the PIC families fill
// their own layout whatever the pattern. Drops the file name from the title.
void FillBuffer(Session& s, int pattern);
// The two halves of a fill: the bytes, into b (the buffer or a copy of it),
// and the rest, once the bytes are in the buffer (the title, the
// configuration word's default, the refresh).
void FillBufferBytes(const Session& s, ChipBuffer& b, int pattern);
void BufferRefilled(Session& s);
inline void ClearBuf(Session& s, int pattern) { FillBuffer(s, pattern); }

// "Use the offset?" Yes shortens DeviceSize to end at the chip's end; No runs
// from address 0 (offset reset). Returns false when the operation must not run
// at all: an offset at or past the chip's end is refused with a message (and
// reset like No, so a caller that goes on anyway stays inside the chip).
// Callers: if (s.buf.BufferOffset != 0 && !ConfirmOffset(s)) return;
bool ConfirmOffset(Session& s);
// The question ConfirmOffset asks (front ends that must foresee it show it too).
std::string ConfirmOffsetText(uint32_t offset);
// The refusal of an offset at or past the chip's end (limit: its size).
std::string OffsetRefusedText(uint32_t offset, uint32_t limit);

}  // namespace tilvar
