#include "core/buffer_edits.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/panel.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/selection.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint32_t* MoveField(Session& s, int tag) {
  switch (tag) {
    case 1: return &s.MoveFrom;
    case 2: return &s.MoveTo;
    case 3: return &s.MoveSize;
    default: return nullptr;
  }
}

std::string* MoveFieldControl(Session& s, int tag) {
  switch (tag) {
    case 1: return &s.controls.edAdrs_A;
    case 2: return &s.controls.edAdrs_B;
    case 3: return &s.controls.edSizeMove;
    default: return nullptr;
  }
}

// The part of the buffer that holds data, never past its end.
uint32_t DataBytes(const ChipBuffer& b) { return std::min(b.DataLength, ChipBuffer::kSize); }

}  // namespace

std::optional<uint32_t> ParseHexField(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexDigit(text[i + 2]) >= 0) {
    i += 2;
  }
  uint64_t value = 0;
  bool any = false;
  for (; i < text.size(); ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) break;
    value = value * 16 + static_cast<uint64_t>(d);
    if (value > 0xFFFFFFFFu) return std::nullopt;
    any = true;
  }
  if (!any) return std::nullopt;
  return static_cast<uint32_t>(value);
}

std::string OffsetText(uint32_t offset) { return Format("%4.4x", offset); }
std::string MoveFieldText(uint32_t value) { return Format("0x%X", value); }

bool OffsetChanged(Session& s, const std::string& text) {
  if (s.OperationRunning) return false;
  s.controls.edOffset = text;
  const auto value = ParseHexField(text);
  if (!value) return false;
  // Families add the offset to chip addresses and some to buffer indexes.
  const uint32_t chip = s.buf.FullDeviceSize;
  const uint32_t limit = chip != 0 ? std::min(chip, ChipBuffer::kSize) : ChipBuffer::kSize;
  if (*value >= limit) {
    Message(s, OffsetRefusedText(*value, limit), kError);
    return false;
  }
  s.buf.BufferOffset = *value;
  RefreshSelectionDump(s);  // it shows the offset
  s.ui.Refresh();
  return true;
}

void OffsetExit(Session& s) {
  // The refresh puts DeviceSize back, which a running offset operation has
  // shortened to stop at the chip's end.
  if (s.OperationRunning) return;
  s.controls.edOffset = OffsetText(s.buf.BufferOffset);
  winstat(s);
}

bool MoveFieldChanged(Session& s, int tag, const std::string& text) {
  uint32_t* field = MoveField(s, tag);
  if (!field) return false;
  *MoveFieldControl(s, tag) = text;
  const auto value = ParseHexField(text);
  if (!value) return false;
  *field = *value;
  return true;
}

void MoveFieldExit(Session& s, int tag) {
  if (uint32_t* field = MoveField(s, tag)) *MoveFieldControl(s, tag) = MoveFieldText(*field);
}

void ShowMovePanel(Session& s) {
  if (!s.OperationRunning) s.controls.pMoveAB_visible = true;
}
void HideMovePanel(Session& s) { s.controls.pMoveAB_visible = false; }

std::string MoveRefusedText() {
  return Format(T("Blok A lub B wychodzi poza bufor (0x%X), nic nie przeniesiono"), ChipBuffer::kSize);
}

bool MoveAToB(Session& s) {
  if (s.OperationRunning) return false;
  const uint64_t size = s.MoveSize;
  if (s.MoveFrom + size > ChipBuffer::kSize || s.MoveTo + size > ChipBuffer::kSize) {
    Message(s, MoveRefusedText(), kError);  // the panel stays open for a correction
    return false;
  }
  // memmove copies forward when B is below A and backward when above, as the
  // byte loops do, so overlapping blocks come out right both ways.
  if (s.MoveFrom != s.MoveTo && size != 0) {
    uint8_t* d = s.buf.data();
    std::memmove(d + s.MoveTo, d + s.MoveFrom, size);
  }
  s.controls.pMoveAB_visible = false;
  Message(s, T(kMoveDoneText), kSuccess);
  winstat(s);
  return true;
}

namespace {
// An edit of the loaded data: refused while a command runs, then a refresh.
template <class Edit>
bool EditData(Session& s, Edit edit) {
  if (s.OperationRunning) return false;
  edit(s.buf.data(), DataBytes(s.buf));
  winstat(s);
  return true;
}
}  // namespace

bool InvertBuffer(Session& s) {
  return EditData(s, [](uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(~d[i]);
  });
}

bool SwapBufferBytes(Session& s) {
  return EditData(s, [](uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n && i + 1 < ChipBuffer::kSize; i += 2) std::swap(d[i], d[i + 1]);
  });
}

bool FillBufferClick(Session& s, int pattern) {
  if (s.OperationRunning) return false;
  FillBuffer(s, pattern);
  return true;
}

void Skip0xFFClick(Session& s, bool checked) {
  s.profile.Skip0xFF = s.panel.cbSkip_0xFF_checked = checked;
  RefreshSelectionDump(s);
  s.ui.Refresh();
}

}  // namespace tilvar
