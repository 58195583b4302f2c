// Editing the buffer by hand: typed bytes and characters in the grids, go to
// an address, find a byte string, fill a range, undo and redo.
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableView>

#include "app/buffer_editor.h"
#include "app/dialogs.h"
#include "app/frm_eprom.h"
#include "app/grid_models.h"
#include "buffer/checksum.h"
#include "core/buffer_edits.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar::gui {

namespace {
int HexDigit(const QString& text) {
  if (text.size() != 1) return -1;
  const QChar c = text[0];
  if (c >= '0' && c <= '9') return c.unicode() - '0';
  if (c >= 'a' && c <= 'f') return c.unicode() - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c.unicode() - 'A' + 10;
  return -1;
}
}  // namespace

std::string EditRefusedText() { return T("Bufor nie może być zmieniany w czasie operacji  "); }

TfrmEprom::EditView TfrmEprom::CurrentEditView() const {
  EditView v;
  if (HexGrid->isVisibleTo(this) || !ProgGrid->isVisibleTo(this)) {
    const ByteArea& a = hexModel->Area();
    v.grid = HexGrid;
    v.first = a.first;
    v.stride = a.stride;
    v.count = a.limit;
  } else {
    v.grid = ProgGrid;
    v.unit = 2;
    v.count = progModel->Area().words;
  }
  return v;
}

QModelIndex TfrmEprom::CellOf(const EditView& v, uint32_t address) const {
  if (v.unit == 2) return progModel->index(static_cast<int>(address / 8), static_cast<int>(address % 8) + 1);
  return hexModel->index(static_cast<int>(address / 16), static_cast<int>(address % 16) + 1);
}

void TfrmEprom::ShowCell(const EditView& v, uint32_t address) {
  PageControl1->setCurrentWidget(v.grid->parentWidget());
  const QModelIndex cell = CellOf(v, address);
  v.grid->setCurrentIndex(cell);
  v.grid->scrollTo(cell, QAbstractItemView::PositionAtCenter);
  v.grid->setFocus();
}

bool TfrmEprom::EditBuffer(uint32_t index, const std::vector<uint8_t>& bytes, bool merge) {
  if (Busy()) {
    Message(EditRefusedText(), kError);
    return false;
  }
  history_.Write(session_->buf, index, bytes, merge);
  AfterEdit();
  return true;
}

void TfrmEprom::AfterEdit() {
  ClearDifferences();
  // The checksum and the grids, as every other edit of the buffer refreshes them.
  winstat(*session_);
  mnuUndo->setEnabled(history_.CanUndo());
  mnuRedo->setEnabled(history_.CanRedo());
}

void TfrmEprom::BufferReplaced() {
  ClearDifferences();
  history_.Clear();
  nibble_ = 0;
  if (mnuUndo) {
    mnuUndo->setEnabled(false);
    mnuRedo->setEnabled(false);
  }
}

void TfrmEprom::UndoEdit() {
  if (Busy()) return Message(EditRefusedText(), kError);
  if (history_.Undo(session_->buf)) AfterEdit();
  nibble_ = 0;
}

void TfrmEprom::RedoEdit() {
  if (Busy()) return Message(EditRefusedText(), kError);
  if (history_.Redo(session_->buf)) AfterEdit();
  nibble_ = 0;
}

