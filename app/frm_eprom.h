// The main window: renders the session's state, runs the chip commands on
// the one UI thread (pumping events between units of work) and implements
// the Ui every routine reports to.
#pragma once
#include <QMainWindow>
#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "core/differences.h"
#include "core/dispatch.h"
#include "core/handlers.h"
#include "core/session.h"
#include "core/ui.h"
#include "app/buffer_editor.h"
#include "app/family_group.h"
#include "hw/port.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QDockWidget;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QResizeEvent;
class QMouseEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace tilvar::sim {
class Board;
}

namespace tilvar::gui {

class DialogService;
class BufferMapView;
class DipSwitchView;
class Gauge;
class HexGridModel;
class DifferencesModel;
class ProgGridModel;
class SocketView;
class TestPageWidget;

// The session's clock: the real counter, or virtual time while the port is
// the virtual board (so its routines run at once and its timing checks hold).
class PortClock final : public hw::Clock {
 public:
  int64_t Counter() override { return active()->Counter(); }
  int64_t Frequency() const override { return virt_ ? virt_->Frequency() : real_.Frequency(); }
  void DelayTicks(int32_t n) override { active()->DelayTicks(n); }
  void UseVirtual(hw::VirtualClock* v) { virt_ = v; }
  hw::VirtualClock* Virtual() const { return virt_; }

 private:
  hw::Clock* active() { return virt_ ? static_cast<hw::Clock*>(virt_) : &real_; }
  hw::RealClock real_;
  hw::VirtualClock* virt_ = nullptr;
};

struct WindowOptions {
  DialogService* dialogs = nullptr;                  // nullptr: the real message boxes
  std::function<hw::OpenResult(int index)> openLpt;  // empty: hw::OpenLpt
  QString dataFolder;                                // virtual chips' images; empty: the user's data folder
};

// The application's names (settings folder, dialogs) before the window exists.
void NameApplication();
// The status line's answer to an edit of the buffer during a run.
std::string EditRefusedText();

class TfrmEprom : public QMainWindow, public Ui, public FamilyGroupHost {
  Q_OBJECT
 public:
  static constexpr int kSimulatorPort = 3;

  explicit TfrmEprom(WindowOptions options = {}, QWidget* parent = nullptr);
  ~TfrmEprom() override;

  Session& session() override { return *session_; }
  sim::Board* VirtualBoard() const { return board_; }
  bool Busy() const { return uiBusy_ || session_->OperationRunning; }
  DialogService& Dialogs() { return *dialogs_; }

