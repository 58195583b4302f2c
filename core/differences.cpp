#include "core/differences.h"

#include <algorithm>
#include <memory>

#include "core/commands.h"
#include "core/family.h"
#include "core/session.h"

namespace tilvar {

Differences CompareWithChip(const ChipBuffer& chip, const ChipBuffer& want, const std::vector<CompareRange>& ranges) {
  Differences d;
  for (const CompareRange& r : ranges) {
    bool inRange = false;
    for (uint32_t i = 0; i < r.count; ++i) {
      const uint32_t address = r.chip + i;
      const uint8_t c = chip[address], w = want[uint64_t{r.first} + i];
      if (c == w) {
        inRange = false;
        continue;
      }
      if (!inRange) ++d.ranges;
      inRange = true;
      d.bytes.push_back({address, c, w});
    }
  }
  return d;
}

uint32_t VerifiedLength(const ChipBuffer& buf) {
  const uint32_t room = buf.FullDeviceSize - std::min(buf.BufferOffset, buf.FullDeviceSize);
  return std::min<uint32_t>(buf.DataLength, room);
}

std::vector<CompareRange> VerifiedRanges(const Session& s, uint32_t length) {
  const uint32_t offset = s.buf.BufferOffset;
  uint32_t end = VerifiedLength(s.buf);
  if (length != 0) end = std::min(end, length);
  std::vector<CompareRange> ranges;
  const bool text = s.LastLoadFormat == InputFormat::Hex || s.LastLoadFormat == InputFormat::SRecords;
  if (text) {
    for (const Span& sp : s.LastLoad.spans)
      if (sp.start < end) ranges.push_back({sp.start, offset + sp.start, std::min(sp.end, end) - sp.start});
  } else {
    ranges.push_back({0, offset, end});
  }
  // The EEPROM area as the files carry it.
  if (const FileArea eeprom = SaveLayoutOf(s, 0).eeprom; eeprom.size != 0)
    ranges.push_back({eeprom.start, eeprom.start, eeprom.size});
  return ranges;
}

ReadOnly::ReadOnly(Session& s, uint32_t first, uint32_t end) : s_(s) {
  // Nothing to compare still reads one byte: a read of nothing would read all.
  s.ReadFirst = first;
  s.ReadEnd = std::max(end, first + 1);
}

ReadOnly::ReadOnly(Session& s, const std::vector<CompareRange>& ranges) : s_(s) {
  uint32_t first = UINT32_MAX, end = 0;
  for (const CompareRange& r : ranges) {
    if (r.count == 0 || r.chip >= s.buf.FullDeviceSize) continue;
    first = std::min(first, r.chip);
    end = std::max(end, std::min(r.chip + r.count, s.buf.FullDeviceSize));
  }
  s.ReadFirst = first == UINT32_MAX ? 0 : first;
  s.ReadEnd = std::max(end, s.ReadFirst + 1);
}

ReadOnly::~ReadOnly() { s_.ReadFirst = s_.ReadEnd = 0; }

Differences ReadAndCompare(Session& s) {
  const auto kept = std::make_unique<ChipBuffer>(s.buf);
  const int32_t failed = s.OperationFailed;
  const std::vector<CompareRange> ranges = VerifiedRanges(s);
  s.buf.BufferOffset = 0;  // the whole chip, each byte at its address
  s.OperationFailed = 0;   // the read's own outcome, not the verify's
  const ReadOnly window(s, ranges);
  const CommandResult result = RunCommand(s, Command::Read);
  Differences d;
  if (result == CommandResult::Dispatched && s.OperationFailed == 0) d = CompareWithChip(s.buf, *kept, ranges);
  s.buf = *kept;
  s.OperationFailed = failed;
  return d;
}

}  // namespace tilvar
