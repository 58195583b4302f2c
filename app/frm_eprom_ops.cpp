// The window's Ui, commands, port handling and panel rendering.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDir>
#include <QFormLayout>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QResizeEvent>
#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/board_view.h"
#include "chips/common/cfi_state.h"
#include "chips/pic/pic_state.h"
#include "app/buffer_map.h"
#include "app/dialogs.h"
#include "app/frm_eprom.h"
#include "app/extra_id_panel.h"
#include "app/gauge.h"
#include "app/groups/pic_group.h"
#include "app/grid_models.h"
#include "app/test_page.h"
#include "buffer/checksum.h"
#include "chips/common/cfi_decode.h"
#include "core/buffer_edits.h"
#include "core/catalogue.h"
#include "core/commands.h"
#include "core/load_save.h"
#include "core/marking.h"
#include "core/dispatch.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/romident_command.h"
#include "core/selection.h"
#include "sim/board.h"
#include "sim/factory.h"
#include "i18n/tr.h"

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
  ++messages_;
  if (kind == kError) ++errorMessages_;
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
  StatusBar->setToolTip(QString());  // a detail belongs to the message it explains
  // The caller may not return to the event loop for a while.
  StatusBar->repaint();
}

void TfrmEprom::PlaceProcessPanel() {
  QWidget* central = centralWidget();
  const QSize want(440, std::max(150, pProcess->sizeHint().height()));
  QRect r(QPoint(70, 240), want);
  // On the settings page the panel takes the left column's lower part: the
  // timing bars stay free to be moved while the run goes on.
  QWidget* timing = tbTWP->parentWidget();
  if (PageControl1->currentWidget() == settingsPage && timing->isVisible()) {
    const QRect bars(timing->mapTo(central, QPoint(0, 0)), timing->size());
    const QRect page(PageControl1->mapTo(central, QPoint(0, 0)), PageControl1->size());
    const int width = std::min(want.width(), bars.left() - page.left() - 8);
    r = QRect(page.left() + 4, page.bottom() - want.height() - 30, std::max(width, 200), want.height());
    if (r.intersects(bars)) r.moveTop(std::max(page.top(), bars.bottom() + 4));
  } else {
    r.moveCenter(central->rect().center());
  }
  pProcess->setGeometry(r);
}

void TfrmEprom::FitRightColumn() {
  // 305 pixels at the narrowest window (the widest option caption fits),
  // then a share of the growth.
  rightColumn_->setFixedWidth(std::clamp(305 + (width() - 590) * 2 / 5, 305, 560));
}

void TfrmEprom::FitFamilyArea() {
  // The room there is, and never narrower or lower than the group needs
  // with every text whole: what does not fit scrolls.
  const QWidget* viewport = familyArea->parentWidget();
  familyLayout_->activate();
  const int width = std::max(viewport->width(), familyArea->minimumSizeHint().width());
  const int height = familyLayout_->hasHeightForWidth() ? familyLayout_->totalHeightForWidth(width)
                                                         : familyArea->minimumSizeHint().height();
  familyArea->resize(width, std::max(viewport->height(), height));
}

void TfrmEprom::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FitRightColumn();
  ScaleGrids();
  LayoutGrids();
  if (pProcess->isVisible()) PlaceProcessPanel();
  if (pCFI->isVisible()) PlaceCfiPanel();
}

void TfrmEprom::ScaleGrids() {
  // The classic sizes up to about 800 pixels; beyond, in step with the width.
  const double scale = std::clamp(width() / 760.0, 1.0, 1.8);
  auto px = [&](int n) { return static_cast<int>(std::lround(n * scale)); };
  // The text a little behind the cells: two digits keep a gap between them.
  int fontPx = static_cast<int>(std::lround(12 * (1 + (scale - 1) * 0.85)));
  // Every column whole without a sideways scroll: the classic widths, or
  // what the font needs where it is wider (address, digits, 16 or 8
  // characters), and a smaller font where even that leaves the window.
  const int room = width() - 12 - bufferMap->minimumSizeHint().width();
  auto widths = [&](QTableView* t, int pixels) {
    QFont f = t->font();
    f.setPixelSize(pixels);
    const QFontMetrics m(f);
    const int pad = m.horizontalAdvance(QLatin1Char(' '));
    const bool words = t == ProgGrid;
    const int columns = t->model()->columnCount();
    std::vector<int> out;
    for (int c = 0; c < columns; ++c) {
      const bool address = c == 0, text = c == columns - 1;
      const int classic = px(address ? 69 : text ? 140 : words ? 33 : 16);
      const QString widest = address ? QStringLiteral("$000000") : text ? QString(words ? 8 : 16, 'W') : words ? "ffff" : "ff";
      out.push_back(std::max(classic, m.horizontalAdvance(widest) + (address || text ? pad : 0)));
    }
    return out;
  };
  auto total = [&](QTableView* t, const std::vector<int>& w) {
    int sum = 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width();
    for (int c : w) sum += c;
    return sum;
  };
  while (fontPx > 7 && (total(HexGrid, widths(HexGrid, fontPx)) > room || total(ProgGrid, widths(ProgGrid, fontPx)) > room))
    --fontPx;
  if (std::abs(scale - gridScale_) < 0.05 && fontPx == gridFontPx_) return;
  gridScale_ = scale;
  gridFontPx_ = fontPx;
  for (QTableView* t : {HexGrid, ProgGrid}) {
    QFont f = t->font();
    f.setPixelSize(fontPx);
    t->setFont(f);
    t->horizontalHeader()->setFont(f);
    // The header's own minimum follows the font's height and would widen the
    // byte columns with a tall font: the widths below are the grid's.
    t->horizontalHeader()->setMinimumSectionSize(px(16));
    t->verticalHeader()->setMinimumSectionSize(px(16));
    t->verticalHeader()->setDefaultSectionSize(px(16));
    const std::vector<int> w = widths(t, fontPx);
    for (size_t c = 0; c < w.size(); ++c) t->setColumnWidth(static_cast<int>(c), w[c]);
    // As wide as their columns: the map stands right beside them.
    t->setMaximumWidth(total(t, w));
  }
}

