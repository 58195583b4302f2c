// The "Bufor" tab of the window, offscreen, with a 4 MiB chip: page-down
// through the byte grid (one key press and one synchronous repaint of the
// view per iteration), the buffer map drawn, and one typed byte with the
// checksum refresh it brings.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTableView>
#include <memory>

#include "app/buffer_map.h"
#include "app/dialogs.h"
#include "app/frm_eprom.h"
#include "core/panel_hooks.h"
#include "core/selection.h"

namespace {

class NoDialogs final : public tilvar::gui::DialogService {
 public:
  void Info(QWidget*, const QString&) override {}
  void Error(QWidget*, const QString&) override {}
  bool YesNo(QWidget*, const QString&) override { return false; }
  bool OkCancel(QWidget*, const QString&) override { return false; }
  tilvar::gui::FileChoice OpenFile(QWidget*, const QString&, const QStringList&, int, const QString&) override {
    return {};
  }
  tilvar::gui::FileChoice SaveFile(QWidget*, const QStringList&, int, const QString&, const QString&) override {
    return {};
  }
  void About(QWidget*) override {}
  void AskLater(QWidget*, const QString&, std::function<void(bool)> answered) override { answered(false); }
  bool AskText(QWidget*, const QString&, const QString&, QString&) override { return false; }
};

// The window at a size on its "Bufor" tab, the buffer filled by fill(i).
struct BufferTab {
  NoDialogs dialogs;
  std::unique_ptr<tilvar::gui::TfrmEprom> w;
  QTableView* grid = nullptr;
  explicit BufferTab(uint8_t (*fill)(uint32_t), QSize size = {1280, 1024}) {
    tilvar::gui::WindowOptions o;
    o.dialogs = &dialogs;
    o.openLpt = [](int) {
      tilvar::hw::OpenResult r;
      r.backend = std::make_unique<tilvar::hw::NullBackend>();
      return r;
    };
    w = std::make_unique<tilvar::gui::TfrmEprom>(o);
    w->resize(size);
    w->show();
    tilvar::Session& s = w->session();
    tilvar::SetBufferSize(s, tilvar::ChipBuffer::kSize);
    for (uint32_t i = 0; i < tilvar::ChipBuffer::kSize; ++i) s.buf.data()[i] = fill(i);
    tilvar::winstat(s);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    grid = w->findChild<QTableView*>("HexGrid");
    QApplication::processEvents();
  }
};

void BM_HexGridPageDown(benchmark::State& state) {
  BufferTab tab([](uint32_t i) { return static_cast<uint8_t>(i * 7); },
                QSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  auto* grid = tab.grid;
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(0, 1));
  const int rows = grid->model()->rowCount();
  int64_t pages = 0;
  for (auto _ : state) {
    if (grid->currentIndex().row() >= rows - 1) grid->setCurrentIndex(grid->model()->index(0, 1));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(grid, &press);
    grid->viewport()->repaint();
    ++pages;
  }
  state.counters["rows"] = rows;
  state.counters["last_row"] = grid->currentIndex().row();
  state.SetItemsProcessed(pages);
}
BENCHMARK(BM_HexGridPageDown)->Args({590, 480})->Args({1280, 1024})->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The map of the whole 4 MiB: blocks of data between blank stretches, so
// every row is looked at (a blank row is read to its end).
void BM_BufferMapDraw(benchmark::State& state) {
  BufferTab tab([](uint32_t i) { return (i >> 16) % 3 == 0 ? static_cast<uint8_t>(i) : uint8_t(0xFF); });
  auto* map = tab.w->findChild<tilvar::gui::BufferMapView*>("BufferMap");
  for (auto _ : state) map->repaint();
  state.counters["rows"] = map->Rows();
  state.counters["block_bytes"] = map->BlockSize();
}
BENCHMARK(BM_BufferMapDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One hex digit typed into the grid: the byte written, the undo step kept,
// the checksum of the 4 MiB and the view brought up to date.
void BM_TypedEditWithChecksum(benchmark::State& state) {
  BufferTab tab([](uint32_t i) { return static_cast<uint8_t>(i * 7); });
  auto* grid = tab.grid;
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(1000, 5));
  int digit = 0;
  for (auto _ : state) {
    const QString text(QChar("0123456789abcdef"[digit++ & 15]));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(grid, &press);
    grid->viewport()->repaint();
    if (grid->currentIndex().column() > 15) grid->setCurrentIndex(grid->model()->index(1000, 5));
  }
  state.counters["checksum_bytes"] = tilvar::ChipBuffer::kSize;
}
BENCHMARK(BM_TypedEditWithChecksum)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
