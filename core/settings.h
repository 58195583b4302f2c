// The per-user settings: the port, a few options, the last chip and the window
// size, read once at start and written once at close. The store behind them
// (the registry-like QSettings store of the window, or the in-memory one of
// the tests) compares value names without regard to case.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/session.h"

namespace tilvar {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Open the key, creating it when absent; false when that fails.
  virtual bool Open() = 0;
  virtual void Close() {}
  // A value of the other type reads as missing.
  virtual std::optional<int32_t> ReadInt(std::string_view name) = 0;
  virtual std::optional<std::string> ReadString(std::string_view name) = 0;
  virtual void WriteInt(std::string_view name, int32_t value) = 0;
  virtual void WriteString(std::string_view name, const std::string& value) = 0;
};

// Names folded to lower case, so "frmEprom_Height" and "frmEprom_height" are
// one value; the spelling of the last write is kept for display.
class MemorySettingsStore final : public SettingsStore {
 public:
  using Value = std::variant<int32_t, std::string>;

  bool openable = true;   // false: the key can be neither opened nor created
  bool exists = false;    // the key was there (or was created)
  std::vector<std::string> writes;  // names in the order they were written

  bool Open() override;
  std::optional<int32_t> ReadInt(std::string_view name) override;
  std::optional<std::string> ReadString(std::string_view name) override;
  void WriteInt(std::string_view name, int32_t value) override;
  void WriteString(std::string_view name, const std::string& value) override;

  void Put(std::string_view name, Value v);
  const Value* Get(std::string_view name) const;
  size_t Size() const { return values_.size(); }

 private:
  std::map<std::string, std::pair<std::string, Value>> values_;
};

// Load: the stored values in their order, the re-selection of the stored chip
// through the handler of its DeviceType, the options the selection resets,
// then the buffer size, the address width, the switch pattern and a clear
// buffer, whatever was read.
void LoadSettings(Session& s, SettingsStore& store);
// Save: the fourteen values in their order.
void SaveSettings(Session& s, SettingsStore& store);

}  // namespace tilvar
