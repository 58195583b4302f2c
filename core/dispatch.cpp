#include "core/dispatch.h"

#include "core/family.h"

namespace tilvar {

Entry DispatchEntry(DeviceType deviceType, Command c) {
  if (const DispatchRow* r = RowOfType(deviceType)) return r->entries[static_cast<size_t>(c)];
  return {};
}

}  // namespace tilvar
