#include "core/differences.h"

#include <algorithm>
#include <memory>

#include "core/commands.h"
#include "core/session.h"

namespace tilvar {

Differences CompareWithChip(const ChipBuffer& chip, const ChipBuffer& want, uint32_t offset, uint32_t count) {
  Differences d;
  bool inRange = false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t address = offset + i;
    const uint8_t c = chip[address], w = want[i];
    if (c == w) {
      inRange = false;
      continue;
    }
    if (!inRange) ++d.ranges;
    inRange = true;
    d.bytes.push_back({address, c, w});
  }
  return d;
}

uint32_t VerifiedLength(const ChipBuffer& buf) {
  const uint32_t room = buf.FullDeviceSize - std::min(buf.BufferOffset, buf.FullDeviceSize);
  return std::min<uint32_t>(buf.DataLength, room);
}

Differences ReadAndCompare(Session& s) {
  const auto kept = std::make_unique<ChipBuffer>(s.buf);
  const int32_t failed = s.OperationFailed;
  const uint32_t offset = s.buf.BufferOffset, count = VerifiedLength(s.buf);
  s.buf.BufferOffset = 0;  // the whole chip, each byte at its address
  s.OperationFailed = 0;   // the read's own outcome, not the verify's
  const CommandResult result = RunCommand(s, Command::Read);
  Differences d;
  if (result == CommandResult::Dispatched && s.OperationFailed == 0) d = CompareWithChip(s.buf, *kept, offset, count);
  s.buf = *kept;
  s.OperationFailed = failed;
  return d;
}

}  // namespace tilvar
