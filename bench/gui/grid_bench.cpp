// Page-down through the 4 MiB byte grid of the "Bufor" tab, offscreen: one
// key press and one synchronous repaint of the view per iteration.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTableView>
#include <memory>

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

void BM_HexGridPageDown(benchmark::State& state) {
  NoDialogs dialogs;
  tilvar::gui::WindowOptions o;
  o.dialogs = &dialogs;
  o.openLpt = [](int) {
    tilvar::hw::OpenResult r;
    r.backend = std::make_unique<tilvar::hw::NullBackend>();
    return r;
  };
  tilvar::gui::TfrmEprom w(o);
  w.show();
  tilvar::Session& s = w.session();
  tilvar::SetBufferSize(s, tilvar::ChipBuffer::kSize);
  for (uint32_t i = 0; i < tilvar::ChipBuffer::kSize; ++i) s.buf.data()[i] = static_cast<uint8_t>(i * 7);
  tilvar::winstat(s);
  auto* tabs = w.findChild<QTabWidget*>("PageControl1");
  auto* grid = w.findChild<QTableView*>("HexGrid");
  tabs->setCurrentIndex(1);
  QApplication::processEvents();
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
BENCHMARK(BM_HexGridPageDown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