bool TfrmEprom::GridKey(QTableView* grid, QKeyEvent* key) {
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QModelIndex cell = grid->currentIndex();
  if (!cell.isValid()) return false;
  const QString text = key->text();
  const int row = cell.row(), column = cell.column();
  const bool words = grid == ProgGrid;
  const int charColumn = words ? 9 : 17;
  auto next = [&](int r, int c) {
    const QModelIndex n = grid->model()->index(r, c);
    if (n.isValid()) grid->setCurrentIndex(n);
  };

  if (!words && column == charColumn) {
    // The character column: one cell per row, the caret inside it.
    auto caret = [&](int pos) {
      asciiPos_ = pos;
      grid->setProperty("caret", pos);
      grid->viewport()->update();
      return true;
    };
    if (key->key() == Qt::Key_Left && asciiPos_ > 0) return caret(asciiPos_ - 1);
    if (key->key() == Qt::Key_Right && asciiPos_ < 15) return caret(asciiPos_ + 1);
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() > 0x7E) return false;
    const ByteArea& a = hexModel->Area();
    const uint64_t i = uint64_t(row) * 16 + uint64_t(asciiPos_);
    if (i >= a.limit) return true;
    if (!EditBuffer(static_cast<uint32_t>(a.first + i * a.stride), {static_cast<uint8_t>(text[0].unicode())}, false))
      return true;
    if (asciiPos_ == 15) {
      caret(0);
      next(row + 1, charColumn);
    } else {
      caret(asciiPos_ + 1);
    }
    return true;
  }

  const int digit = HexDigit(text);
  const int cells = words ? 8 : 16;
  if (digit < 0 || column < 1 || column > cells) return false;
  const bool continuing = nibble_ > 0 && nibbleCell_ == QPersistentModelIndex(cell);
  const int nibble = continuing ? nibble_ : 0;
  const int digits = words ? 4 : 2;
  const int shift = 4 * (digits - 1 - nibble);
  bool done = false;
  if (words) {
    const uint64_t w = uint64_t(row) * 8 + uint64_t(column) - 1;
    if (w >= progModel->Area().words) return true;
    uint16_t v = session_->buf.Word(w);
    v = static_cast<uint16_t>((v & ~(0xF << shift)) | (digit << shift));
    done = EditBuffer(static_cast<uint32_t>(2 * w), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}, continuing);
  } else {
    const ByteArea& a = hexModel->Area();
    const uint64_t i = uint64_t(row) * 16 + uint64_t(column) - 1;
    if (i >= a.limit) return true;
    const uint32_t at = static_cast<uint32_t>(a.first + i * a.stride);
    uint8_t v = session_->buf.Get(at);
    v = static_cast<uint8_t>((v & ~(0xF << shift)) | (digit << shift));
    done = EditBuffer(at, {v}, continuing);
  }
  if (!done) return true;
  if (nibble + 1 < digits) {
    nibble_ = nibble + 1;
    nibbleCell_ = cell;
  } else {
    nibble_ = 0;
    if (column < cells) next(row, column + 1);
    else next(row + 1, 1);
  }
  return true;
}

void TfrmEprom::GridPressed(QTableView* grid, QMouseEvent* press) {
  nibble_ = 0;
  if (grid != HexGrid) return;
  const QModelIndex cell = grid->indexAt(press->position().toPoint());
  if (cell.column() != 17) return;
  // The character under the pointer becomes the caret.
  const int x = press->position().toPoint().x() - grid->visualRect(cell).left() - 1;
  const int w = std::max(1, grid->fontMetrics().horizontalAdvance(QLatin1Char('0')));
  asciiPos_ = std::clamp(x / w, 0, 15);
  grid->setProperty("caret", asciiPos_);
}

void TfrmEprom::GoToAddress() {
  if (Busy()) return;
  const EditView v = CurrentEditView();
  QString text;
  if (!dialogs_->AskText(this, QString::fromUtf8(T("Idź do adresu")), QString::fromUtf8(T("Adres (Hex)")), text)) return;
  const std::optional<uint32_t> a = ParseHexField(text.toStdString());
  if (!a) return Message(Format(T("To nie jest adres szesnastkowy: %s  "), text.toUtf8().constData()), kError);
  if (*a >= v.count) return Message(Format(T("Adres 0x%X poza buforem układu (0x%X)  "), *a, v.count), kError);
  ShowCell(v, *a);
}