void TfrmEprom::ShowProcess(const std::string& caption, int maximum, GaugeColour colour) {
  pIDcode->setVisible(false);
  PlaceProcessPanel();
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

void TfrmEprom::SetGaugeProgress(int position) {
  gProcess->SetProgress(position);
  ShowRunLabels();
}

void TfrmEprom::HideProcess() { pProcess->setVisible(false); }

void TfrmEprom::SetPeakText(Peak which, const std::string& text) {
  QLabel* l = which == Peak::Loop ? pLoopp : which == Peak::Twp ? pTwpp : pTwcp;
  l->setText(Q(text));
  ShowRunLabels();
}

void TfrmEprom::ShowRunLabels() {
  // Labels a routine sets in the session during its run (the erase's
  // "Czas"): nothing else redraws the panel until the run ends.
  const std::string& loop = session_->controls.lbLoopPeak;
  if (loop == shownLoopLabel_) return;
  shownLoopLabel_ = loop;
  lbLoopPeak->setText(Q(loop));
}

void TfrmEprom::ProcessMessages() {
  if (pumpTimer_.isValid() && pumpTimer_.elapsed() < kPumpIntervalMs) return;
  ShowRunLabels();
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
  auto label = [&](const char* name, const std::string& caption, bool visible) {
    if (auto* l = pIDcode->findChild<QLabel*>(name)) {
      l->setText(Q(caption));
      l->setVisible(visible);
    }
  };
  set("edManufacID", p.edManufacID, true);
  set("edManufacName", p.edManufacName, true);
  set("edDeviceID", p.edDeviceID, true);
  set("edDeviceName", p.edDeviceName, true);
  label("lbLockbit", p.lbLockbit, p.lbLockbitVisible);
  set("edLockbit", p.edLockbit, p.edLockbitVisible);
  set("edLockMode", p.edLockMode, p.edLockModeVisible);
  label("lbBootBlock2", p.lbBootBlock2, p.lbBootBlock2Visible);
  set("edBootBlockID", p.edBootBlockID, p.edBootBlockIDVisible);
  set("edBootBlockID2", p.edBootBlockID2, p.edBootBlockID2Visible);
  btnCFI->setVisible(p.btnCFIVisible);
  pIDcode->setVisible(p.visible);
  if (p.visible) pIDcode->raise();
}

void TfrmEprom::ShowCfiPanel() {
  const CfiGrid grid = DecodeCfi(CfiOf(*session_).CfiData);
  sgCFI->clearContents();
  for (int c = 0; c < kCfiGridColumns; ++c)
    sgCFI->setHorizontalHeaderItem(c, new QTableWidgetItem(Q(grid[0][static_cast<size_t>(c)])));
  for (int r = 1; r < kCfiGridRows; ++r)
    for (int c = 0; c < kCfiGridColumns; ++c)
      sgCFI->setItem(r - 1, c, new QTableWidgetItem(Q(grid[static_cast<size_t>(r)][static_cast<size_t>(c)])));
  // Every cell whole: the columns as wide as their texts, the description
  // taking what is left.
  sgCFI->resizeColumnsToContents();
  pCFI->setVisible(true);
  PlaceCfiPanel();
  pCFI->raise();
}

void TfrmEprom::PlaceCfiPanel() {
  // Over the pages, a margin left round it, as large as the window allows.
  pCFI->setGeometry(centralWidget()->rect().adjusted(28, 26, -28, -26));
  pCFI->layout()->activate();
  // The values' column takes what room is left, never less than its texts.
  const int last = kCfiGridColumns - 1;
  int others = 0;
  for (int c = 0; c < last; ++c) others += sgCFI->columnWidth(c);
  sgCFI->resizeColumnToContents(last);
  sgCFI->setColumnWidth(last, std::max(sgCFI->columnWidth(last), sgCFI->viewport()->width() - others));
}

void TfrmEprom::ShowExtraIdPanel(const ExtraIdPanel& p) { tilvar::gui::ShowExtraIdPanel(centralWidget(), p); }

void TfrmEprom::Refresh() { RenderPanel(); }

// ------------------------------------------------------------ commands ---

void TfrmEprom::SetBusy(bool busy) {
  Session& s = *session_;
  uiBusy_ = busy;
  // Whatever could start another operation, change the selection, the port
  // or the buffer waits; Cancel and the timing track bars stay live.
  pICON->setEnabled(!busy);
  // "Zamknij" stays: closing asks first and the run goes on meanwhile.
  for (QAction* a : mnuFile->actions())
    if (a->objectName() != "mnuExit") a->setEnabled(!busy);
  if (!busy) mnuRecent->setEnabled(!mnuRecent->isEmpty());
  mnuExecute->menuAction()->setEnabled(!busy);
  Device1->setEnabled(!busy);
  if (busy) mnuDevice->hide();
  edDevice->setEnabled(!busy);
  cbPort->setEnabled(!busy);
  edOffset->setEnabled(!busy && s.controls.edOffset_enabled);
  familyArea->setEnabled(!busy);
  cbSkip_0xFF->setEnabled(!busy && s.panel.cbSkip_0xFF_enabled);
  cbFastPro->setEnabled(!busy && s.panel.cbFastPro_enabled);
  testPage->setEnabled(!busy);
  pMoveAB->setEnabled(!busy);
  // A box opened now would hold the routine below it (a chip left powered
  // mid-operation): nothing that opens one is offered until the run ends.
  mnuHelp->menuAction()->setEnabled(!busy);
  for (QAction* a : mnuHelp->actions()) a->setEnabled(!busy);
  if (auto* language = findChild<QMenu*>("mnuLanguage")) language->menuAction()->setEnabled(!busy);
  // The actions themselves too: their shortcuts work without the menu.
  mnuEdit->menuAction()->setEnabled(!busy);
  for (QAction* a : mnuEdit->actions()) a->setEnabled(!busy);
  if (!busy) {
    mnuUndo->setEnabled(history_.CanUndo());
    mnuRedo->setEnabled(history_.CanRedo());
  }
}

void TfrmEprom::RunOperation(const std::function<void()>& run) {
  if (Busy()) return;
  SetBusy(true);
  BufferReplaced();  // a read fills the buffer behind the edit history
  // The port's time: on the virtual board, what the run takes on a real port.
  const int64_t start = clock_.Counter();
  run();
  ShowElapsed(start);
  // The virtual chip keeps what the run did even if the program is killed.
  if (board_ && !board_->SaveImage()) Message(board_->ImageError(), kError);
  SetBusy(false);
  RenderPanel();
  if (closePending_) close();
}

bool TfrmEprom::PortRefused() {
  // A port that could not be opened is no cable fault: say why it is closed
  // rather than let the run ask for the cable and the power supply.
  const Session& s = *session_;
  if (s.buf.DeviceSize == 0 || s.hw.port.ActiveHW() || Busy()) return false;
  Message(Format(T("Brak dostępu do portu: %s"), lastPortReason_.toStdString().c_str()), kError);
  return true;
}

void TfrmEprom::RunCommand(Command c) {
  if (PortRefused()) return;
  // Data the chip cannot hold is not cut without a word: asked first, as the
  // command line refuses it without --force.
  if ((c == Command::Program || c == Command::Verify) && !Busy()) {
    std::string outside;
    for (const std::string& problem : LoadedFileProblems(*session_)) outside += (outside.empty() ? "" : "\n") + problem;
    if (!outside.empty() && !YesNoBox(Format(T("%s\n\nKontynuować mimo to?"), outside.c_str()))) {
      Message(outside, kError);
      return;
    }
  }
  Differences found;
  const int messagesBefore = messages_;
  bool erased = false;
  RunOperation([this, c, &found, &erased] {
    Session& s = *session_;
    const int errorsBefore = errorMessages_;
    const CommandResult result = tilvar::RunCommand(s, c);
    erased = c == Command::Erase && result == CommandResult::Dispatched && s.OperationFailed == 0 &&
             errorMessages_ == errorsBefore && s.CancelRequested == 0;
    if (c != Command::Verify || result != CommandResult::Dispatched || s.OperationFailed == 0) return;
    // Which bytes: the chip read once more, the verify's message kept.
    const QString text = StatusBar->text();
    const QPalette palette = StatusBar->palette();
    const QVariant kind = StatusBar->property("kind");
    found = ReadAndCompare(s);
    StatusBar->setText(text);
    StatusBar->setPalette(palette);
    StatusBar->setProperty("kind", kind);
  });
  if (!found.bytes.empty()) ShowDifferences(found);
  // An erase whose routine says nothing of its end still ends in a word.
  if (erased && messages_ == messagesBefore) Message(T("Układ skasowany  "), kSuccess);
}

void TfrmEprom::ShowElapsed(int64_t start) {
  const double seconds = static_cast<double>(clock_.Counter() - start) / static_cast<double>(clock_.Frequency());
  lbElapsed->setText(QStringLiteral("%1 s").arg(seconds, 0, 'f', seconds < 10 ? 2 : 1));
}

void TfrmEprom::RunJob() {
  if (Busy() || PortRefused()) return;
  Session& s = *session_;
  const CommandState& offered = s.panel.commands;
  std::vector<std::pair<Command, const char*>> steps;
  if (offered.mnuErase) {
    steps.push_back({Command::Erase, T("Kasowanie")});
  } else if (offered.mnuBlank) {
    steps.push_back({Command::Blank, T("Test czystości")});
  }
  steps.push_back({Command::Program, T("Programowanie")});
  steps.push_back({Command::Verify, T("Weryfikacja")});
  // Each step as its own command would run it (the questions about data
  // outside the chip included), one after the other while the last succeeds.
  QStringList results;
  bool failed = false;
  const int64_t start = clock_.Counter();
  for (const auto& [command, name] : steps) {
    const int errorsBefore = errorMessages_;
    const int messagesBefore = messages_;
    s.OperationFailed = 0;
    RunCommand(command);
    failed = s.OperationFailed != 0 || errorMessages_ != errorsBefore || s.CancelRequested != 0 || closePending_;
    const QString said = messages_ != messagesBefore ? StatusBar->text().simplified() : QString::fromUtf8(T("OK"));
    results << QString::fromUtf8(name) + ": " + said;
    if (failed || closePending_) break;
  }
  if (closePending_) return;
  ShowElapsed(start);  // the whole job's
  Message(results.join(QStringLiteral(";  ")).toStdString(), failed ? kError : kSuccess);
}

void TfrmEprom::FindChipByMarking(const QString& marking) {
  if (Busy()) return;
  const Catalogue& c = Catalogue::Get();
  std::vector<int> best, all;
  const auto found = FindByMarking(c, marking.toStdString());
  for (const MarkingMatch& m : found) {
    // What the device menu offers: a hidden or disabled leaf is no answer.
    if (!c.Reachable(m.index) || !c.At(m.index).enabled) continue;
    if (best.empty() || m.rank == found.front().rank) best.push_back(m.index);
    all.push_back(m.index);
  }
  if (all.empty()) {
    Message(Format(T("Nie znaleziono układu z napisem \"%s\""), marking.toStdString().c_str()), kError);
    return;
  }
  if (best.size() == 1) {
    ChooseDevice(best.front());
    return;
  }
  // Several: the user chooses, closest first.
  mnuMarking->clear();
  for (size_t k = 0; k < all.size() && k < 12; ++k) {
    const int index = all[k];
    QString path;
    for (int e = index; e >= 0; e = c.At(e).parent)
      path = QString::fromUtf8(T(c.At(e).caption.c_str())).trimmed() + (path.isEmpty() ? "" : " / ") + path;
    connect(mnuMarking->addAction(QString(path).replace('&', "&&")), &QAction::triggered, this,
            [this, index] { ChooseDevice(index); });
  }
  mnuMarking->popup(edDevice->mapToGlobal(QPoint(0, edDevice->height())));
}

void TfrmEprom::ShowDifferences(const Differences& d) {
  diffOffset_ = session_->buf.BufferOffset;
  diffCount_ = {static_cast<unsigned>(d.bytes.size()), d.ranges};
  ShowDifferenceCount();
  std::vector<uint32_t> marks;
  marks.reserve(d.bytes.size());
  for (const ByteDifference& b : d.bytes) marks.push_back(b.address - diffOffset_);
  diffModel_->Set(d.bytes);
  bufferMap->SetDifferences(std::move(marks));
  dkDifferences->show();
  // A quarter of the window: the grid keeps the rest.
  resizeDocks({dkDifferences}, {std::max(110, height() / 4)}, Qt::Vertical);
}

void TfrmEprom::ShowDifferenceCount() {
  lbDifferences->setText(Q(Format(T("%u bajtów różni się w %u zakresach"), diffCount_.first, diffCount_.second)));
}

void TfrmEprom::ClearDifferences() {
  if (!dkDifferences) return;
  diffModel_->Set({});
  lbDifferences->clear();
  bufferMap->SetDifferences({});
  dkDifferences->hide();
}

void TfrmEprom::RunTool(const Tool& tool) {
  if (tool.programmerCheck && PortRefused()) return;
  RunOperation([this, &tool] { tilvar::RunTool(*session_, tool); });
}

QGroupBox* TfrmEprom::AddGroup(const char* objectName, const QString& title) {
  auto* g = new QGroupBox(title, familyArea);
  g->setObjectName(objectName);
  g->setVisible(false);
  g->setProperty("designTitle", title);
  new QVBoxLayout(g);
  familyLayout_->addWidget(g);
  familyGroups.push_back(g);
  return g;
}

void TfrmEprom::AddLoose(QWidget* widget) { looseWidgets_.push_back(widget); }

void TfrmEprom::OnRender(std::function<void(const Session&)> render) { groupRenders_.push_back(std::move(render)); }

void TfrmEprom::ChooseDevice(int index) {
  if (Busy()) return;
  ChooseLeaf(*session_, index);
  // The last chip's ID and CFI answers are not this one's.
  for (QWidget* panel : {static_cast<QWidget*>(pCFI), static_cast<QWidget*>(pIDcode), static_cast<QWidget*>(btnCFI)})
    panel->hide();
  FitVirtualChip();
  RenderVirtualChip();
  RenderPanel();
}

// ---------------------------------------------------------------- port ---

QString TfrmEprom::ImagePath() const {
  const Session& s = *session_;
  // Named as the command line names it: both reach the same virtual chip.
  return QDir(options_.dataFolder)
      .filePath(Q(sim::VirtualChipImageName(Code(s.profile.DeviceType), s.profile.DeviceVariant, s.buf.FullDeviceSize)));
}

void TfrmEprom::RenderVirtualChip() {
  sbVirtualChip->setVisible(board_ != nullptr);
  const QString image = board_ && board_->Chip() ? Q(board_->ImagePath()) : QString();
  const QString shown = image.isEmpty() ? QString::fromUtf8(T("brak układu w podstawce")) : QFileInfo(image).fileName();
  mnuSimImage->setText(Format(T("Obraz: %s"), shown.toStdString().c_str()).c_str());
  sbVirtualChip->setToolTip(image.isEmpty() ? shown : QDir::toNativeSeparators(image));
  for (QAction* a : mnuVirtualChip->actions())
    if (a != mnuSimImage && a != mnuSimPace && !a->isSeparator()) a->setEnabled(!image.isEmpty());
  mnuSimPace->setChecked(paced_);
}

void TfrmEprom::RunVirtualChipAction(VirtualChipAction action) {
  if (Busy() || !board_ || !board_->Chip()) return;
  const Session& s = *session_;
  const std::string name = s.record ? std::string(s.record->virtualChip) : std::string();
  std::string why;
  bool ok = false;
  const char* done = "";
  switch (action) {
    case VirtualChipAction::UvErase:
      ok = sim::EraseVirtualChip(*board_, name, why);
      done = T("Wirtualny układ skasowany jak lampą UV");
      break;
    case VirtualChipAction::Reset:
      ok = sim::ResetVirtualChip(*board_, name, why);
      done = T("W podstawce jest nowy wirtualny układ");
      break;
    case VirtualChipAction::Fill: {
      const FileChoice c = dialogs_->OpenFile(this, QString::fromUtf8(T("Obraz wirtualnego układu")),
                                              {QString::fromUtf8(T("Obraz binarny")) + "|*.bin;*.rom;*.img",
                                               QString::fromUtf8(T(kOpenFilters[std::size(kOpenFilters) - 1].label)) + "|*.*"},
                                              1, Q(s.controls.files));
      if (c.path.isEmpty()) return;
      QFile file(c.path);
      if (!file.open(QIODevice::ReadOnly)) {
        Message(T("Błąd otwarcia...  ") + c.path.toStdString() + ": " + file.errorString().toStdString(), kError);
        return;
      }
      const QByteArray bytes = file.readAll();
      ok = sim::FillVirtualChip(
          *board_, std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())), why);
      done = T("Wirtualny układ ma zawartość pliku");
      break;
    }
  }
  if (ok)
    Message(Format("%s: %s", done, board_->ImagePath().c_str()), kSuccess);
  else
    Message(Format(T("Wirtualny układ: %s"), why.c_str()), kError);
}

