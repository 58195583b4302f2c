#include "app/qsettings_store.h"

#include <limits>

namespace tilvar::gui {

bool QSettingsStore::Open() {
  settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tilvar"),
                                          QStringLiteral("Eprom"));
  return settings_->status() == QSettings::NoError;
}

void QSettingsStore::Close() {
  if (settings_) settings_->sync();
  settings_.reset();
}

QString QSettingsStore::Key(std::string_view name) const {
  if (!settings_) return {};
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  if (settings_->contains(wanted)) return wanted;
  for (const QString& k : settings_->allKeys())
    if (k.compare(wanted, Qt::CaseInsensitive) == 0) return k;
  return {};
}

std::optional<int32_t> QSettingsStore::ReadInt(std::string_view name) {
  const QString k = Key(name);
  if (k.isEmpty()) return std::nullopt;
  const QVariant v = settings_->value(k);
  bool ok = false;
  const qlonglong n = v.toString().trimmed().toLongLong(&ok);
  // Text that is not a whole 32-bit number is a value of the other type.
  if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(n);
}

std::optional<std::string> QSettingsStore::ReadString(std::string_view name) {
  const QString k = Key(name);
  if (k.isEmpty()) return std::nullopt;
  const QVariant v = settings_->value(k);
  if (!v.canConvert<QString>()) return std::nullopt;
  return v.toString().toStdString();
}

void QSettingsStore::Write(std::string_view name, const QVariant& value) {
  if (!settings_) return;
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  // One value per name whatever its spelling: an older spelling goes.
  const QString old = Key(name);
  if (!old.isEmpty() && old != wanted) settings_->remove(old);
  settings_->setValue(wanted, value);
}

void QSettingsStore::WriteInt(std::string_view name, int32_t value) { Write(name, value); }

void QSettingsStore::WriteString(std::string_view name, const std::string& value) {
  Write(name, QString::fromStdString(value));
}

}  // namespace tilvar::gui
