// The settings store of the window: QSettings of organisation "Tilvar",
// application "Eprom", with value names compared without regard to case as
// the registry the program was made for does.
#pragma once
#include <QSettings>
#include <memory>

#include "core/settings.h"

namespace tilvar::gui {

class QSettingsStore final : public SettingsStore {
 public:
  bool Open() override;
  void Close() override;
  std::optional<int32_t> ReadInt(std::string_view name) override;
  std::optional<std::string> ReadString(std::string_view name) override;
  void WriteInt(std::string_view name, int32_t value) override;
  void WriteString(std::string_view name, const std::string& value) override;

 private:
  // The stored spelling of a name, empty when absent.
  QString Key(std::string_view name) const;
  void Write(std::string_view name, const QVariant& value);
  std::unique_ptr<QSettings> settings_;
};

}  // namespace tilvar::gui