void TfrmEprom::PaceVirtualBoard(bool paced) {
  paced_ = paced;
  if (board_) board_->SetPaced(paced);
  mnuSimPace->setChecked(paced);
}

void TfrmEprom::FitVirtualChip() {
  if (!board_) return;
  Session& s = *session_;
  // Leaves sharing a Tag are different chips: the menu path tells them apart.
  // The socket may hold another device's chip, or none.
  const std::string other = edSimChip ? edSimChip->text().trimmed().toStdString() : std::string();
  std::string model;
  if (other == T("brak") || other == sim::kEmptySocket) {
    model = sim::kEmptySocket;
  } else if (!other.empty()) {
    const Catalogue& c = Catalogue::Get();
    const int leaf = c.Find(other).index;
    if (leaf < 0 || !c.At(leaf).record) {
      Message(Format(T("Nieznany układ w podstawce: %s"), other.c_str()), kError);
      return;
    }
    model = c.At(leaf).record->virtualChip;
  }
  const std::string key = Format("%d/%d/%u/", Code(s.profile.DeviceType), s.profile.DeviceVariant, s.buf.FullDeviceSize) +
                          s.SelectedPath + "/" + model;
  if (key == boardDevice_ && (board_->Chip() || model == sim::kEmptySocket)) return;
  board_->Remove();  // writes the previous chip's image
  boardDevice_ = key;
  auto chip = sim::MakeSocketChip(s.record ? s.record->virtualChip : "", {model});
  if (!chip) return;
  // Another chip keeps its contents in an image of its own.
  if (!model.empty()) {
    board_->Fit(std::move(chip));
    return;
  }
  QDir().mkpath(options_.dataFolder);
  // An image another run holds, or one of another size, stays as it is: the
  // socket stays empty and the status line says why.
  if (!board_->Fit(std::move(chip), ImagePath().toStdString())) {
    boardDevice_.clear();
    Message(board_->ImageError(), kError);
  }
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
    board_->SetPaced(paced_);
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
  RenderVirtualChip();
  if (!s.hw.port.ActiveHW() && !shutDown_ && isVisible())
    Message(Format(T("Brak dostępu do portu: %s"), lastPortReason_.toStdString().c_str()), kError);
}

