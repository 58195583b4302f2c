// The six chip commands' routines per DeviceType.
#pragma once
#include <cstdint>

#include "core/device_type.h"
#include "core/session.h"

namespace tilvar {

enum class Command { Read, Program, Verify, Blank, Erase, GetId };

using RoutineFn = void (*)(Session&);

// One table entry: a routine, a fixed message (M1 "Nie mogę sprawdzić...   ",
// M2 "Nie mogę skasować układu"), or nothing.
struct Entry {
  enum Kind { Nothing, Routine, M1, M2 } kind = Nothing;
  RoutineFn fn = nullptr;
};

// The entry its family's row gives a DeviceType (a type no family serves:
// nothing).
Entry DispatchEntry(DeviceType deviceType, Command c);

}  // namespace tilvar
