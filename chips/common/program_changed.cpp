#include "chips/common/program_changed.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "chips/common/run_frame.h"
#include "core/session.h"

namespace tilvar {

namespace {

// Flash whose bits a write only clears: a byte that must gain a bit needs an erase.
bool ClearsBitsOnly(const Session& s) {
  constexpr DeviceType kFlash[] = {DeviceType::Jedec29F, DeviceType::Jedec39SF, DeviceType::JedecMxic};
  return std::find(std::begin(kFlash), std::end(kFlash), s.profile.DeviceType) != std::end(kFlash);
}

// The bytes written at once: the record's page or sector, a word, or one
// byte. A run of a page starts at the page's first byte, as the chip's page
// buffer wraps within it.
uint32_t WriteUnit(const Session& s) {
  if (ClearsBitsOnly(s)) return 1;
  if (s.profile.DeviceType == DeviceType::Cat64lc) return 2;
  return s.record && s.record->page > 0 ? s.record->page : 1;
}

}  // namespace

bool WritesOnlyChanged(const Session& s) {
  constexpr DeviceType kLimited[] = {DeviceType::I2c,       DeviceType::I2cTwoByteAddress, DeviceType::I2cX24C01,
                                     DeviceType::Spi,       DeviceType::EepromPage,        DeviceType::SectorWrite,
                                     DeviceType::SectorWriteWinbond, DeviceType::Cat64lc,  DeviceType::Jedec29F,
                                     DeviceType::Jedec39SF, DeviceType::JedecMxic};
  return std::find(std::begin(kLimited), std::end(kLimited), s.profile.DeviceType) != std::end(kLimited);
}

ChangedRun ProgramChanged(Session& s) {
  ChangedRun run;
  // The chip where the data goes, read into the buffer, the data kept aside.
  const auto file = std::make_unique<ChipBuffer>(s.buf);
  const std::vector<CompareRange> ranges = VerifiedRanges(s);
  const uint32_t offset = s.buf.BufferOffset;
  s.buf.BufferOffset = 0;
  {
    const ReadOnly window(s, ranges);
    run.result = RunCommand(s, Command::Read);
  }
  const auto chip = std::make_unique<ChipBuffer>(s.buf);
  s.buf = *file;
  s.buf.BufferOffset = offset;
  if (run.result != CommandResult::Dispatched || s.OperationFailed != 0) {
    run.readFailed = true;
    return run;
  }
  const Differences d = CompareWithChip(*chip, *file, ranges);
  run.changedBytes = d.bytes.size();
  if (d.bytes.empty()) return run;
  if (ClearsBitsOnly(s)) {
    for (const ByteDifference& b : d.bytes) {
      if ((b.chip & b.buffer) == b.buffer) continue;
      run.eraseNeeded = true;
      run.rise = b;
      return run;
    }
  }
  // Whole pages (sectors, words) around each difference, in buffer indexes.
  const uint32_t unit = WriteUnit(s);
  auto& only = frame::WriteOnlyOf(s).ranges;
  only.clear();
  for (const ByteDifference& b : d.bytes) {
    const uint32_t first = (b.address - offset) / unit * unit;
    if (!only.empty() && only.back().second >= first) {
      only.back().second = std::max(only.back().second, first + unit);
    } else {
      only.emplace_back(first, first + unit);
    }
  }
  for (const auto& [first, end] : only) run.writtenBytes += end - first;
  run.result = RunCommand(s, Command::Program);
  only.clear();
  return run;
}

}  // namespace tilvar