// -------------------------------------------------------------- buffer ---

void TfrmEprom::FillCommand(int pattern) {
  if (Busy()) return;
  BufferReplaced();
  FillBufferClick(*session_, pattern);
}

void TfrmEprom::InvertCommand() {
  if (Busy()) return;
  BufferReplaced();
  InvertBuffer(*session_);
}

void TfrmEprom::SwapCommand() {
  if (Busy()) return;
  BufferReplaced();
  SwapBufferBytes(*session_);
}

void TfrmEprom::MoveCommand() {
  if (Busy()) return;
  BufferReplaced();
  Session& s = *session_;
  // The fields as typed count even when the user did not leave the last one.
  MoveFieldChanged(s, 1, edAdrs_A->text().toStdString());
  MoveFieldChanged(s, 2, edAdrs_B->text().toStdString());
  MoveFieldChanged(s, 3, edSizeMove->text().toStdString());
  MoveAToB(s);
}
namespace {
template <size_t N>
QStringList FilterList(const FileFilter (&filters)[N]) {
  QStringList out;
  for (const FileFilter& f : filters) out << QString::fromUtf8(T(f.label)) + "|" + QString::fromUtf8(f.patterns);
  return out;
}
}  // namespace

void TfrmEprom::LoadCommand() {
  if (Busy()) return;
  Session& s = *session_;
  const FileChoice c = dialogs_->OpenFile(this, QString::fromUtf8(T(kOpenDialogTitle)), FilterList(kOpenFilters),
                                          kOpenFilterInitial, Q(s.controls.files));
  if (c.path.isEmpty()) return;
  LoadPath(c.path);
}

