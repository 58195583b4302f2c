// The chip at a glance: the buffer of the selected chip's size as a column
// of pixel rows, one row per block, blank (all 0xFF) blocks light and blocks
// with data dark, blocks that differ from the chip red, the offset window
// marked beside them.
#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "buffer/chip_buffer.h"

namespace tilvar::gui {

class BufferMapView : public QWidget {
  Q_OBJECT
 public:
  explicit BufferMapView(const ChipBuffer& buf, QWidget* parent = nullptr);
  // The part of the buffer drawn (the chip's size) and the offset window.
  void SetArea(uint32_t size, uint32_t offset);
  // Called with a block's first address when its row is clicked.
  void OnPick(std::function<void(uint32_t address)> pick) { pick_ = std::move(pick); }

  // Rows of the drawing and bytes per row for the widget's height.
  int Rows() const;
  uint32_t BlockSize() const;
  // Whether row r holds anything but 0xFF.
  bool RowHasData(int r) const;
  // Buffer addresses found different on the chip: their rows are drawn red.
  void SetDifferences(std::vector<uint32_t> addresses);
  bool RowDiffers(int r) const;
  QSize sizeHint() const override { return {28, 200}; }
  QSize minimumSizeHint() const override { return {20, 40}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  const ChipBuffer& buf_;
  uint32_t size_ = 0, offset_ = 0;
  std::function<void(uint32_t)> pick_;
  std::vector<uint32_t> differ_;  // sorted
};

}  // namespace tilvar::gui
