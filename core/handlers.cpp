#include "core/handlers.h"

#include <array>

#include "core/family.h"

namespace tilvar {

namespace {
std::array<SelectFn, static_cast<size_t>(Handler::Count)> g_overrides{};
}  // namespace

SelectFn HandlerFunction(Handler h) {
  const auto i = static_cast<size_t>(h);
  if (i < g_overrides.size() && g_overrides[i]) return g_overrides[i];
  for (const Family& f : Families())
    for (const HandlerEntry& e : f.handlers)
      if (e.id == h) return e.fn;
  return nullptr;
}

SelectFn OverrideHandler(Handler h, SelectFn fn) {
  const auto i = static_cast<size_t>(h);
  if (i >= g_overrides.size()) return nullptr;
  SelectFn previous = HandlerFunction(h);
  g_overrides[i] = fn;
  return previous;
}

Handler HandlerForDeviceType(DeviceType t) {
  for (const Family& f : Families())
    for (const HandlerEntry& e : f.handlers)
      for (DeviceType r : e.reselects)
        if (r == t) return e.id;
  return Handler::None;
}

bool Select(Session& s, Handler h, const MenuItem& item) {
  SelectFn fn = HandlerFunction(h);
  if (!fn || s.OperationRunning) return false;
  fn(s, item);
  return true;
}

}  // namespace tilvar