void TfrmEprom::FindInBuffer(bool again) {
  if (Busy()) return;
  const EditView v = CurrentEditView();
  if (!again || lastSearch_.isEmpty()) {
    QString text = lastSearch_;
    if (!dialogs_->AskText(this, QString::fromUtf8(T("Znajdź")),
                           QString::fromUtf8(T("Bajty (Hex, np. DE AD) lub \"tekst\"")), text))
      return;
    lastSearch_ = text;
  }
  const std::vector<uint8_t> needle = SearchBytes(lastSearch_);
  const ChipBuffer& b = session_->buf;
  // Searched in bytes; the word grid shows two per cell.
  const uint32_t count = v.unit == 2 ? 2 * v.count : v.count;
  uint32_t from = 0;
  if (const QModelIndex cur = v.grid->currentIndex(); cur.isValid() && cur.column() >= 1) {
    const uint32_t cells = v.unit == 2 ? 8 : 16;
    const uint32_t address = uint32_t(cur.row()) * cells + uint32_t(std::min<int>(cur.column(), cells)) - 1;
    from = address * v.unit + 1;
  }
  const auto found = FindBytes([&](uint32_t i) { return b.Get(v.first + uint64_t(i) * v.stride); }, count, needle, from);
  if (!found) return Message(Format(T("Nie znaleziono: %s  "), lastSearch_.toUtf8().constData()), kError);
  ShowCell(v, *found / v.unit);
  Message(Format(T("Znaleziono w 0x%06X  "), *found), kPlain);
}

void TfrmEprom::FillRangeCommand() {
  if (Busy()) return;
  const EditView v = CurrentEditView();
  QString text;
  // A selection in the grid proposes its range.
  const QModelIndexList picked = v.grid->selectionModel()->selectedIndexes();
  if (!picked.isEmpty()) {
    const uint32_t cells = v.unit == 2 ? 8 : 16;
    uint32_t lo = UINT32_MAX, hi = 0;
    for (const QModelIndex& i : picked) {
      if (i.column() < 1 || uint32_t(i.column()) > cells) continue;
      const uint32_t a = uint32_t(i.row()) * cells + uint32_t(i.column()) - 1;
      lo = std::min(lo, a);
      hi = std::max(hi, a);
    }
    if (lo <= hi) text = QStringLiteral("%1 %2 %3").arg(lo, 0, 16).arg(hi, 0, 16).arg(v.unit == 2 ? "3fff" : "ff");
  }
  if (!dialogs_->AskText(this, QString::fromUtf8(T("Wypełnij zakres")),
                         QString::fromUtf8(T("Od, do, wartość (Hex), np. 0 7FF FF")), text))
    return;
  const std::optional<FillRange> r = ParseFillRange(text);
  const uint32_t maxValue = v.unit == 2 ? 0xFFFF : 0xFF;
  if (!r || r->value > maxValue || r->to >= v.count) {
    return Message(Format(T("Zły zakres: %s (adresy do 0x%X, wartość do 0x%X)  "), text.toUtf8().constData(),
                          v.count ? v.count - 1 : 0, maxValue),
                   kError);
  }
  const uint32_t n = r->to - r->from + 1;
  if (v.unit == 2) {
    std::vector<uint8_t> bytes(2ull * n);
    for (uint32_t i = 0; i < n; ++i) {
      bytes[2 * i] = static_cast<uint8_t>(r->value);
      bytes[2 * i + 1] = static_cast<uint8_t>(r->value >> 8);
    }
    EditBuffer(2 * r->from, bytes, false);
  } else if (v.stride == 1) {
    EditBuffer(v.first + r->from, std::vector<uint8_t>(n, static_cast<uint8_t>(r->value)), false);
  } else {
    // Every other byte: the bytes between keep what they hold.
    std::vector<uint8_t> bytes;
    const uint32_t start = v.first + r->from * v.stride;
    for (uint32_t i = 0; i < (n - 1) * v.stride + 1; ++i)
      bytes.push_back(i % v.stride ? session_->buf.Get(start + i) : static_cast<uint8_t>(r->value));
    EditBuffer(start, bytes, false);
  }
  ShowCell(v, r->from);
}

}  // namespace tilvar::gui
