// The six chip commands' routines per DeviceType.
#pragma once
#include <cstdint>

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

// The entry for a DeviceType (0..47; anything else: nothing).
Entry DispatchEntry(int32_t deviceType, Command c);

}  // namespace tilvar
