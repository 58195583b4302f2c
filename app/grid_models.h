// The "Bufor" tab's two grids: table models that format only the cells the
// view asks for, straight from the buffer, and a delegate that draws the text
// without the style machinery (262,145 rows must scroll at once).
#pragma once
#include <QAbstractTableModel>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <array>

#include "buffer/chip_buffer.h"
#include "core/differences.h"
#include "i18n/tr.h"

namespace tilvar::gui {

// What the byte grid shows: `limit` bytes, byte i at data[first + i * stride].
struct ByteArea {
  uint32_t first = 0;
  uint32_t stride = 1;
  uint32_t limit = 0;
  int rows = 29;   // grid rows, the header row included
  QString header0 = QString::fromUtf8(T("Ofset "));
};

// A read-only grid over the buffer: one data row per grid row below the
// header, cells formatted on request.
class BufferGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit BufferGridModel(const ChipBuffer& buf, QObject* parent = nullptr) : QAbstractTableModel(parent), buf_(buf) {}
  // The text of one cell; row is the data row (0 = the first address).
  virtual QString CellText(int row, int column) const = 0;
  // Every visible cell may have changed (the buffer was written).
  void Changed();

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Rows() - 1; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Columns(); }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

 protected:
  virtual int Rows() const = 0;  // grid rows, the header row included
  virtual int Columns() const = 0;
  virtual QString Header(int section) const = 0;
  const ChipBuffer& buf_;
};

class HexGridModel : public BufferGridModel {
  Q_OBJECT
 public:
  using BufferGridModel::BufferGridModel;
  void SetArea(const ByteArea& area);
  const ByteArea& Area() const { return area_; }
  QString CellText(int row, int column) const override;
  // The byte a hex cell shows, -1 for a cell that shows none.
  int CellByte(int row, int column) const;

 protected:
  int Rows() const override { return area_.rows; }
  int Columns() const override { return 18; }
  QString Header(int section) const override;

 private:
  ByteArea area_;
};

struct WordArea {
  uint32_t words = 0;     // DeviceSize in words
  bool avr = false;       // the character column: AVR all bytes, PIC the low bytes
  int rows = 2;
};

class ProgGridModel : public BufferGridModel {
  Q_OBJECT
 public:
  using BufferGridModel::BufferGridModel;
  void SetArea(const WordArea& area);
  const WordArea& Area() const { return area_; }
  QString CellText(int row, int column) const override;

 protected:
  int Rows() const override { return area_.rows; }
  int Columns() const override { return 10; }
  QString Header(int section) const override;

 private:
  WordArea area_;
};

// Text at 1 pixel right of and below the cell corner; column 0 on the
// fixed-column colour; the selection as a plain fill.
class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit GridDelegate(QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {16, 16}; }

 private:
  // The 256 two-digit texts, laid out once: most cells are one of them.
  std::array<QStaticText, 256> bytes_;
};

// A failed verify's bytes: chip address, chip byte, buffer byte. A model,
// not items, since a wrong chip can differ in every byte.
class DifferencesModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void Set(std::vector<ByteDifference> bytes);
  uint32_t Address(int row) const;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<ByteDifference> bytes_;
};

}  // namespace tilvar::gui