void TfrmEprom::LoadPath(const QString& path) {
  if (Busy()) return;
  Session& s = *session_;
  const bool ok = LoadFile(s, path.toStdString()).ok;
  if (ok) {
    BufferReplaced();
    AddRecentFile(path);
  }
  // Where and why, after the short message: the line and the reason.
  if (!ok && !s.LastLoadDetail.empty() && !StatusBar->text().contains(Q(s.LastLoadDetail)))
    StatusBar->setText(StatusBar->text().trimmed() + QStringLiteral(" \u2014 ") + Q(s.LastLoadDetail));
  StatusBar->setToolTip(ok ? QString() : Q(s.LastLoadDetail));
}

void TfrmEprom::SaveCommand() {
  if (Busy()) return;
  Session& s = *session_;
  const FileChoice c = dialogs_->SaveFile(this, FilterList(kSaveFilters), SaveFilterPreset(s), Q(s.controls.files),
                                          Q(s.SaveDialogFileName));
  if (c.path.isEmpty()) return;
  const FileResult r = tilvar::SaveCommand(s, c.path.toStdString(), c.filter);
  if (r.ok) AddRecentFile(Q(r.path));
}

void TfrmEprom::RomIdentCommand() {
  if (Busy()) return;
  IdentifyRom(*session_);
  mnuRomIdent->setEnabled(session_->RomIdentEnabled);
}