  // Ui
  void Message(const std::string& text, int kind) override;
  void ShowProcess(const std::string& caption, int maximum, GaugeColour colour) override;
  void SetGaugeProgress(int position) override;
  void HideProcess() override;
  void SetPeakText(Peak which, const std::string& text) override;
  void ProcessMessages() override;
  void InfoBox(const std::string& text) override;
  void ErrorBox(const std::string& text) override;
  bool YesNoBox(const std::string& text) override;
  bool OkCancelBox(const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void ShowIdPanel(const IdPanel& panel) override;
  void ShowExtraIdPanel(const ExtraIdPanel& panel) override;
  void Refresh() override;

  // The user's actions, callable from tests as the controls call them.
  void RunCommand(Command c);
  // The whole job in one action: erase (or a blank check where the chip has
  // no erase), program, verify; it stops at the first step that fails and
  // lists each step's result in the status line.
  void RunJob();
  // The chip named by the text printed on it: one match is chosen, several
  // are offered in a menu under the Chip field.
  void FindChipByMarking(const QString& marking);
  // The port is closed: says why (and true) instead of running.
  bool PortRefused();
  // A leaf of the device catalogue chosen from the device menu.
  void ChooseDevice(int index);
  void ChangePort(int index);
  // The virtual chip's own actions (the port "Symulator"): what its owner
  // does off the board.
  enum class VirtualChipAction { UvErase, Reset, Fill };
  void RunVirtualChipAction(VirtualChipAction action);
  // The virtual board at the parallel port's speed (about 1 us per access).
  void PaceVirtualBoard(bool paced);
  void FillCommand(int pattern);
  void InvertCommand();
  void SwapCommand();
  void MoveCommand();
  void LoadCommand();
  // Loads a file as "Wczytaj" does once the dialog has named it.
  void LoadPath(const QString& path);
  void SaveCommand();
  void RomIdentCommand();
  void ToggleBoard();
  void PopupDeviceMenu(QPoint globalPos);
  // Hand edits of the buffer ("Edycja"); refused while a run is active.
  void UndoEdit();
  void RedoEdit();
  void GoToAddress();
  void FindInBuffer(bool again);
  void FillRangeCommand();
  void RenderPanel();
  // "CFI Query": the captured CFI answer decoded into pCFI.
  void ShowCfiPanel();
  // A family's tool run, in the frame of the commands.
  void RunTool(const Tool& tool) override;

  // FamilyGroupHost
  QGroupBox* AddGroup(const char* objectName, const QString& title) override;
  void AddLoose(QWidget* widget) override;
  void OnRender(std::function<void(const Session&)> render) override;
  void Render() override { RenderPanel(); }
  bool Guarded() const override { return guard_; }
  QWidget* Area() override { return familyArea; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A file dropped on the window loads as "Wczytaj" does.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar(QWidget* parent);
  void BuildSettingsPage(QWidget* page);
  void BuildBufferPage(QWidget* page);
  void BuildConfigPage(QWidget* page);
  void BuildFloatingPanels(QWidget* central);
  void BuildDeviceMenu();
  void StartUp();
  void ShutDown();
  void SetBusy(bool busy);
  // Runs a command or tool: controls disabled, the virtual chip saved after.
  void RunOperation(const std::function<void()>& run);
  void FitVirtualChip();
  void LayoutGrids();
  void UpdateTimingReadouts();
  void ShowRunLabels();
  // The progress panel where it covers neither the tWP/tWC track bars
  // (they act during a run) nor the Cancel button's neighbours.
  void PlaceProcessPanel();
  void PlaceCfiPanel();
  // The port time since start, beside the status line.
  void ShowElapsed(int64_t start);
  // The grids' font and columns follow the window's width.
  void ScaleGrids();
  void FitRightColumn();
  void FitFamilyArea();
  void RerangeTracks();
  void RenderDump();
  QString ImagePath() const;
  // The virtual chip's button and its image file's name, shown on the virtual board only.
  void RenderVirtualChip();
  void BuildEditMenu();
  // The recent-files list ("Ostatnie pliki"), newest first, kept with the settings.
  QStringList RecentFiles() const;
  void AddRecentFile(const QString& path);
  void RenderRecentFiles();
  // The grid the edit commands work in: bytes (first, stride) or words.
  struct EditView {
    QTableView* grid = nullptr;
    uint32_t first = 0, stride = 1, count = 0;
    uint32_t unit = 1;  // buffer bytes per address: 2 in the word grid
  };
  EditView CurrentEditView() const;
  QModelIndex CellOf(const EditView& v, uint32_t address) const;
  void ShowCell(const EditView& v, uint32_t address);
  bool EditBuffer(uint32_t index, const std::vector<uint8_t>& bytes, bool merge);
  void AfterEdit();
  // The buffer changed some other way: the edit history no longer applies.
  void BufferReplaced();
  // A failed verify's bytes in the dock and red on the map; any change of
  // the buffer takes them away.
  void ShowDifferences(const Differences& d);
  void ClearDifferences();
  void ShowDifferenceCount();
  bool GridKey(QTableView* grid, QKeyEvent* key);
  void GridPressed(QTableView* grid, QMouseEvent* press);

  WindowOptions options_;
  std::unique_ptr<DialogService> ownDialogs_;
  DialogService* dialogs_ = nullptr;
  PortClock clock_;
  std::unique_ptr<hw::VirtualClock> virtualClock_;
  std::unique_ptr<Session> session_;
  sim::Board* board_ = nullptr;   // owned by the port while the port is the virtual board
  std::string boardDevice_;       // which chip the virtual socket holds
  // The simulator's socket: empty the selected chip, "brak" none, else the
  // chip of that device (a wrong chip, as the ID check meets it).
  QLineEdit* edSimChip = nullptr;
  QElapsedTimer pumpTimer_;
  bool closePending_ = false;
  bool closeAsked_ = false;       // the close question is open
  double gridScale_ = 0;          // the grids' size factor, 0 before the first layout
  int gridFontPx_ = 0;            // the grids' font size
  bool shutDown_ = false;
  bool uiBusy_ = false;           // a command is on the stack
  bool guard_ = false;            // the code itself is moving controls

  // Controls, named as the program's documentation names them.
  QMenu* mnuDevice = nullptr;
  QMenu* mnuFile = nullptr;
  QMenu* mnuExecute = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction* Device1 = nullptr;
  QAction* mnuRead = nullptr;
  QAction* mnuProgram = nullptr;
  QAction* mnuVerify = nullptr;
  QAction* mnuBlank = nullptr;
  QAction* mnuErase = nullptr;
  QAction* mnuGetID = nullptr;
  QAction* mnuRomIdent = nullptr;
  QWidget* pICON = nullptr;
  QToolButton* sbRead = nullptr;
  QToolButton* sbProg = nullptr;
  QToolButton* sbVerify = nullptr;
  QToolButton* sbBlank = nullptr;
  QToolButton* sbErase = nullptr;
  QToolButton* sbGetID = nullptr;
  QToolButton* sbLockBit = nullptr;
  QToolButton* sbRdLB = nullptr;
  QToolButton* sbTilvar = nullptr;
  QLabel* StatusBar = nullptr;
  QLabel* lbElapsed = nullptr;     // how long the last run took on the port
  QMenu* mnuMarking = nullptr;     // the chips a marking may mean
  QToolButton* sbAuto = nullptr;
  QAction* mnuAuto = nullptr;
  int errorMessages_ = 0;          // error messages shown so far
  int messages_ = 0;               // messages shown so far
  QTabWidget* PageControl1 = nullptr;
  QWidget* pProcess = nullptr;
  QLabel* pProcessCap = nullptr;
  Gauge* gProcess = nullptr;
  QPushButton* btnCancel = nullptr;
  QLabel* lbLoopPeak = nullptr;
  QLabel* pLoopp = nullptr;
  QLabel* pTwpp = nullptr;
  QLabel* pTwcp = nullptr;
  QGroupBox* pIDcode = nullptr;
  QPushButton* btnCFI = nullptr;
  QGroupBox* pCFI = nullptr;
  QTableWidget* sgCFI = nullptr;
  QGroupBox* pMoveAB = nullptr;
  QLineEdit* edAdrs_A = nullptr;
  QLineEdit* edAdrs_B = nullptr;
  QLineEdit* edSizeMove = nullptr;
  QComboBox* cbPort = nullptr;
  QToolButton* sbVirtualChip = nullptr;
  QMenu* mnuVirtualChip = nullptr;
  QAction* mnuSimImage = nullptr;
  QAction* mnuSimPace = nullptr;
  bool paced_ = false;
  QLineEdit* edDevice = nullptr;
  DipSwitchView* dipView = nullptr;
  SocketView* socketView = nullptr;
  QLabel* lbAdapter = nullptr;
  QLineEdit* edBuffer = nullptr;
  QLineEdit* edChecksum = nullptr;
  QComboBox* cbCheckType = nullptr;
  QLineEdit* edOffset = nullptr;
  QLabel* lbOffset = nullptr;
  QCheckBox* cbSkip_0xFF = nullptr;
  QCheckBox* cbFastPro = nullptr;
  QSlider* tbTWP = nullptr;
  QSlider* tbTWC = nullptr;
  QLineEdit* edTWP = nullptr;
  QLineEdit* edTWC = nullptr;
  QLineEdit* edShiftAdr = nullptr;
  QLineEdit* edPatternAdr = nullptr;
  QWidget* familyArea = nullptr;
  QWidget* rightColumn_ = nullptr;
  std::vector<QGroupBox*> familyGroups;
  QVBoxLayout* familyLayout_ = nullptr;
  std::vector<QWidget*> looseWidgets_;
  std::vector<std::function<void(const Session&)>> groupRenders_;
  QTableView* HexGrid = nullptr;
  QTableView* ProgGrid = nullptr;
  BufferMapView* bufferMap = nullptr;
  QDockWidget* dkDifferences = nullptr;
  QLabel* lbDifferences = nullptr;
  QTableView* twDifferences = nullptr;
  DifferencesModel* diffModel_ = nullptr;
  uint32_t diffOffset_ = 0;
  std::pair<unsigned, unsigned> diffCount_;  // bytes and ranges that differ  // the buffer offset the shown differences were found at
  HexGridModel* hexModel = nullptr;
  ProgGridModel* progModel = nullptr;
  QWidget* configDump = nullptr;
  TestPageWidget* testPage = nullptr;
  QWidget* settingsPage = nullptr;

  EditHistory history_;
  int nibble_ = 0;                   // digits of the cell being typed already in
  QPersistentModelIndex nibbleCell_;
  int asciiPos_ = 0;                 // the caret in the character column
  QString lastSearch_;
  std::string shownLoopLabel_;       // what lbLoopPeak shows
  QMenu* mnuEdit = nullptr;
  QMenu* mnuRecent = nullptr;
  QAction* mnuUndo = nullptr;
  QAction* mnuRedo = nullptr;

  QString openFolder_, saveFolder_, saveName_;
  QString lastPortReason_;
};

}  // namespace tilvar::gui
