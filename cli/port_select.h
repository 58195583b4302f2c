// Which port --port names, and opening it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "hw/port.h"

namespace tilvar::cli {

struct PortChoice {
  enum Kind { Lpt, Ppdev, DirectIo, Sim } kind = Lpt;
  int lptIndex = 0;      // Lpt: 0..2
  std::string device;    // Ppdev: /dev/parportN
  uint16_t base = 0;     // DirectIo
  bool paced = false;    // Sim: at the real port's speed
};

// lpt1|lpt2|lpt3 (any case), a /dev path, 0xBASE, or sim; nothing (with the
// reason in error) for anything else.
std::optional<PortChoice> ParsePort(const std::string& text, std::string& error);

// Opens a hardware port (not Sim); the result's reason says why it failed.
hw::OpenResult OpenHardwarePort(const PortChoice& choice);

}  // namespace tilvar::cli
