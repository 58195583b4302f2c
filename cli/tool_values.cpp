#include "cli/tool_values.h"

#include <charconv>

#include "chips/avr/avr_state.h"
#include "chips/pic/pic.h"
#include "chips/pic/pic_state.h"
#include "cli/json.h"
#include "cli/terminal_ui.h"
#include "core/family.h"
#include "core/report.h"
#include "core/session.h"
#include "i18n/tr.h"

namespace tilvar::cli {

namespace {

// A number as written: hexadecimal with 0x, else decimal.
bool ParseNumber(const std::string& text, uint32_t& value) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
  return first != last && ec == std::errc() && end == last;
}

int Refuse(TerminalUi& ui, const std::string& why) {
  ui.PrintError("tilvar-cli: " + why);
  return kExitUsage;
}

}  // namespace

int ApplyToolValue(Session& s, const Invocation& inv, const Tool& tool, TerminalUi& ui, JsonValue& out) {
  if (inv.toolValue.empty()) return kExitOk;
  const char* chip = s.controls.edDevice.c_str();
  uint32_t v = 0;
  if (!ParseNumber(inv.toolValue, v))
    return Refuse(ui, Format(E("%s: \"%s\" is not a number (0x for hexadecimal)"), tool.name.c_str(), inv.toolValue.c_str()));
  if (tool.name == "lock") {
    // The MCS-51 lock levels: 1 to 3 lock bits (two on the 20-pin parts).
    const uint32_t most = s.profile.DeviceType == DeviceType::Mcs51Pin20 ? 2 : 3;
    if (v < 1 || v > most) return Refuse(ui, Format(E("lock: %s takes the lock levels 1 to %u"), chip, most));
    s.controls.mcs51_ModeLock = static_cast<int>(v);
    out["value"] = static_cast<int>(v);
  } else if (tool.name == "avr-lock") {
    if (v < 1 || v > 3) return Refuse(ui, Format(E("avr-lock: %s takes the lock modes 1 to 3"), chip));
    AvrOf(s).LockMode = static_cast<int>(v);
    out["value"] = static_cast<int>(v);
  } else if (tool.name == "avr-fuse") {
    // Bit 0 and bit 5 on every part, bits 1 to 4 where the part has them;
    // a bit the part lacks stays 1 (unprogrammed).
    const uint32_t takes = 0x21u | (AvrOf(s).fuseBoxes1to4_enabled ? 0x1Eu : 0u);
    if (v > 0xFF || (v | takes) != 0xFF)
      return Refuse(ui, Format(E("avr-fuse: %s takes fuse bytes whose bits outside 0x%02X are 1 (0x%02X to 0xFF)"), chip,
                               takes, 0xFFu & ~takes));
    AvrOf(s).FuseValue = static_cast<uint8_t>(v);
    AvrOf(s).edEPRFuse = Format(" 0x%.2X", v);
    out["value"] = Hex(v);
  } else {
    return Refuse(ui, Format(E("%s takes no value"), tool.name.c_str()));
  }
  out["written"] = tool.name;
  return kExitOk;
}

int ApplyConfigWord(Session& s, const Invocation& inv, TerminalUi& ui, JsonValue& out) {
  if (inv.config.empty()) return kExitOk;
  if (!s.profile.PicMode) return Refuse(ui, Format(E("--config: %s has no configuration word"), s.controls.edDevice.c_str()));
  uint32_t v = 0;
  if (!ParseNumber(inv.config, v)) return Refuse(ui, Format(E("--config %s: expected a number"), inv.config.c_str()));
  const PicState& p = PicOf(s);
  const uint16_t takes = p.Pic12BitCore ? static_cast<uint16_t>(p.PicConfigMask & 0x0FFF) : p.PicConfigMask;
  if ((v & ~uint32_t{takes}) != 0)
    return Refuse(ui, Format(E("--config 0x%X: %s implements the configuration bits 0x%04X only"), v,
                             s.controls.edDevice.c_str(), takes));
  const uint32_t all = p.Pic12BitCore ? 0x0FFF : 0x3FFF;
  s.buf.SetWord(p.Pic12BitCore ? 0xFFF : 0x2007, static_cast<uint16_t>(v | (~uint32_t{takes} & all)));
  out["value"] = Hex(v, 4);
  out["written"] = "config";
  return kExitOk;
}

int ApplyPicId(Session& s, const Invocation& inv, TerminalUi& ui, JsonValue& out) {
  if (inv.picId.empty()) return kExitOk;
  if (!s.profile.PicMode || s.profile.DeviceType == DeviceType::Pic18F)
    return Refuse(ui, Format(E("--pic-id: %s has no ID word of four digits"), s.controls.edDevice.c_str()));
  std::string digits = inv.picId;
  if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) digits.erase(0, 2);
  const bool hex = !digits.empty() && digits.size() <= 4 &&
                   digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  if (!hex) return Refuse(ui, Format(E("--pic-id %s: expected up to four hexadecimal digits"), inv.picId.c_str()));
  edPIC_IDChange(s, digits);
  out["pic_id"] = Hex(PicOf(s).PicIdValue, 4);
  if (!out.Find("written")) {  // with --config, that one is said
    out["written"] = "pic-id";
    out["value"] = Hex(PicOf(s).PicIdValue, 4);
  }
  return kExitOk;
}

void ShowWrittenValue(const JsonValue& out, TerminalUi& ui) {
  const JsonValue* what = out.Find("written");
  const JsonValue* value = out.Find("value");
  if (!what || !value) return;
  ui.Print(Format(E("tilvar-cli: %s written: %s"), what->Text().c_str(), value->Text().c_str()));
}

}  // namespace tilvar::cli
