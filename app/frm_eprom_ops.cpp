// The window's Ui, commands, port handling and panel rendering.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "app/board_view.h"
#include "app/dialogs.h"
#include "app/frm_eprom.h"
#include "app/gauge.h"
#include "app/grid_models.h"
#include "app/test_page.h"
#include "buffer/checksum.h"
#include "core/buffer_edits.h"
#include "core/commands.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/selection.h"
#include "sim/board.h"
#include "sim/factory.h"

namespace tilvar::gui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Events are handled at most this often during an operation: often enough
// for Cancel and the track bars, rarely enough not to slow a byte loop.
constexpr qint64 kPumpIntervalMs = 15;

QColor GaugeColourOf(GaugeColour c) {
  switch (c) {
    case GaugeColour::Black: return Qt::black;
    case GaugeColour::Red: return Qt::red;
    case GaugeColour::Green: return QColor(0, 128, 0);
    case GaugeColour::White: return Qt::white;
    case GaugeColour::Blue: return Qt::blue;
    case GaugeColour::Yellow: return Qt::yellow;
    case GaugeColour::Aqua: return Qt::cyan;
    case GaugeColour::Fuchsia: return Qt::magenta;
    case GaugeColour::Lime: return Qt::green;
  }
  return Qt::black;
}
}  // namespace

// ------------------------------------------------------------------- Ui ---

void TfrmEprom::Message(const std::string& text, int kind) {
  QPalette pal = StatusBar->palette();
  QColor colour = Qt::blue;
  if (kind == kError) {
    colour = Qt::red;
    QApplication::beep();
  } else if (kind == kSuccess) {
    colour = Qt::black;
    QApplication::beep();
  }
  pal.setColor(QPalette::WindowText, colour);
  StatusBar->setPalette(pal);
  StatusBar->setProperty("kind", kind == kError || kind == kSuccess ? kind : kPlain);
  StatusBar->setText(Q(text));
  // The caller may not return to the event loop for a while.
  StatusBar->repaint();
}

void TfrmEprom::ShowProcess(const std::string& caption, int maximum, GaugeColour colour) {
  pIDcode->setVisible(false);
  pProcess->setVisible(true);
  pProcess->raise();
  pProcessCap->setText(Q(caption));
  const QColor fore = GaugeColourOf(colour);
  gProcess->SetColours(fore, colour == GaugeColour::White ? QColor(0, 0, 128) : QColor(Qt::white));
  gProcess->SetMaximum(maximum);
  gProcess->SetProgress(0);
  btnCancel->setVisible(true);
  gProcess->setVisible(true);
  btnCancel->setFocus();
  pLoopp->clear();
  pTwpp->clear();
  pTwcp->clear();
  pProcess->repaint();
  pumpTimer_.invalidate();  // the next pump handles events at once
}

void TfrmEprom::SetGaugeProgress(int position) { gProcess->SetProgress(position); }

void TfrmEprom::HideProcess() { pProcess->setVisible(false); }

void TfrmEprom::SetPeakText(Peak which, const std::string& text) {
  QLabel* l = which == Peak::Loop ? pLoopp : which == Peak::Twp ? pTwpp : pTwcp;
  l->setText(Q(text));
}

void TfrmEprom::ProcessMessages() {
  if (pumpTimer_.isValid() && pumpTimer_.elapsed() < kPumpIntervalMs) return;
  if (pProcess->isVisible()) gProcess->update();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  pumpTimer_.start();
}

void TfrmEprom::InfoBox(const std::string& text) { dialogs_->Info(this, Q(text)); }
void TfrmEprom::ErrorBox(const std::string& text) { dialogs_->Error(this, Q(text)); }
bool TfrmEprom::YesNoBox(const std::string& text) { return dialogs_->YesNo(this, Q(text)); }
bool TfrmEprom::OkCancelBox(const std::string& text) { return dialogs_->OkCancel(this, Q(text)); }

void TfrmEprom::SetTitle(const std::string& title) {
  session_->controls.title = title;
  setWindowTitle(Q(title));
}

void TfrmEprom::ShowIdPanel(const IdPanel& p) {
  auto set = [&](const char* name, const std::string& text, bool visible) {
    if (auto* e = pIDcode->findChild<QLineEdit*>(name)) {
      e->setText(Q(text));
      e->setVisible(visible);
    }
  };
  set("edManufacID", p.edManufacID, true);
  set("edManufacName", p.edManufacName, true);
  set("edDeviceID", p.edDeviceID, true);
  set("edDeviceName", p.edDeviceName, true);
  set("edLockbit", p.edLockbit, p.edLockbitVisible);
  set("edLockMode", p.edLockMode, p.edLockModeVisible);
  set("edBootBlockID", p.edBootBlockID, p.edBootBlockIDVisible);
  set("edBootBlockID2", p.edBootBlockID2, p.edBootBlockID2Visible);
  pIDcode->setVisible(p.visible);
  if (p.visible) pIDcode->raise();
}