void TfrmEprom::ToggleBoard() { tilvar::ToggleBoard(*session_); }

void TfrmEprom::PopupDeviceMenu(QPoint globalPos) {
  if (Busy() || mnuDevice->isEmpty()) return;
  mnuDevice->popup(globalPos);
}

// --------------------------------------------------------------- panel ---

void TfrmEprom::LayoutGrids() {
  const Session& s = *session_;
  const ChipBuffer& b = s.buf;
  const bool avr = s.profile.DeviceType == DeviceType::Avr;
  const bool pic = s.profile.PicMode;
  ByteArea area;
  WordArea words;
  words.avr = avr;
  words.words = b.DeviceSize;
  words.rows = (pic || avr) ? static_cast<int>(b.DeviceSize / 8 + 1) : 2;
  bool showProg = false, showHex = true;
  if (pic && (PicOf(s).Pic12BitCore || PicOf(s).PicDataEepromSize == 0)) {
    showProg = true;
    showHex = false;
  } else if (pic) {
    // The data EEPROM, one byte per word in the low byte.
    area.first = 0x4200;
    area.stride = 2;
    area.limit = PicOf(s).PicDataEepromSize;
    area.rows = PicOf(s).PicDataEepromSize < 80 ? 6 : static_cast<int>(PicOf(s).PicDataEepromSize / 16 + 1);
    area.header0 = QString::fromUtf8(T(" Dane"));
    showProg = true;
  } else if (avr) {
    area.first = b.EepromAreaOffset;
    area.limit = b.EepromAreaSize;
    area.rows = b.EepromAreaSize < 80 ? 6 : static_cast<int>(b.EepromAreaSize / 16 + 1);
    area.header0 = QString::fromUtf8(T(" Dane"));
    showProg = true;
  } else {
    area.limit = b.DeviceSize;
    area.rows = b.DeviceSize < 448 ? 29 : static_cast<int>(b.DeviceSize / 16 + 1);
  }
  const ByteArea& had = hexModel->Area();
  // Laid out again only when the shape changes, so a refresh keeps the place.
  if (had.first != area.first || had.stride != area.stride || had.limit != area.limit || had.rows != area.rows ||
      had.header0 != area.header0) {
    hexModel->SetArea(area);
    HexGrid->clearSelection();
  }
  const WordArea& wh = progModel->Area();
  if (wh.words != words.words || wh.avr != words.avr || wh.rows != words.rows) {
    progModel->SetArea(words);
    ProgGrid->clearSelection();
  }
  // The map: the program words of PIC and AVR parts, else the chip's bytes.
  bufferMap->SetArea(pic || avr ? 2 * b.DeviceSize : b.DeviceSize, pic || avr ? 0 : b.BufferOffset);
  // The second memory's grid: a header and six rows at the grids' scale.
  const int second = static_cast<int>(std::lround(112 * std::max(1.0, gridScale_)));
  HexGrid->setMaximumHeight(showProg ? second : QWIDGETSIZE_MAX);
  ProgGrid->setVisible(showProg);
  HexGrid->setVisible(showHex);
  if (showProg && showHex) {
    ProgGrid->setFixedHeight(std::max(120, height() - 108 - second));
  } else {
    ProgGrid->setMinimumHeight(0);
    ProgGrid->setMaximumHeight(QWIDGETSIZE_MAX);
  }
}

