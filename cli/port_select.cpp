#include "cli/port_select.h"

#include <cctype>
#include <charconv>

namespace tilvar::cli {

std::optional<PortSpec> ParsePort(const std::string& text, std::string& error) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  PortSpec spec;
  if (lower == "sim") {
    spec.kind = PortSpec::Sim;
    return spec;
  }
  if (lower.size() == 4 && lower.compare(0, 3, "lpt") == 0 && lower[3] >= '1' && lower[3] <= '3') {
    spec.kind = PortSpec::Lpt;
    spec.lptIndex = lower[3] - '1';
    return spec;
  }
  if (text.compare(0, 5, "/dev/") == 0) {
    spec.kind = PortSpec::Ppdev;
    spec.device = text;
    return spec;
  }
  if (lower.size() > 2 && lower.compare(0, 2, "0x") == 0) {
    unsigned value = 0;
    const char* first = lower.data() + 2;
    const char* last = lower.data() + lower.size();
    auto [end, ec] = std::from_chars(first, last, value, 16);
    // The three registers sit at base..base+2, all inside the 16-bit I/O space.
    if (ec == std::errc() && end == last && value > 0 && value <= 0xFFFD) {
      spec.kind = PortSpec::DirectIo;
      spec.base = static_cast<uint16_t>(value);
      return spec;
    }
    error = "--port " + text + ": an I/O base must be a hexadecimal address from 0x1 to 0xFFFD";
    return std::nullopt;
  }
  error = "--port " + text + ": expected lpt1, lpt2, lpt3, /dev/parportN, 0xBASE or sim";
  return std::nullopt;
}

hw::OpenResult OpenHardwarePort(const PortSpec& spec) {
  switch (spec.kind) {
    case PortSpec::Lpt: return hw::OpenLpt(spec.lptIndex);
    case PortSpec::Ppdev: return hw::OpenPpdev(spec.device);
    case PortSpec::DirectIo: return hw::OpenDirectIo(spec.base);
    case PortSpec::Sim: break;
  }
  hw::OpenResult none;
  none.backend = std::make_unique<hw::NullBackend>();
  none.reason = "the virtual board is not a hardware port";
  return none;
}

}  // namespace tilvar::cli