void TfrmEprom::Refresh() { RenderPanel(); }

// ------------------------------------------------------------ commands ---

void TfrmEprom::SetBusy(bool busy) {
  Session& s = *session_;
  uiBusy_ = busy;
  // Whatever could start another operation, change the selection, the port
  // or the buffer waits; Cancel and the timing track bars stay live.
  pICON->setEnabled(!busy);
  mnuFile->menuAction()->setEnabled(!busy);
  mnuExecute->menuAction()->setEnabled(!busy);
  Device1->setEnabled(!busy);
  mnuDevice->setEnabled(!busy);
  edDevice->setEnabled(!busy);
  cbPort->setEnabled(!busy);
  edOffset->setEnabled(!busy && s.controls.edOffset_enabled);
  familyArea->setEnabled(!busy);
  cbSkip_0xFF->setEnabled(!busy && cbSkip_0xFF->isEnabled());
  cbFastPro->setEnabled(!busy && cbFastPro->isEnabled());
  testPage->setEnabled(!busy);
  pMoveAB->setEnabled(!busy);
  for (QAction* a : mnuHelp->actions())
    if (a->objectName() == "mnuTest") a->setEnabled(!busy);
}

void TfrmEprom::RunCommand(Command c) {
  if (Busy()) return;
  Session& s = *session_;
  SetBusy(true);
  tilvar::RunCommand(s, c);
  SetBusy(false);
  RenderPanel();
  if (closePending_) close();
}

void TfrmEprom::SelectDevice(Handler h, const MenuItem& item) {
  if (Busy()) return;
  Select(*session_, h, item);
  FitVirtualChip();
  RenderPanel();
}

// ---------------------------------------------------------------- port ---

QString TfrmEprom::ImagePath() const {
  const Session& s = *session_;
  return QDir(options_.dataFolder)
      .filePath(QStringLiteral("chip-%1-%2.bin").arg(s.profile.DeviceType).arg(s.profile.DeviceVariant));
}

void TfrmEprom::FitVirtualChip() {
  if (!board_) return;
  Session& s = *session_;
  const std::string key = Format("%d/%d/%u", s.profile.DeviceType, s.profile.DeviceVariant, s.buf.FullDeviceSize);
  if (key == boardDevice_ && board_->Chip()) return;
  board_->Remove();  // writes the previous chip's image
  boardDevice_ = key;
  auto chip = sim::MakeVirtualChip({s.profile.DeviceType, s.profile.DeviceVariant, s.buf.FullDeviceSize});
  if (!chip) return;
  QDir().mkpath(options_.dataFolder);
  board_->Fit(std::move(chip), ImagePath().toStdString());
}

void TfrmEprom::ChangePort(int index) {
  if (Busy()) return;
  Session& s = *session_;
  if (board_) board_->Remove();  // keep the virtual chip's contents
  board_ = nullptr;
  boardDevice_.clear();
  clock_.UseVirtual(nullptr);
  lastPortReason_.clear();
  if (index == kSimulatorPort) {
    if (!virtualClock_) virtualClock_ = std::make_unique<hw::VirtualClock>();
    auto board = std::make_unique<sim::Board>(*virtualClock_);
    board_ = board.get();
    s.hw.port.SetBackend(std::move(board));
    clock_.UseVirtual(virtualClock_.get());
    FitVirtualChip();
  } else {
    s.hw.port.cbPortChange(index);
    hw::OpenResult r = options_.openLpt(index);
    lastPortReason_ = Q(r.reason);
    s.hw.port.SetBackend(std::move(r.backend));
  }
  s.controls.cbPort = index;
  if (cbPort->currentIndex() != index) cbPort->setCurrentIndex(index);
  hw::PowerDown(s.hw);
  if (!s.hw.port.ActiveHW() && !shutDown_ && isVisible())
    Message(Format("Brak dostępu do portu: %s", lastPortReason_.toStdString().c_str()), kError);
}

// -------------------------------------------------------------- buffer ---

void TfrmEprom::FillCommand(int pattern) {
  if (Busy()) return;
  FillBufferClick(*session_, pattern);
}

void TfrmEprom::InvertCommand() {
  if (!Busy()) InvertBuffer(*session_);
}

void TfrmEprom::SwapCommand() {
  if (!Busy()) SwapBufferBytes(*session_);
}

void TfrmEprom::MoveCommand() {
  if (Busy()) return;
  Session& s = *session_;
  // The fields as typed count even when the user did not leave the last one.
  MoveFieldChanged(s, 1, edAdrs_A->text().toStdString());
  MoveFieldChanged(s, 2, edAdrs_B->text().toStdString());
  MoveFieldChanged(s, 3, edSizeMove->text().toStdString());
  MoveAToB(s);
}
void TfrmEprom::LoadCommand() {}
void TfrmEprom::SaveCommand() {}
void TfrmEprom::RomIdentCommand() {}

