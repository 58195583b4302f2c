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
    for (const auto& [handler, fn] : f.handlers)
      if (handler == h) return fn;
  return nullptr;
}

SelectFn OverrideHandler(Handler h, SelectFn fn) {
  const auto i = static_cast<size_t>(h);
  if (i >= g_overrides.size()) return nullptr;
  SelectFn previous = HandlerFunction(h);
  g_overrides[i] = fn;
  return previous;
}

Handler HandlerForDeviceType(int32_t t) {
  switch (t) {
    case 0: case 33: return Handler::M27C;
    case 1: case 2: case 40: return Handler::M24C;
    case 3: return Handler::M28F;
    case 4: case 12: case 27: return Handler::M29F;
    case 5: return Handler::M28C;
    case 6: return Handler::M25C;
    case 7: return Handler::AT28Cxxx;
    case 8: return Handler::M93C;
    case 9: case 22: return Handler::AT29C;
    case 10: return Handler::muMCS51;
    case 11: return Handler::AT89Cx051;
    case 13: return Handler::M27;
    case 14: return Handler::AVR;
    case 15: return Handler::Am29Fx00;
    case 16: case 17: case 18: return Handler::M12C;
    case 19: return Handler::i28Fx00;
    case 20: return Handler::DS12XX;
    case 21: return Handler::SRAM;
    case 23: return Handler::AT49F00x;
    case 24: return Handler::M27E;
    case 25: case 26: return Handler::SST28xF040;
    case 28: case 29: return Handler::D8748;
    case 30: return Handler::MX26C;
    case 31: return Handler::MX28F;
    case 32: return Handler::CAT64LC10;
    case 34: return Handler::N82802AB;
    case 35: return Handler::SST49LF002;
    case 36: return Handler::PIC18F;
    case 37: return Handler::SST37VF;
    case 39: return Handler::muMCS51;  // AT89C51 on its own panel
    case 42: case 43: case 44: return Handler::EN29F002T;
    case 45: return Handler::MBM29LV160;
    case 46: return Handler::N28F4001;
    case 47: return Handler::i28F800C3B;
    default: return Handler::None;  // 38, 41, 48 and above
  }
}

bool Select(Session& s, Handler h, const MenuItem& item) {
  SelectFn fn = HandlerFunction(h);
  if (!fn || s.OperationRunning) return false;
  fn(s, item);
  return true;
}

}  // namespace tilvar