void TfrmEprom::UpdateTimingReadouts() {
  const hw::TimingPair shown = ShownTiming(*session_);
  // Into the panel too, so a later redraw without a refresh keeps them.
  PanelState& panel = session_->panel;
  panel.edTWP = hw::TimingText(shown.twp);
  panel.edTWC = hw::TimingText(shown.twc);
  edTWP->setText(Q(panel.edTWP));
  edTWC->setText(Q(panel.edTWC));
}

void TfrmEprom::RerangeTracks() {
  guard_ = true;
  const PanelState& p = session_->panel;
  for (auto [t, r] : {std::pair{tbTWC, p.tbTWC}, std::pair{tbTWP, p.tbTWP}}) {
    t->setMaximum(r.maximum);
    t->setTickInterval(r.frequency);
    t->setValue(r.position);
  }
  guard_ = false;
}

void TfrmEprom::RenderDump() {
  auto* grid = static_cast<QGridLayout*>(configDump->layout());
  const auto& dump = session_->panel.dump;
  // Rows are made once per name and then only refilled.
  for (size_t i = 0; i < dump.size(); ++i) {
    const QString name = Q(dump[i].first);
    const QString object = "ed_" + QString(name).remove(' ');
    auto* edit = configDump->findChild<QLineEdit*>(object);
    if (!edit) {
      const int row = static_cast<int>(i % 12), col = static_cast<int>(i / 12) * 2;
      auto* label = new QLabel(name + " " + QString(std::max<qsizetype>(2, 14 - name.size()), '.'), configDump);
      edit = new QLineEdit(configDump);
      edit->setObjectName(object);
      edit->setReadOnly(true);
      edit->setMaximumWidth(90);
      grid->addWidget(label, row, col);
      grid->addWidget(edit, row, col + 1);
    }
    edit->setText(Q(dump[i].second));
  }
}

