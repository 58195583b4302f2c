// The chip-selection handlers the device menu leaves call, by id. Each family
// puts its handler into the table in handlers.cpp; an id without a function
// (a family not built yet) selects nothing.
#pragma once
#include "core/device_type.h"
#include "core/selection.h"

namespace tilvar {

enum class Handler {
  None,
  M27C, M27, M27E, MX26C, SST37VF,
  M28C, AT28Cxxx,
  M28F, SST28xF040, MX28F, i28Fx00,
  M29F, AT49F00x, Am29Fx00,
  AT29C,
  muMCS51, AT89Cx051, D8748, AVR,
  SRAM, DS12XX,
  N82802AB, SST49LF002, EN29F002T,
  M12C, PIC18F,
  M24C, M93C, M25C, CAT64LC10,
  MBM29LV160, N28F4001, i28F800C3B,
  Count
};

using SelectFn = void (*)(Session&, const MenuItem&);

// The handler's function, or nullptr.
SelectFn HandlerFunction(Handler h);
// The handler that owns a stored DeviceType (for re-selection at start);
// Handler::None for codes that re-select nothing.
Handler HandlerForDeviceType(DeviceType deviceType);
// Puts fn in place of h's function until restored (fn nullptr: the table's
// own again); returns the function it replaced. For tests and front ends
// that stand in for a family not built yet.
SelectFn OverrideHandler(Handler h, SelectFn fn);
// Runs the handler (nothing when the family is not built or a command runs).
bool Select(Session& s, Handler h, const MenuItem& item);

}  // namespace tilvar
