#include "cli/port_select.h"

#include <cctype>
#include <charconv>

#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar::cli {

std::optional<PortChoice> ParsePort(const std::string& text, std::string& error) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  PortChoice choice;
  if (lower == "sim") {
    choice.kind = PortChoice::Sim;
    return choice;
  }
  if (lower.size() == 4 && lower.compare(0, 3, "lpt") == 0 && lower[3] >= '1' && lower[3] <= '3') {
    choice.kind = PortChoice::Lpt;
    choice.lptIndex = lower[3] - '1';
    return choice;
  }
  if (text.compare(0, 5, "/dev/") == 0) {
    choice.kind = PortChoice::Ppdev;
    choice.device = text;
    return choice;
  }
  if (lower.size() > 2 && lower.compare(0, 2, "0x") == 0) {
    unsigned value = 0;
    const char* first = lower.data() + 2;
    const char* last = lower.data() + lower.size();
    auto [end, ec] = std::from_chars(first, last, value, 16);
    // The three registers sit at base..base+2, all inside the 16-bit I/O space.
    if (ec == std::errc() && end == last && value > 0 && value <= 0xFFFD) {
      choice.kind = PortChoice::DirectIo;
      choice.base = static_cast<uint16_t>(value);
      return choice;
    }
    error = Format(E("--port %s: an I/O base must be a hexadecimal address from 0x1 to 0xFFFD"), text.c_str());
    return std::nullopt;
  }
  error = Format(E("--port %s: expected lpt1, lpt2, lpt3, /dev/parportN, 0xBASE or sim"), text.c_str());
  return std::nullopt;
}

hw::OpenResult OpenHardwarePort(const PortChoice& choice) {
  switch (choice.kind) {
    case PortChoice::Lpt: return hw::OpenLpt(choice.lptIndex);
    case PortChoice::Ppdev: return hw::OpenPpdev(choice.device);
    case PortChoice::DirectIo: return hw::OpenDirectIo(choice.base);
    case PortChoice::Sim: break;
  }
  hw::OpenResult none;
  none.backend = std::make_unique<hw::NullBackend>();
  none.reason = E("the virtual board is not a hardware port");
  return none;
}

}  // namespace tilvar::cli
