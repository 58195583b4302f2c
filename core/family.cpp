#include "core/family.h"

#include <algorithm>
#include <mutex>

#include "core/selection.h"

namespace tilvar {

namespace {

std::vector<Family>& Registry() {
  static std::vector<Family> families;
  return families;
}

}  // namespace

void RegisterFamily(Family family) {
  auto& all = Registry();
  auto same = std::find_if(all.begin(), all.end(), [&](const Family& f) { return f.name == family.name; });
  if (same != all.end()) {
    *same = std::move(family);
  } else {
    all.push_back(std::move(family));
  }
}

const std::vector<Family>& Families() { return Registry(); }

const Family* FamilyOfType(DeviceType deviceType) {
  for (const Family& f : Registry())
    for (const DispatchRow& r : f.rows)
      if (std::find(r.deviceTypes.begin(), r.deviceTypes.end(), deviceType) != r.deviceTypes.end()) return &f;
  return nullptr;
}

const DispatchRow* RowOfType(DeviceType deviceType) {
  for (const Family& f : Registry())
    for (const DispatchRow& r : f.rows)
      if (std::find(r.deviceTypes.begin(), r.deviceTypes.end(), deviceType) != r.deviceTypes.end()) return &r;
  return nullptr;
}

const Family* SelectedFamily(const Session& s) { return FamilyOfType(s.profile.DeviceType); }

const Family* FamilyOfHandler(Handler h) {
  for (const Family& f : Registry())
    for (const HandlerEntry& e : f.handlers)
      if (e.id == h && e.fn) return &f;
  return nullptr;
}

std::vector<Question> CommandQuestions(const Session& s, Command c) {
  std::vector<Question> out;
  if (s.buf.BufferOffset != 0 && (c == Command::Read || c == Command::Program || c == Command::Verify))
    out.push_back({ConfirmOffsetText(s.buf.BufferOffset), true});
  if (const Family* f = FamilyOfType(s.profile.DeviceType); f && f->questions) {
    auto more = f->questions(s, c);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

bool CommandNeedsFile(const Session& s, Command c) {
  if (const Family* f = FamilyOfType(s.profile.DeviceType); f && f->needsFile) return f->needsFile(s, c);
  return c == Command::Program || c == Command::Verify;
}

std::vector<const Tool*> ToolsFor(const Session& s) {
  std::vector<const Tool*> out;
  for (const Family& f : Registry())
    for (const Tool& t : f.tools)
      if (std::find(t.deviceTypes.begin(), t.deviceTypes.end(), s.profile.DeviceType) != t.deviceTypes.end())
        out.push_back(&t);
  return out;
}

const Tool* FindTool(const Session& s, std::string_view name) {
  for (const Tool* t : ToolsFor(s))
    if (t->name == name) return t;
  return nullptr;
}

hw::TimingPair ShownTiming(const Session& s) {
  if (const Family* f = SelectedFamily(s); f && f->shownTiming) return f->shownTiming(s);
  return {s.profile.ProgramPulseTicks, s.profile.WriteCycleTicks};
}

void SetTrackTiming(Session& s, bool twp, int32_t value) {
  (twp ? s.profile.ProgramPulseTicks : s.profile.WriteCycleTicks) = value;
  for (const Family& f : Registry())
    if (f.trackBar) f.trackBar(s, twp, value);
}

std::vector<std::string*> FamilyCaptions(Session& s) {
  std::vector<std::string*> out;
  for (const Family& f : Registry())
    if (f.captions) f.captions(s, out);
  return out;
}

PicLayout FileLayoutOf(const Session& s) {
  if (const Family* f = SelectedFamily(s); f && f->fileLayout) return f->fileLayout(s);
  return {};
}

std::vector<FileArea> FileAreasOf(const Session& s) {
  if (const Family* f = SelectedFamily(s); f && f->fileAreas) return f->fileAreas(s);
  const ChipBuffer& b = s.buf;
  return {{0, b.FullDeviceSize - std::min(b.BufferOffset, b.FullDeviceSize)}};
}

std::vector<FileWindow> FileWindowsOf(const Session& s) {
  if (const Family* f = SelectedFamily(s); f && f->fileWindows) return f->fileWindows(s);
  return {};
}

SaveLayout SaveLayoutOf(const Session& s, uint32_t size, uint32_t base) {
  SaveLayout layout;
  layout.size = size;
  layout.picMode = s.profile.PicMode;
  layout.pic = FileLayoutOf(s);
  layout.base = base;
  layout.windows = FileWindowsOf(s);
  // A word layout places its own EEPROM; a byte chip's EEPROM area goes out
  // when the chip has one there and the buffer holds its data.
  const ChipBuffer& b = s.buf;
  if (!s.profile.PicMode && b.EepromAreaOffset != 0) {
    for (const FileArea& a : FileAreasOf(s))
      if (a.start == b.EepromAreaOffset) layout.eeprom = {a.start, std::min(a.size, b.EepromDataLength)};
  }
  return layout;
}

std::vector<std::string> FamilyFileProblems(const Session& s) {
  if (const Family* f = SelectedFamily(s); f && f->fileProblems) return f->fileProblems(s);
  return {};
}

}  // namespace tilvar
