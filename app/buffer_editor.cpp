/*
 * Keeps an undo and redo history of hand edits to a ChipBuffer and parses the search and fill
 * texts. Write applies bytes and records an EditStep on done_; Undo and Redo move the last step
 * between done_ and undone_ through Replay, restoring its bytes and DataLength. A new write
 * empties undone_, so redo is only possible right after undo. SearchBytes turns a search text into
 * bytes for FindBytes, which scans with wrap-around.
 */
#include "app/buffer_editor.h"

#include <QRegularExpression>
#include <algorithm>

namespace tilvar::gui {

void EditHistory::Write(ChipBuffer& b, uint32_t index, const std::vector<uint8_t>& bytes, bool merge) {
  // An index past the buffer or no bytes changes nothing, not even the redo list.
  if (index >= ChipBuffer::kSize || bytes.empty()) return;
  const size_t n = std::min<size_t>(bytes.size(), ChipBuffer::kSize - index);
  undone_.clear();
  const uint32_t end = index + static_cast<uint32_t>(n);
  if (merge && !done_.empty()) {
    EditStep& last = done_.back();
    // Merging needs the new range wholly inside the last step's after bytes; only those and the
    // buffer are patched, so one undo takes back both writes.
    if (index >= last.index && end <= last.index + last.after.size()) {
      std::copy_n(bytes.begin(), n, last.after.begin() + (index - last.index));
      std::copy_n(bytes.begin(), n, b.data() + index);
      return;
    }
  }
  EditStep step;
  step.index = index;
  // The old bytes are taken before the copy below overwrites them.
  step.before.assign(b.data() + index, b.data() + end);
  step.after.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
  step.lengthBefore = b.DataLength;
  // DataLength only grows: at 0x200, a 4-byte write at 0x300 raises it to 0x304.
  step.lengthAfter = std::max(b.DataLength, end);
  std::copy_n(bytes.begin(), n, b.data() + index);
  b.DataLength = step.lengthAfter;
  done_.push_back(std::move(step));
}

namespace {
// Takes the last step of from to to, writing its bytes and length as they
// stood before it (undo) or after it (redo).
bool Replay(std::vector<EditStep>& from, std::vector<EditStep>& to, ChipBuffer& b, bool undo) {
  if (from.empty()) return false;
  EditStep step = std::move(from.back());
  from.pop_back();
  const std::vector<uint8_t>& bytes = undo ? step.before : step.after;
  std::copy(bytes.begin(), bytes.end(), b.data() + step.index);
  b.DataLength = undo ? step.lengthBefore : step.lengthAfter;
  to.push_back(std::move(step));
  return true;
}
}  // namespace

bool EditHistory::Undo(ChipBuffer& b) { return Replay(done_, undone_, b, true); }
bool EditHistory::Redo(ChipBuffer& b) { return Replay(undone_, done_, b, false); }

void EditHistory::Clear() {
  done_.clear();
  undone_.clear();
}

std::vector<uint8_t> SearchBytes(const QString& text) {
  std::vector<uint8_t> out;
  const QString t = text.trimmed();
  auto latin1 = [&](const QString& s) {
    const QByteArray bytes = s.toLatin1();
    out.assign(bytes.begin(), bytes.end());
    return out;
  };
  // Quotes force text: a quoted 12 searches the characters 1 and 2, and a bare pair of quotes
  // gives nothing to search.
  if (t.size() >= 2 && t.startsWith('"') && t.endsWith('"')) return latin1(t.mid(1, t.size() - 2));
  QString digits;
  for (const QString& part : t.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
    QString p = part;
    if (p.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) p = p.mid(2);
    digits += p;
  }
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
  // Odd or non-hex digits fall back to the text: "cafe" gives CA FE, "abc" its three characters;
  // an empty text gives no bytes.
  if (digits.isEmpty() || digits.size() % 2 != 0 || !hex.match(digits).hasMatch()) return latin1(t);
  for (qsizetype i = 0; i < digits.size(); i += 2) out.push_back(static_cast<uint8_t>(digits.mid(i, 2).toUInt(nullptr, 16)));
  return out;
}

std::optional<uint32_t> FindBytes(const std::function<uint8_t(uint32_t)>& byte, uint32_t count,
                                  const std::vector<uint8_t>& needle, uint32_t from) {
  if (needle.empty() || needle.size() > count) return std::nullopt;
  const uint32_t last = count - static_cast<uint32_t>(needle.size());  // the last possible start
  // A start past the last possible one begins at 0: with count 16 and a 4-byte needle, last is 12
  // and from 14 becomes 0.
  if (from > last) from = 0;
  auto at = [&](uint32_t i) {
    for (size_t k = 0; k < needle.size(); ++k)
      if (byte(i + static_cast<uint32_t>(k)) != needle[k]) return false;
    return true;
  };
  for (uint32_t i = from; i <= last; ++i)
    if (at(i)) return i;
  // The wrapped pass stops before from, so each start is tried once.
  for (uint32_t i = 0; i < from; ++i)
    if (at(i)) return i;
  return std::nullopt;
}

std::optional<FillRange> ParseFillRange(const QString& text) {
  // The dash counts as a separator, so "100-1FF FF" splits into three parts and no number can be
  // negative.
  const QStringList parts = text.trimmed().split(QRegularExpression(QStringLiteral("[\\s,;-]+")), Qt::SkipEmptyParts);
  if (parts.size() != 3) return std::nullopt;
  uint32_t v[3];
  for (int i = 0; i < 3; ++i) {
    QString p = parts[i];
    if (p.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) p = p.mid(2);
    bool ok = false;
    const qulonglong x = p.toULongLong(&ok, 16);
    if (!ok || x > 0xFFFFFFFFull) return std::nullopt;
    v[i] = static_cast<uint32_t>(x);
  }
  if (v[0] > v[1]) return std::nullopt;
  return FillRange{v[0], v[1], v[2]};
}

}  // namespace tilvar::gui
