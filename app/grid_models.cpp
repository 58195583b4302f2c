#include "app/grid_models.h"

#include <QPainter>

namespace tilvar::gui {

namespace {
constexpr char kHex[] = "0123456789abcdef";

// Blank, control and DEL (which fonts draw as a box) and the upper half: ".".
inline QChar Shown(uint8_t b) { return (b >= 0x21 && b <= 0x7E) ? QChar(b) : QChar('.'); }

// "$%6.6x"
QString AddressText(uint32_t a) {
  QString s(7, QChar('0'));
  s[0] = '$';
  int pos = 6;
  for (int i = 0; i < 6; ++i, a >>= 4) s[pos--] = QChar(kHex[a & 15]);
  if (a) s.insert(1, QString::number(a, 16));  // more than six digits
  return s;
}

QString HexText(uint32_t v, int digits) {
  QString s(digits, QChar('0'));
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[i] = QChar(kHex[v & 15]);
  return s;
}
}  // namespace

// ---- both grids ----

void BufferGridModel::Changed() {
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, Columns() - 1), {Qt::DisplayRole});
}

QVariant BufferGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return CellText(index.row(), index.column());
}

QVariant BufferGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o == Qt::Vertical) return {};
  return Header(section);
}

// ---- byte grid ----

void HexGridModel::SetArea(const ByteArea& area) {
  beginResetModel();
  area_ = area;
  endResetModel();
}

QString HexGridModel::CellText(int row, int column) const {
  const uint64_t a = uint64_t(row) * 16;
  if (a >= area_.limit) return {};
  auto byte = [&](uint64_t i) { return buf_.Get(area_.first + i * area_.stride); };
  if (column == 0) return AddressText(static_cast<uint32_t>(a));
  if (column <= 16) {
    const uint64_t i = a + uint64_t(column) - 1;
    return i < area_.limit ? HexText(byte(i), 2) : QString();
  }
  QString s(16, QChar('.'));
  for (int i = 0; i < 16; ++i) s[i] = Shown(byte(a + i));
  return s;
}

int HexGridModel::CellByte(int row, int column) const {
  if (column < 1 || column > 16) return -1;
  const uint64_t i = uint64_t(row) * 16 + uint64_t(column) - 1;
  return i < area_.limit ? buf_.Get(area_.first + i * area_.stride) : -1;
}

QString HexGridModel::Header(int section) const {
  if (section == 0) return area_.header0;
  if (section <= 16) return QString(QChar(kHex[section - 1]).toUpper());
  return QStringLiteral("    Ascii");
}

// ---- word grid ----

void ProgGridModel::SetArea(const WordArea& area) {
  beginResetModel();
  area_ = area;
  endResetModel();
}

QString ProgGridModel::CellText(int row, int column) const {
  const uint64_t b = uint64_t(row) * 16, w = uint64_t(row) * 8;
  if (b >= 2 * uint64_t(area_.words)) return {};
  if (column == 0) return AddressText(static_cast<uint32_t>(w));
  if (column <= 8) return HexText(buf_.Word(w + column - 1), 4);
  if (area_.avr) {
    QString s(16, QChar('.'));
    for (int i = 0; i < 16; ++i) s[i] = Shown(buf_.Get(b + i));
    return s;
  }
  QString s(9, QChar('.'));
  s[0] = ' ';
  for (int i = 0; i < 8; ++i) s[i + 1] = Shown(buf_.Get(b + 2 * i));
  return s;
}

QString ProgGridModel::Header(int section) const {
  if (section == 0) return QStringLiteral("Program");
  if (section <= 8) return QString::number(section - 1);
  return QStringLiteral("    Ascii");
}

// ---- delegate ----

GridDelegate::GridDelegate(QObject* parent) : QStyledItemDelegate(parent) {
  for (int b = 0; b < 256; ++b) {
    bytes_[static_cast<size_t>(b)].setText(HexText(static_cast<uint32_t>(b), 2));
    bytes_[static_cast<size_t>(b)].setPerformanceHint(QStaticText::AggressiveCaching);
  }
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect r = option.rect;
  if (option.state & QStyle::State_Selected) {
    painter->fillRect(r, option.palette.highlight());
    painter->setPen(option.palette.highlightedText().color());
  } else if (index.column() == 0) {
    painter->fillRect(r, option.palette.button());
    painter->setPen(option.palette.buttonText().color());
  } else {
    painter->setPen(option.palette.text().color());
  }
  // The grids' own models are asked directly: no variant per cell.
  if (auto* hex = qobject_cast<const HexGridModel*>(index.model()); hex && index.column() >= 1 && index.column() <= 16) {
    const int b = hex->CellByte(index.row(), index.column());
    if (b >= 0) painter->drawStaticText(QPoint(r.left() + 1, r.top() + 1), bytes_[static_cast<size_t>(b)]);
    return;
  }
  auto* grid = qobject_cast<const BufferGridModel*>(index.model());
  const QString text =
      grid ? grid->CellText(index.row(), index.column()) : index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  // One pixel right of and below the cell's corner, on the font's baseline.
  painter->drawText(QPoint(r.left() + 1, r.top() + 1 + option.fontMetrics.ascent()), text);
  // The typing caret of the character column: a box round its character.
  if (option.widget && index.column() == 17 && (option.state & QStyle::State_HasFocus)) {
    const QVariant caret = option.widget->property("caret");
    if (caret.isValid()) {
      const int w = option.fontMetrics.horizontalAdvance(QLatin1Char('0'));
      painter->drawRect(QRect(r.left() + 1 + caret.toInt() * w, r.top() + 1, w, r.height() - 3));
    }
  }
}

void DifferencesModel::Set(std::vector<ByteDifference> bytes) {
  beginResetModel();
  bytes_ = std::move(bytes);
  endResetModel();
}

uint32_t DifferencesModel::Address(int row) const {
  return row >= 0 && size_t(row) < bytes_.size() ? bytes_[size_t(row)].address : 0;
}

int DifferencesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(bytes_.size());
}

int DifferencesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant DifferencesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= bytes_.size()) return {};
  const ByteDifference& b = bytes_[size_t(index.row())];
  switch (index.column()) {
    case 0: return QString::asprintf("0x%06X", b.address);
    case 1: return QString::asprintf("0x%02X", b.chip);
    case 2: return QString::asprintf("0x%02X", b.buffer);
    default: return {};
  }
}

QVariant DifferencesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  static const char* const kHeads[] = {TN("Adres układu"), TN("Bajt układu"), TN("Bajt bufora")};
  return section >= 0 && section < 3 ? QString::fromUtf8(T(kHeads[section])) : QVariant();
}

}  // namespace tilvar::gui
