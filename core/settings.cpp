#include "core/settings.h"

#include <cctype>

#include "core/catalogue.h"
#include "core/handlers.h"
#include "core/panel_hooks.h"
#include "core/selection.h"

namespace tilvar {

namespace {

std::string Fold(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A stored integer that must lie in [lo, hi]; anything else counts as missing
// so a damaged store cannot select a port or item that does not exist.
std::optional<int32_t> ReadRange(SettingsStore& store, std::string_view name, int32_t lo, int32_t hi) {
  auto v = store.ReadInt(name);
  if (v && (*v < lo || *v > hi)) return std::nullopt;
  return v;
}

}  // namespace

bool MemorySettingsStore::Open() {
  if (!openable) return false;
  exists = true;
  return true;
}

void MemorySettingsStore::Put(std::string_view name, Value v) { values_[Fold(name)] = {std::string(name), std::move(v)}; }

const MemorySettingsStore::Value* MemorySettingsStore::Get(std::string_view name) const {
  auto it = values_.find(Fold(name));
  return it == values_.end() ? nullptr : &it->second.second;
}

std::optional<int32_t> MemorySettingsStore::ReadInt(std::string_view name) {
  const Value* v = Get(name);
  if (v && std::holds_alternative<int32_t>(*v)) return std::get<int32_t>(*v);
  return std::nullopt;
}

std::optional<std::string> MemorySettingsStore::ReadString(std::string_view name) {
  const Value* v = Get(name);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return std::nullopt;
}

void MemorySettingsStore::WriteInt(std::string_view name, int32_t value) {
  Put(name, value);
  writes.emplace_back(name);
}

void MemorySettingsStore::WriteString(std::string_view name, const std::string& value) {
  Put(name, value);
  writes.emplace_back(name);
}

void LoadSettings(Session& s, SettingsStore& store) {
  Controls& c = s.controls;
  DeviceProfile& p = s.profile;
  if (store.Open()) {
    if (auto v = ReadRange(store, "PORT", 0, 3)) {
      c.cbPort = *v;
      s.hw.port.cbPortChange(*v);
    }
    if (auto v = store.ReadInt("ERASE")) c.cb28FastErase = p.QuickErase = *v != 0;
    if (auto v = ReadRange(store, "CHECKSUM", 0, 2)) c.cbCheckType = *v;
    if (auto v = store.ReadString("FILES")) c.files = *v;
    if (auto v = store.ReadInt("Epr_eep")) p.DeviceType = DeviceTypeFromCode(*v);
    if (auto v = store.ReadInt("Epr_DeviceID")) p.DeviceVariant = *v;
    if (auto v = ReadRange(store, "frmEprom_width", 1, INT32_MAX)) c.frmEprom_width = *v;
    if (auto v = ReadRange(store, "frmEprom_height", 1, INT32_MAX)) c.frmEprom_height = *v;

    // The stored chip, as if its menu item had been clicked.
    const Handler h = HandlerForDeviceType(p.DeviceType);
    if (h != Handler::None) {
      const MenuEntry* leaf = Catalogue::Get().FindByHandlerTag(h, p.DeviceVariant);
      const Catalogue& cat = Catalogue::Get();
      const int index = leaf ? static_cast<int>(leaf - cat.Entries().data()) : -1;
      // A stored Tag no leaf of the handler carries still runs the handler,
      // which then keeps the previous chip (as a Tag-0 item does).
      Select(s, h, index >= 0 ? cat.Item(index) : MenuItem{std::string(), p.DeviceVariant});
    }

    if (auto v = store.ReadString("DEVICE")) c.edDevice = *v;
    if (auto v = store.ReadInt("Epr_Skip0xFF")) p.Skip0xFF = *v != 0;
    if (auto v = store.ReadInt("Epr_fastPro")) p.FastProgram = *v != 0;
    if (auto v = store.ReadInt("Epr_tilvar")) c.BoardTRK9 = *v != 0;
    if (auto v = store.ReadInt("Epr_sequ")) p.SequMode = *v != 0;
    if (auto v = ReadRange(store, "mcs51_ModeLock", 0, 3)) c.mcs51_ModeLock = *v;
    store.Close();
  }
  SetBufferSize(s, s.buf.DeviceSize);
  UpdateAddressBits(s);
  SetDipPattern(s, p.DipPattern);
  ClearBuf(s, 1);
}

void SaveSettings(Session& s, SettingsStore& store) {
  if (!store.Open()) return;
  const Controls& c = s.controls;
  const DeviceProfile& p = s.profile;
  store.WriteInt("PORT", c.cbPort);
  store.WriteInt("ERASE", c.cb28FastErase ? 1 : 0);
  store.WriteInt("CHECKSUM", c.cbCheckType);
  store.WriteString("DEVICE", c.edDevice);
  store.WriteString("FILES", c.files);
  store.WriteInt("Epr_eep", Code(p.DeviceType));
  store.WriteInt("Epr_DeviceID", p.DeviceVariant);
  store.WriteInt("Epr_Skip0xFF", p.Skip0xFF ? 1 : 0);
  store.WriteInt("Epr_fastPro", p.FastProgram ? 1 : 0);
  store.WriteInt("Epr_tilvar", c.BoardTRK9 ? 1 : 0);
  store.WriteInt("Epr_sequ", p.SequMode ? 1 : 0);
  store.WriteInt("mcs51_ModeLock", c.mcs51_ModeLock);
  store.WriteInt("frmEprom_width", c.frmEprom_width);
  store.WriteInt("frmEprom_Height", c.frmEprom_height);
  store.Close();
}

}  // namespace tilvar