void TfrmEprom::RenderPanel() {
  Session& s = *session_;
  const PanelState& p = s.panel;
  if (p.tbTWC.maximum != tbTWC->maximum() || p.tbTWP.maximum != tbTWP->maximum() ||
      p.tbTWC.position != tbTWC->value() || p.tbTWP.position != tbTWP->value())
    RerangeTracks();
  edDevice->setText(Q(s.controls.edDevice.empty() ? std::string(T("Wybierz układ")) : s.controls.edDevice));

  // Board model and the pictures.
  sbTilvar->setText(Q(p.sbTilvar));
  SwitchPicture sw;
  sw.levers = p.dip;
  sw.jumper = p.JP_A18Vpp;
  sw.trk9 = p.pTRK9Visible;
  dipView->SetPicture(sw);
  testPage->ShowBoard(sw.trk9);
  std::vector<ShownPicture> pictures;
  for (const PanelPicture& pic : p.pictures) pictures.push_back({pic.name, pic.moved, pic.top});
  socketView->SetPlacement(PlacementFromPictures(pictures, p.pAdapterVisible, Q(s.controls.lbAdapter)));
  lbAdapter->setText(p.pAdapterVisible ? Q(s.controls.lbAdapter) : QString());

  edBuffer->setText(Q(p.edBuffer));
  edChecksum->setText(Q(p.edChecksum));
  edShiftAdr->setText(Q(p.edShiftAdr));
  edPatternAdr->setText(Q(p.edPatternAdr));
  edTWP->setText(Q(p.edTWP));
  edTWC->setText(Q(p.edTWC));

  // The family settings group.
  for (QGroupBox* g : familyGroups) {
    const bool shown = g->objectName().toStdString() == p.settingsGroup;
    g->setVisible(shown);
    if (!shown) continue;
    // The title as built, in the language chosen since.
    QString design = g->property("designTitle").toString();
    if (const char* now = Retranslate(design.toStdString())) design = QString::fromUtf8(now);
    g->setTitle(p.settingsCaption.empty() ? design : Q(p.settingsCaption));
  }
  guard_ = true;
  cbSkip_0xFF->setChecked(p.cbSkip_0xFF_checked);
  cbSkip_0xFF->setText(Q(s.controls.cbSkip_0xFF_caption));
  cbFastPro->setChecked(p.cbFastPro_checked);
  for (const auto& render : groupRenders_) render(s);
  if (cbCheckType->currentIndex() != s.controls.cbCheckType) cbCheckType->setCurrentIndex(s.controls.cbCheckType);
  if (!edOffset->hasFocus()) edOffset->setText(Q(s.controls.edOffset));
  lbOffset->setVisible(p.offsetVisible);
  edOffset->setVisible(p.offsetVisible);
  lbLoopPeak->setText(Q(s.controls.lbLoopPeak));
  shownLoopLabel_ = s.controls.lbLoopPeak;
  guard_ = false;
  // The group just shown laid out now: a click may come before the event loop.
  familyLayout_->activate();
  FitFamilyArea();

  if (dkDifferences->isVisible()) ShowDifferenceCount();  // in the language chosen since
  pMoveAB->setVisible(s.controls.pMoveAB_visible);
  if (s.controls.pMoveAB_visible) pMoveAB->raise();
  for (auto [e, text] : {std::pair{edAdrs_A, &s.controls.edAdrs_A}, std::pair{edAdrs_B, &s.controls.edAdrs_B},
                         std::pair{edSizeMove, &s.controls.edSizeMove}})
    if (!e->hasFocus()) e->setText(Q(*text));

  // The commands that make sense for the chip.
  const CommandState& c = p.commands;
  sbErase->setEnabled(c.sbErase);
  sbGetID->setEnabled(c.sbGetID);
  sbVerify->setEnabled(c.sbVerify);
  sbRead->setEnabled(c.sbRead);
  sbBlank->setEnabled(c.sbBlank);
  sbProg->setEnabled(c.sbProgram);
  mnuErase->setEnabled(c.mnuErase);
  mnuGetID->setEnabled(c.mnuGetID);
  mnuVerify->setEnabled(c.mnuVerify);
  mnuRead->setEnabled(c.mnuRead);
  mnuBlank->setEnabled(c.mnuBlank);
  mnuProgram->setEnabled(c.mnuProgram);
  if (sbLockBit) sbLockBit->setEnabled(c.sbLockBit);
  // A command the chip's family runs nothing for would only check the
  // programmer: not offered.
  if (s.record) {
    for (auto [button, action, command] :
         {std::tuple{sbRead, mnuRead, Command::Read}, std::tuple{sbProg, mnuProgram, Command::Program},
          std::tuple{sbVerify, mnuVerify, Command::Verify}, std::tuple{sbBlank, mnuBlank, Command::Blank},
          std::tuple{sbErase, mnuErase, Command::Erase}, std::tuple{sbGetID, mnuGetID, Command::GetId}}) {
      if (DispatchEntry(s.profile.DeviceType, command).kind != Entry::Nothing) continue;
      button->setEnabled(false);
      action->setEnabled(false);
    }
  }
  const bool programs = sbProg->isEnabled();
  sbAuto->setEnabled(programs);
  mnuAuto->setEnabled(programs);
  sbRdLB->setEnabled(c.sbRdLB);

  setWindowTitle(Q(s.controls.title));
  RenderDump();
  LayoutGrids();
  hexModel->Changed();
  progModel->Changed();
  const bool busy = Busy();
  pICON->setEnabled(p.pICONEnabled && !busy);
  edOffset->setEnabled(s.controls.edOffset_enabled && !busy);
  lbOffset->setEnabled(s.controls.edOffset_enabled);
  cbSkip_0xFF->setEnabled(p.cbSkip_0xFF_enabled && !busy);
  cbFastPro->setEnabled(p.cbFastPro_enabled && !busy);
  if (!busy) pProcess->setVisible(false);
}

}  // namespace tilvar::gui