void TfrmEprom::ToggleBoard() {
  session_->controls.BoardTRK9 = !session_->controls.BoardTRK9;
  winstat(*session_);
}

void TfrmEprom::PopupDeviceMenu() {
  if (Busy() || mnuDevice->isEmpty()) return;
  const QPoint below = edDevice->mapToGlobal(QPoint(0, edDevice->height()));
  mnuDevice->popup(below);
}

// --------------------------------------------------------------- panel ---

void TfrmEprom::LayoutGrids() {
  const Session& s = *session_;
  const ChipBuffer& b = s.buf;
  ByteArea area;
  area.limit = b.DeviceSize;
  area.rows = b.DeviceSize < 448 ? 29 : static_cast<int>(b.DeviceSize / 16 + 1);
  hexModel->SetArea(area);
  WordArea words;
  words.rows = 2;
  progModel->SetArea(words);
  ProgGrid->setVisible(false);
  HexGrid->setVisible(true);
  HexGrid->clearSelection();
}

void TfrmEprom::UpdateTimingReadouts() {
  const DeviceProfile& p = session_->profile;
  const hw::TimingPair shown = hw::ShownTimingPair(p.DeviceType, {p.ProgramPulseTicks, p.WriteCycleTicks},
                                                   {p.Mcs51Twp, p.Mcs51Twc}, {p.AvrTwp, p.AvrTwc});
  edTWP->setText(Q(hw::TimingText(shown.twp)));
  edTWC->setText(Q(hw::TimingText(shown.twc)));
}

void TfrmEprom::RerangeTracks() {
  guard_ = true;
  DeviceProfile& p = session_->profile;
  for (auto [t, value] : {std::pair{tbTWC, p.WriteCycleTicks}, std::pair{tbTWP, p.ProgramPulseTicks}}) {
    const hw::TrackRange r = hw::RerangeTrack(value);
    t->setMaximum(r.maximum);
    t->setTickInterval(r.frequency);
    t->setValue(r.position);
  }
  p.TimingRefresh = false;
  guard_ = false;
}

void TfrmEprom::RenderPanel() {
  Session& s = *session_;
  const ChipBuffer& b = s.buf;
  if (s.profile.TimingRefresh) RerangeTracks();
  edDevice->setText(Q(s.controls.edDevice.empty() ? std::string("Wybierz układ") : s.controls.edDevice));
  sbTilvar->setText(s.controls.BoardTRK9 ? QStringLiteral("TRK9") : QStringLiteral("Tilvar"));
  edBuffer->setText(Q(Format(" 0x%X", b.DeviceSize - 1)));
  edChecksum->setText(Q(ChecksumText(b, s.profile.PicMode, s.controls.cbCheckType)));
  pMoveAB->setVisible(s.controls.pMoveAB_visible);
  if (s.controls.pMoveAB_visible) pMoveAB->raise();
  for (auto [e, text] : {std::pair{edAdrs_A, &s.controls.edAdrs_A}, std::pair{edAdrs_B, &s.controls.edAdrs_B},
                         std::pair{edSizeMove, &s.controls.edSizeMove}})
    if (!e->hasFocus()) e->setText(Q(*text));
  edShiftAdr->setText(Q(Format(" A0 --> A%d", s.hw.AddressBits)));
  edPatternAdr->setText(Q(Format(" 0x%.6X", s.hw.AddressTopBit)));
  guard_ = true;
  cbSkip_0xFF->setChecked(s.profile.Skip0xFF);
  cbSkip_0xFF->setText(Q(s.controls.cbSkip_0xFF_caption));
  cbFastPro->setChecked(s.profile.FastProgram);
  cb5555->setVisible(s.controls.cb5555_visible);
  cb5555->setText(Q(s.controls.cb5555_caption));
  cb5555->setChecked(s.profile.SequMode);
  cbFujitsu_fastmode->setVisible(s.controls.cbFujitsu_fastmode_visible);
  cb28FastErase->setChecked(s.controls.cb28FastErase);
  if (cbCheckType->currentIndex() != s.controls.cbCheckType) cbCheckType->setCurrentIndex(s.controls.cbCheckType);
  if (!edOffset->hasFocus()) edOffset->setText(Q(s.controls.edOffset));
  edOffset->setEnabled(s.controls.edOffset_enabled && !Busy());
  lbOffset->setEnabled(s.controls.edOffset_enabled);
  lbLoopPeak->setText(Q(s.controls.lbLoopPeak));
  guard_ = false;
  UpdateTimingReadouts();
  setWindowTitle(Q(s.controls.title));
  LayoutGrids();
  hexModel->Changed();
  progModel->Changed();
  if (!Busy()) {
    pProcess->setVisible(false);
  }
}

}  // namespace tilvar::gui
