// One command cycle of a flash command set: the byte written and where.
#pragma once
#include <cstdint>

namespace tilvar {

struct Cycle {
  uint32_t address;
  uint8_t data;
};

}  // namespace tilvar
