/*
 * Paints a map of the buffer's first size_ bytes with one pixel row per block of BlockSize()
 * bytes, so the whole chip fits the widget's height. Rows are classed as data or blank by HasData,
 * rows holding a recorded difference get a red line, and a blue bar marks the offset window. A
 * click turns the row under the mouse back into its block's first address for the OnPick callback.
 */
#include "app/buffer_map.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace tilvar::gui {

namespace {
constexpr int kMarkWidth = 4;  // the offset window's bar on the left

// Any byte other than 0xFF in [p, p + n): eight bytes at a time.
bool HasData(const uint8_t* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    // memcpy reads the eight bytes without an alignment demand; all 0xFF is the all-ones word.
    std::memcpy(&w, p + i, 8);
    if (w != ~uint64_t(0)) return true;
  }
  for (; i < n; ++i)
    if (p[i] != 0xFF) return true;
  return false;
}
}  // namespace

BufferMapView::BufferMapView(const ChipBuffer& buf, QWidget* parent) : QWidget(parent), buf_(buf) {
  setObjectName("BufferMap");
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  setCursor(Qt::PointingHandCursor);
}

void BufferMapView::SetArea(uint32_t size, uint32_t offset) {
  size = std::min(size, ChipBuffer::kSize);
  // Even unchanged, the view is repainted.
  if (size == size_ && offset == offset_) return update();
  size_ = size;
  offset_ = offset;
  update();
}

int BufferMapView::Rows() const {
  if (size_ == 0) return 0;
  const uint32_t block = BlockSize();
  return static_cast<int>((size_ + block - 1) / block);
}

uint32_t BufferMapView::BlockSize() const {
  const uint32_t rows = static_cast<uint32_t>(std::max(1, height()));
  // Whole rows of the byte grid (16 bytes) per block.
  const uint32_t perRow = (size_ + rows - 1) / rows;
  // Height 200 and 65536 bytes: 328 bytes per row rounds up to 336, giving 196 rows. A 256-byte
  // chip stays at 16 bytes and 16 rows.
  return std::max<uint32_t>(16, (perRow + 15) / 16 * 16);
}

bool BufferMapView::RowHasData(int r) const {
  const uint32_t block = BlockSize();
  // 64-bit so r times block cannot wrap before the size test.
  const uint64_t from = uint64_t(r) * block;
  if (r < 0 || from >= size_) return false;
  const uint64_t n = std::min<uint64_t>(block, size_ - from);
  return HasData(buf_.data() + from, static_cast<size_t>(n));
}

void BufferMapView::SetDifferences(std::vector<uint32_t> addresses) {
  std::sort(addresses.begin(), addresses.end());
  differ_ = std::move(addresses);
  update();
}

bool BufferMapView::RowDiffers(int r) const {
  const uint32_t block = BlockSize();
  const uint64_t from = uint64_t(r) * block;
  if (r < 0 || from >= size_) return false;
  // The sorted list gives the first difference at or after the row's start; the row differs when
  // that lies before the next row.
  const auto it = std::lower_bound(differ_.begin(), differ_.end(), from);
  return it != differ_.end() && *it < from + block;
}

void BufferMapView::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), palette().window());
  const int rows = Rows();
  if (rows == 0) return;
  const uint32_t block = BlockSize();
  const int x = kMarkWidth + 1, w = width() - x;
  // Runs of equal rows are drawn as one rectangle.
  const QColor blank(235, 235, 225), data(40, 40, 60);
  int start = 0;
  bool run = RowHasData(0);
  // The loop runs one past the last row so the final run is flushed at r == rows.
  for (int r = 1; r <= rows; ++r) {
    const bool has = r < rows && RowHasData(r);
    if (r == rows || has != run) {
      g.fillRect(x, start, w, r - start, run ? data : blank);
      start = r;
      run = has;
    }
  }
  // The rows holding a difference over them.
  const QColor red(220, 30, 30);
  // Drawn after the runs, so the red lines sit on top.
  if (!differ_.empty())
    for (int r = 0; r < rows; ++r)
      if (RowDiffers(r)) g.fillRect(x, r, w, 1, red);
  // The offset window: from the offset to the chip's end.
  if (offset_ > 0 && offset_ < size_) {
    const int top = static_cast<int>(offset_ / block);
    g.fillRect(0, top, kMarkWidth, rows - top, QColor(0, 90, 200));
  }
}

void BufferMapView::mousePressEvent(QMouseEvent* e) {
  // One pixel row per map row, so y is the row index; clicks below the map, or with no callback
  // set, do nothing.
  const int r = static_cast<int>(e->position().y());
  if (pick_ && r >= 0 && r < Rows()) pick_(static_cast<uint32_t>(r) * BlockSize());
}

}  // namespace tilvar::gui
