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
  if (family.picReadouts) SetPicReadoutHook(family.picReadouts);
  if (family.mcs51Readouts) SetMcs51ReadoutHook(family.mcs51Readouts);
  auto same = std::find_if(all.begin(), all.end(), [&](const Family& f) { return f.name == family.name; });
  if (same != all.end()) {
    *same = std::move(family);
  } else {
    all.push_back(std::move(family));
  }
}

const std::vector<Family>& Families() { return Registry(); }

const Family* FamilyOfType(int32_t deviceType) {
  for (const Family& f : Registry())
    for (const DispatchRow& r : f.rows)
      if (std::find(r.deviceTypes.begin(), r.deviceTypes.end(), deviceType) != r.deviceTypes.end()) return &f;
  return nullptr;
}

const Family* FamilyOfHandler(Handler h) {
  for (const Family& f : Registry())
    for (const auto& [handler, fn] : f.handlers)
      if (handler == h && fn) return &f;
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

}  // namespace tilvar
