// The main window driven as a user drives it, offscreen, every box answered
// by script.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>
#include <QToolButton>
#include <QtTest>
#include <QDockWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <memory>

#include "app/about.h"
#include "chips/common/id_values.h"
#include "chips/spi/spi_state.h"
#include "chips/pic/pic_state.h"
#include "chips/common/cfi_state.h"
#include "chips/avr/avr_state.h"
#include "app/board_view.h"
#include "app/buffer_map.h"
#include "core/panel.h"
#include "app/dialogs.h"
#include "app/frm_eprom.h"
#include "app/gauge.h"
#include <QTableWidget>

#include "app/grid_models.h"
#include "app/test_page.h"
#include "chips/common/cfi_decode.h"
#include "chips/common/show_id.h"
#include "core/catalogue.h"
#include "support/leaves.h"
#include "core/load_save.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/selection.h"
#include "hw/port.h"
#include "sim/board.h"
#include "sim/models/jedec_flash.h"
#include "sim/models/mcs51.h"
#include "sim/models/spi_eeprom.h"
#include "tests/gui/scripted_dialogs.h"

using namespace tilvar;
using namespace tilvar::gui;

// A check in a table loop: a failing row is reported with its name and the
// other rows still run.
#define EXPECT_ROW(cond, row) QTest::qVerify(static_cast<bool>(cond), #cond, qPrintable(row), __FILE__, __LINE__)

namespace {

hw::OpenResult NoPort(int index) {
  hw::OpenResult r;
  r.backend = std::make_unique<hw::NullBackend>();
  r.reason = "/dev/parport" + std::to_string(index) + ": no such device";
  return r;
}

// A port that keeps what was written to it.
class RecordingPort final : public hw::PortBackend {
 public:
  explicit RecordingPort(std::vector<int>* writes) : writes_(writes) {}
  void Write(hw::Reg reg, uint8_t value) override { writes_->push_back(int(reg) << 8 | value); }
  uint8_t Read(hw::Reg) override { return 0; }
  bool ActiveHW() const override { return true; }
  std::string Describe() const override { return "recording"; }

 private:
  std::vector<int>* writes_;
};

struct Window {
  test::ScriptedDialogs dialogs;
  std::unique_ptr<TfrmEprom> w;
  explicit Window(const QString& dataFolder, std::function<hw::OpenResult(int)> openLpt = NoPort) {
    WindowOptions o;
    o.dialogs = &dialogs;
    o.openLpt = std::move(openLpt);
    o.dataFolder = dataFolder;
    w = std::make_unique<TfrmEprom>(o);
    w->show();
    // Active, as the user's window is: its keys reach the shortcuts.
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("the window did not become active");
  }
  template <class T>
  T* find(const char* name) const {
    T* c = w->findChild<T*>(name);
    if (!c) qFatal("no control %s", name);
    return c;
  }
  QString status() const { return find<QLabel>("StatusBar")->text(); }
  // Clicks the device-menu leaf at this path of trimmed captions.
  void choose(const QStringList& path) const {
    QMenu* menu = find<QMenu>("mnuDevice");
    for (int i = 0; i < path.size(); ++i) {
      QAction* hit = nullptr;
      for (QAction* a : menu->actions())
        if (a->text().trimmed() == path[i]) hit = a;
      if (!hit) qFatal("no menu entry %s", qPrintable(path[i]));
      if (i + 1 < path.size()) {
        QVERIFY2(hit->isEnabled() && hit->isVisible(), qPrintable(path[i]));
        menu = hit->menu();
      } else {
        hit->trigger();
      }
    }
  }
  QString cell(int row, int column) const {
    auto* grid = find<QTableView>("HexGrid");
    return grid->model()->index(row, column).data().toString();
  }
  int statusKind() const { return find<QLabel>("StatusBar")->property("kind").toInt(); }
};

}  // namespace

class GuiTest : public QObject {
  Q_OBJECT
  QTemporaryDir data_;

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, data_.path() + "/config");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, data_.path() + "/config");
  }
  void init() { QSettings("Tilvar", "Eprom").clear(); }

  void startWithoutPortShowsTheReasonThenAWorkingWindow();
  void choosingA27C256ShowsItsSwitchPattern();
  void readOnTheVirtualBoardFillsTheGrid();
  void flashAndI2cShowTheirOptions();
  void mxicSectorGridAndTools();
  void sectorWriteGroupShowsTheSectorSize();
  void eepromPageSizeGroupAndUnprotectButton();
  void leafOfAFamilyNotBuiltSaysSoInTheStatusLine();
  void loadAHexFileShowsChecksumAndGrid();
  void dataPastTheChipIsAskedAboutBeforeTheRun();
  void bufferEditsFromTheMenusAndTheMovePanel();
  void getIdShowsTheIdPanel();
  void theSimulatorSocketHoldsAnotherChipOrNone();
  void cfiQueryShowsEveryRowAndCloseHidesThePanels();
  void idPanelCaptionsAndLockRows();
  void cancelInTheMiddleOfARead();
  void closingDuringAReadWaitsForTheRoutine();
  void closeSavesAndRestartRestoresTheChip();
  void settingsNamesIgnoreCase();
  void messageKindsColourTheStatusLine();
  void progressPanelColoursAndCancel();
  void escapeOnCancelCancels();
  void gridShowsBufferCellsOnDemand();
  void gridRowsFollowTheChipSize();
  void powerOnDelayTrackBar();
  void redrawsKeepWhatTheUserSet();
  void picAndAvrShowTheWordGridAndTheirEeprom();
  void microcontrollerGroupsFollowTheChip();
  void picSettingsEditTheConfigurationWord();
  void pic18TabIsTheConfigurationARunWritesAndReads();
  void spiGroupKeepsTheStatusRegister();
  void testPageButtonsDriveTheLines();
  void socketPlacesPinOne();
  void aboutBoxShowsTheVersion();
  void fileFiltersMatchBothCases();
  void nothingThatOpensABoxStaysOfferedDuringARun();
  void closingDuringARunAsksFirst();
  void saveAsksAboutTheFileItReallyWrites();
  void typedEditsUndoAndRedo();
  void gotoFindAndFill();
  void editsAreRefusedDuringARun();
  void keysDropAndRecentFiles();
  void offsetBoxRefusesWhatItCannotTake();
  void labelsSetDuringARunShowDuringIt();
  void smallGapsOfThePanel();
  void layoutKeepsItsPlaceAtBothSizes();
  void testPageShowsTheTestSwitchSetting();
  void bufferMapShowsBlocksAndJumps();
  void failedVerifyListsTheDifferences();
  void firmwareHubGroupAndDelayFollowTheSelection();
  void wordFlashGroupsAndCaptions();
  void intelBootBlock16ItemsShowTheirGroup();
  void chipFieldOpensTheMenuAndFindsByMarking();
  void wholeJobRunsItsStepsAndStopsAtAFailure();
  void commandsNotOfferedAreDisabledAndEraseSaysItsResult();
  void virtualChipErasesFillsAndResets();
  void everyPageShowsItsContentWhole();
  void pacedBoardRunsAtThePortsSpeedAndCancels();
};

void GuiTest::chipFieldOpensTheMenuAndFindsByMarking() {
  Window win(data_.path());
  auto* field = win.find<QLineEdit>("edDevice");
  auto* menu = win.find<QMenu>("mnuDevice");
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down}) {
    field->setFocus();
    QTest::keyClick(field, key);
    EXPECT_ROW(menu->isVisible(), QString("key %1").arg(key));
    menu->hide();
  }
  // A key that types starts a search by the marking on the chip.
  const Catalogue& c = Catalogue::Get();
  win.dialogs.texts.push_back("M27C512-12");
  QTest::keyClick(field, Qt::Key_M);
  QCOMPARE(win.dialogs.boxes.back().text.section('|', 2), QString("m"));
  QCOMPARE(QString::fromStdString(win.w->session().SelectedPath), QString::fromStdString(c.Path(c.Find("EPROM/27Cxxx/27C512").index)));
  QCOMPARE(field->text().trimmed(), QString("27C512"));
  // A marking several chips may carry: the user chooses.
  win.dialogs.texts.push_back("24C512");
  QTest::keyClick(field, Qt::Key_2);
  auto* choices = win.find<QMenu>("mnuMarking");
  QVERIFY(choices->isVisible() && choices->actions().size() >= 2);
  const QString first = choices->actions().front()->text();
  choices->actions().front()->trigger();
  QVERIFY2(first.endsWith(field->text().trimmed()), qPrintable(first + " | " + field->text()));
  // No chip carries it: said in the status line.
  win.dialogs.texts.push_back("NE555");
  QTest::keyClick(field, Qt::Key_N);
  QCOMPARE(win.statusKind(), int(kError));
  QVERIFY(win.status().contains("NE555"));
}

void GuiTest::wholeJobRunsItsStepsAndStopsAtAFailure() {
  QTemporaryDir own;  // a new virtual chip, not the one earlier tests used
  Window win(own.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"EPROM", "27Cxxx", "27C256"});
  Session& s = win.w->session();
  sim::Board* board = win.w->VirtualBoard();
  for (uint32_t a = 0; a < 0x8000; ++a) s.buf[a] = static_cast<uint8_t>(a * 5 + 1);
  s.buf.DataLength = 0x8000;
  const int64_t before = board->Now();
  QTest::mouseClick(win.find<QToolButton>("sbAuto"), Qt::LeftButton);
  QCOMPARE(win.statusKind(), int(kSuccess));
  const QString done = win.status();
  int at = -1;
  for (const char* step : {"Test czystości:", "Programowanie:", "Weryfikacja:"}) {
    const int next = done.indexOf(QString::fromUtf8(step));
    EXPECT_ROW(next > at, QString::fromUtf8(step) + " in " + done);
    at = next;
  }
  QVERIFY(std::equal(board->Chip()->Contents().begin(), board->Chip()->Contents().end(), s.buf.data()));
  QVERIFY(board->PoweredDown());
  // The port time of the whole job beside its result.
  const double seconds = sim::TicksToMicroseconds(board->Now() - before) / 1e6;
  QCOMPARE(win.find<QLabel>("lbElapsed")->text(), QString("%1 s").arg(seconds, 0, 'f', seconds < 10 ? 2 : 1));
  // Other data on the used chip: the blank check fails and nothing is programmed.
  std::vector<uint8_t> kept(board->Chip()->Contents().begin(), board->Chip()->Contents().end());
  for (uint32_t a = 0; a < 0x8000; ++a) s.buf[a] = static_cast<uint8_t>(~s.buf[a]);
  win.w->RunJob();
  QCOMPARE(win.statusKind(), int(kError));
  QVERIFY2(win.status().startsWith(QString::fromUtf8("Test czystości:")) && !win.status().contains("Programowanie"),
           qPrintable(win.status()));
  QVERIFY(std::equal(kept.begin(), kept.end(), board->Chip()->Contents().begin()));
  QVERIFY(board->PoweredDown());
}

void GuiTest::virtualChipErasesFillsAndResets() {
  QTemporaryDir own;  // a new virtual chip, not the one earlier tests used
  Window win(own.path());
  auto* button = win.find<QToolButton>("sbVirtualChip");
  QVERIFY(!button->isVisible());  // a real port has no virtual chip
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"MCS-48/41", "EPROM (Vea= 18V)", "D8748H  Vpp= 21V"});
  win.choose({"EPROM", "27Cxxx", "27C256"});
  QVERIFY(button->isVisible());
  sim::Board* board = win.w->VirtualBoard();
  const QString image = QString::fromStdString(board->ImagePath());
  QCOMPARE(QFileInfo(image).fileName(), QString("chip-0-204-32768.bin"));
  QVERIFY(win.find<QAction>("mnuSimImage")->text().contains("chip-0-204-32768.bin"));
  Session& s = win.w->session();
  auto program = [&](uint8_t seed) {
    for (uint32_t a = 0; a < 0x8000; ++a) s.buf[a] = static_cast<uint8_t>(a * seed + 3);
    s.buf.DataLength = 0x8000;
    win.w->RunCommand(Command::Program);
    return win.statusKind();
  };
  QCOMPARE(program(7), int(kSuccess));
  QCOMPARE(program(11), int(kError));  // a used EPROM takes no other data
  win.find<QAction>("mnuSimErase")->trigger();
  QCOMPARE(win.statusKind(), int(kSuccess));
  QVERIFY(win.status().contains(image));
  auto chip = board->Chip()->Contents();
  QVERIFY(std::all_of(chip.begin(), chip.end(), [](uint8_t b) { return b == 0xFF; }));
  QFile file(image);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), QByteArray(0x8000, char(0xFF)));  // the image follows at once
  file.close();
  QCOMPARE(program(11), int(kSuccess));
  // From a file: its bytes from address 0, the rest as it was.
  QTemporaryDir files;
  const QString raw = files.filePath("raw.bin");
  QFile out(raw);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(QByteArray(16, char(0x5A)));
  out.close();
  win.dialogs.files.push_back({raw, 1});
  const uint8_t after = chip[16];
  win.find<QAction>("mnuSimFill")->trigger();
  QCOMPARE(win.statusKind(), int(kSuccess));
  QVERIFY(std::all_of(chip.begin(), chip.begin() + 16, [](uint8_t b) { return b == 0x5A; }) && chip[16] == after);
  // A new chip: erased, whatever the old one held.
  win.find<QAction>("mnuSimReset")->trigger();
  QCOMPARE(win.statusKind(), int(kSuccess));
  auto fresh = board->Chip()->Contents();
  QVERIFY(std::all_of(fresh.begin(), fresh.end(), [](uint8_t b) { return b == 0xFF; }));
  // The 8748's cells erase to 0x00: the model's own erased value.
  win.choose({"MCS-48/41", "EPROM (Vea= 18V)", "D8748H  Vpp= 21V"});
  std::fill(board->Chip()->Contents().begin(), board->Chip()->Contents().end(), 0x3C);
  win.find<QAction>("mnuSimErase")->trigger();
  auto mcs48 = board->Chip()->Contents();
  QVERIFY(std::all_of(mcs48.begin(), mcs48.end(), [](uint8_t b) { return b == 0x00; }));
  win.w->ChangePort(0);
  QVERIFY(!button->isVisible());
}

void GuiTest::everyPageShowsItsContentWhole() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  auto* pages = win.find<QTabWidget>("PageControl1");
  const QList<QStringList> chips{{"EPROM", "27Cxxx", "27C256"},
                                 {"I2C", "24Cxxx", "24C02"},
                                 {"MCS-51", "AT89C5x", "AT89S53       (12KB)"},
                                 {"AVR", "AT90S4433   DIP28"},
                                 {"Mikroprocesor PIC", "PIC 16x84", "PIC 16F84A  (P 5mS)"}};
  auto settle = [] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  for (QSize size : {QSize(590, 480), QSize(1280, 800)}) {
    win.w->resize(size);
    settle();
    const QString at = QString("%1x%2 ").arg(size.width()).arg(size.height());
    for (const QStringList& chip : chips) {
      const QString row = at + chip.last();
      win.choose(chip);
      pages->setCurrentIndex(0);
      settle();
      // The family group never squeezed: what does not fit scrolls, and the
      // scroll bars lie inside the page.
      auto* area = win.find<QWidget>("pFamily");
      auto* scroll = win.find<QScrollArea>("pFamilyScroll");
      EXPECT_ROW(area->width() >= area->minimumSizeHint().width() && area->height() >= area->minimumSizeHint().height(), row);
      EXPECT_ROW(area->width() <= scroll->viewport()->width() || scroll->horizontalScrollBar()->isVisible(), row);
      EXPECT_ROW(area->height() <= scroll->viewport()->height() || scroll->verticalScrollBar()->isVisible(), row);
      const QRect inPage(scroll->mapTo(pages->currentWidget(), QPoint(0, 0)), scroll->size());
      EXPECT_ROW(pages->currentWidget()->rect().contains(inPage), row);
      // Every column of the grids in view, the characters whole.
      pages->setCurrentIndex(1);
      settle();
      for (const char* name : {"HexGrid", "ProgGrid"}) {
        auto* grid = win.find<QTableView>(name);
        if (!grid->isVisible()) continue;
        int sum = 2 * grid->frameWidth() + grid->verticalScrollBar()->width();
        for (int c = 0; c < grid->model()->columnCount(); ++c) sum += grid->columnWidth(c);
        const int chars = grid->objectName() == "ProgGrid" ? 8 : 16;
        const int last = grid->model()->columnCount() - 1;
        EXPECT_ROW(sum <= grid->width(), row + " " + name);
        EXPECT_ROW(grid->columnWidth(last) >= QFontMetrics(grid->font()).horizontalAdvance(QString(chars, 'W')), row + " " + name);
      }
    }
    // The PIC18F bits by their whole names.
    pages->setCurrentIndex(5);
    settle();
    EXPECT_ROW(win.w->size() == size, at + "the window kept its size");
    for (QCheckBox* box : pages->currentWidget()->findChildren<QCheckBox*>())
      EXPECT_ROW(box->width() >= box->sizeHint().width() && box->parentWidget()->rect().contains(box->geometry()),
                 at + box->text());
    // With the differences open the tool bar keeps its buttons apart.
    win.w->findChild<QDockWidget*>("dkDifferences")->show();
    settle();
    QList<QToolButton*> buttons = win.find<QWidget>("pICON")->findChildren<QToolButton*>();
    std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    for (qsizetype i = 0; i + 1 < buttons.size(); ++i)
      EXPECT_ROW(buttons[i]->geometry().right() < buttons[i + 1]->x() && buttons[i]->width() >= buttons[i]->sizeHint().width(),
                 at + buttons[i]->objectName());
    win.w->findChild<QDockWidget*>("dkDifferences")->hide();
  }
}

void GuiTest::commandsNotOfferedAreDisabledAndEraseSaysItsResult() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"SRAM", "62256    32KB"});
  for (const char* name : {"sbRead", "sbVerify", "sbGetID"})
    EXPECT_ROW(!win.find<QToolButton>(name)->isEnabled(), QString(name));
  for (const char* name : {"mnuRead", "mnuVerify", "mnuGetID"})
    EXPECT_ROW(!win.find<QAction>(name)->isEnabled(), QString(name));
  QVERIFY(win.find<QToolButton>("sbProg")->isEnabled());
  const QList<QStringList> erasable{{"Mikroprocesor PIC", "PIC 16x84", "PIC 16F84A  (P 5mS)"},
                                    {"Microwire", "93Cxx", "8  BIT", "93C46 (8bit)"}};
  for (const QStringList& chip : erasable) {
    win.choose(chip);
    win.w->Message("", kPlain);
    QTest::mouseClick(win.find<QToolButton>("sbErase"), Qt::LeftButton);
    EXPECT_ROW(win.statusKind() == kSuccess && !win.status().trimmed().isEmpty(), chip.last() + ": " + win.status());
    EXPECT_ROW(win.w->VirtualBoard()->PoweredDown(), chip.last());
  }
}

void GuiTest::startWithoutPortShowsTheReasonThenAWorkingWindow() {
  Window win(data_.path());
  QCOMPARE(win.dialogs.boxes.size(), size_t(1));
  QCOMPARE(win.dialogs.boxes[0].kind, QString("error"));
  QVERIFY(win.dialogs.boxes[0].text.contains("/dev/parport0: no such device"));
  QVERIFY(win.dialogs.boxes[0].text.contains("\"Symulator\""));
  // The window works: a command without a chip answers in the status line.
  QVERIFY(win.w->isVisible());
  QCOMPARE(win.w->windowTitle(), QString::fromUtf8(kTitlePrefix));
  QVERIFY(win.find<QWidget>("pICON")->isEnabled());
  QCOMPARE(win.find<QLineEdit>("edChecksum")->text().isEmpty(), false);
  // With a chip chosen, a command says the port is closed and why, not "check the cable".
  win.choose({"EPROM", "27Cxxx", "27C256"});
  QTest::mouseClick(win.find<QToolButton>("sbRead"), Qt::LeftButton);
  QCOMPARE(win.statusKind(), int(kError));
  QVERIFY2(win.status().startsWith(QString::fromUtf8("Brak dostępu do portu: ")) &&
               win.status().contains("/dev/parport0: no such device"),
           qPrintable(win.status()));
  // Switching to the virtual board needs no hardware and reports nothing.
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  QVERIFY(win.w->VirtualBoard() != nullptr);
  QVERIFY(win.w->session().hw.port.ActiveHW());
  QCOMPARE(win.dialogs.boxes.size(), size_t(1));
}

void GuiTest::choosingA27C256ShowsItsSwitchPattern() {
  Window win(data_.path());
  // The device field opens the device menu; groups are disabled and hidden
  // as the catalogue says.
  auto* menu = win.find<QMenu>("mnuDevice");
  QTest::mouseClick(win.find<QLineEdit>("edDevice"), Qt::LeftButton);
  QVERIFY(menu->isVisible());
  menu->hide();
  auto top = [&](const QString& caption) -> QAction* {
    for (QAction* a : menu->actions())
      if (a->text().trimmed() == caption) return a;
    return nullptr;
  };
  QVERIFY(top("EPROM") && top("EPROM")->isEnabled() && top("EPROM")->isVisible());
  auto groupsAsCatalogued = [&] {
    QVERIFY(top("AT29LVxxx") && !top("AT29LVxxx")->isEnabled());
    QVERIFY(top("Bez zabezpieczenia 29F0x0") && !top("Bez zabezpieczenia 29F0x0")->isVisible());
  };
  groupsAsCatalogued();
  win.w->RunCommand(Command::Blank);  // the window's busy state comes and goes
  groupsAsCatalogued();
  win.choose({"EPROM", "27Cxxx", "27C256"});
  QCOMPARE(win.find<QLineEdit>("edDevice")->text(), QString("27C256"));
  QCOMPARE(win.w->session().profile.DeviceVariant, 204);
  // Entry 2: jumper 4, switches 1 1 0 0 1 1 0 1 1 0 0 0. On the Tilvar board
  // switch 1 is the rightmost picture and an ON switch has its lever down.
  const SwitchPicture tilvar = win.find<DipSwitchView>("JP_A18Vpp")->Picture();
  const std::array<int, 12> onTilvar{1, 1, 1, 2, 2, 1, 2, 2, 1, 1, 2, 2};  // dip1 .. dip12
  QCOMPARE(tilvar.levers, onTilvar);
  QCOMPARE(tilvar.jumper, 4);
  QVERIFY(!tilvar.trk9);
  QTest::mouseClick(win.find<QToolButton>("sbTilvar"), Qt::LeftButton);
  QCOMPARE(win.find<QToolButton>("sbTilvar")->text(), QString("TRK9"));
  const SwitchPicture trk9 = win.find<DipSwitchView>("JP_A18Vpp")->Picture();
  const std::array<int, 12> onTrk9{1, 1, 2, 2, 1, 1, 2, 1, 1, 2, 2, 2};
  QCOMPARE(trk9.levers, onTrk9);
  QVERIFY(trk9.trk9);
  // The chip sits with its pin 1 in ZIF pin 3; the EPROM group is shown, and
  // Erase and Get ID make no sense for it.
  QCOMPARE(win.find<SocketView>("imgTilvar")->Placement().pins, 28);
  QCOMPARE(win.find<SocketView>("imgTilvar")->Placement().firstZifPin, 3);
  QVERIFY(win.find<QGroupBox>("p27CSettings")->isVisible());
  QVERIFY(!win.find<QToolButton>("sbErase")->isEnabled());
  QVERIFY(!win.find<QToolButton>("sbGetID")->isEnabled());
  QVERIFY(win.find<QToolButton>("sbRead")->isEnabled());
  QCOMPARE(win.find<QLineEdit>("edBuffer")->text(), QString(" 0x7FFF"));
  QCOMPARE(win.find<QTableView>("HexGrid")->model()->rowCount(), 0x8000 / 16);
  QCOMPARE(win.find<QLineEdit>("ed_eep")->text(), QString("0"));
  QCOMPARE(win.find<QLineEdit>("ed_tWP")->text(), QString("119"));  // a 100 us Quick-Pulse pulse
}

void GuiTest::readOnTheVirtualBoardFillsTheGrid() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"EPROM", "27Cxxx", "27C256"});
  sim::Board* board = win.w->VirtualBoard();
  QVERIFY(board && board->Chip());
  auto chip = board->Chip()->Contents();
  QCOMPARE(chip.size(), size_t(0x8000));
  for (size_t i = 0; i < chip.size(); ++i) chip[i] = static_cast<uint8_t>(i * 13 + 1);
  chip[0x10] = 'A';
  QTest::mouseClick(win.find<QToolButton>("sbRead"), Qt::LeftButton);
  QCOMPARE(win.status(), QString("Odczytano OK"));
  QVERIFY(!win.find<QWidget>("pProcess")->isVisible());
  QVERIFY(win.find<QWidget>("pICON")->isEnabled());
  QVERIFY(board->PoweredDown());
  QVERIFY(board->Violations().empty());
  QCOMPARE(win.w->session().buf.DataLength, 0x8000u);
  QCOMPARE(win.cell(0, 1), QString("01"));
  QCOMPARE(win.cell(0, 2), QString("0e"));
  QCOMPARE(win.cell(1, 1), QString("41"));
  QCOMPARE(win.cell(1, 17).left(1), QString("A"));
  QCOMPARE(win.cell(0x7FF, 0), QString("$007ff0"));
  QCOMPARE(win.cell(0x7FF, 16), QString("%1").arg(uint8_t(0x7FFF * 13 + 1), 2, 16, QChar('0')));
  QCOMPARE(win.w->windowTitle(), QString::fromUtf8(kTitlePrefix) + "27C256 Bufor");
}

void GuiTest::eepromPageSizeGroupAndUnprotectButton() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  Session& s = win.w->session();
  win.choose({"EEPROM", "AT28Cxxx", "AT28C010  (128)"});
  auto* group = win.find<QGroupBox>("p29CxxxSetting");
  QVERIFY(group->isVisible());
  QCOMPARE(group->title(), QString::fromUtf8(" AT28C/29Cxxx Programowanie sektora "));
  auto* size = win.find<QComboBox>("cbSsize");
  QVERIFY(size->isEnabled());
  QCOMPARE(size->currentText(), QString(" 128"));
  QVERIFY(!win.find<QLineEdit>("edOffset")->isEnabled());
  size->setCurrentIndex(5);
  QCOMPARE(s.profile.SectorSize, 2048);
  QCOMPARE(size->currentText(), QString(" 2048"));

  // The unprotect button asks and does nothing on either answer.
  const auto before = win.dialogs.boxes.size();
  win.dialogs.answers = {true, false};
  for (int i = 0; i < 2; ++i) QTest::mouseClick(win.find<QPushButton>("Button14"), Qt::LeftButton);
  QCOMPARE(win.dialogs.boxes.size(), before + 2);
  QCOMPARE(win.dialogs.boxes.back().kind, QString("okcancel"));
  QCOMPARE(win.dialogs.boxes.back().text, QString::fromUtf8("Potwierdź czy na pewno bez zabezpieczenia ?     "));
  QCOMPARE(s.profile.SectorSize, 2048);
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
}

void GuiTest::leafOfAFamilyNotBuiltSaysSoInTheStatusLine() {
  Window win(data_.path());  // registers the families
  const Catalogue& c = Catalogue::Get();
  const int unbuilt = test::FirstUnbuiltLeaf();
  if (unbuilt < 0) QSKIP("every family is built");
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"EPROM", "27Cxxx", "27C256"});
  win.w->ChooseDevice(unbuilt);
  QCOMPARE(win.statusKind(), int(kError));
  QVERIFY(win.status().contains(QString::fromStdString(c.Path(unbuilt))));
  QCOMPARE(win.find<QLineEdit>("edDevice")->text(), QString("27C256"));
}

void GuiTest::flashAndI2cShowTheirOptions() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  Session& s = win.w->session();
  win.choose({"Flash 29/39/49Fxxx", "29Fxxx", "29F040"});
  auto* cb5555 = win.find<QCheckBox>("cb5555");
  QVERIFY(cb5555->isVisible() && cb5555->isChecked());
  QVERIFY(win.find<QCheckBox>("cbFastPro")->isEnabled());
  QTest::mouseClick(win.find<QCheckBox>("cbFastPro"), Qt::LeftButton);
  QVERIFY(s.profile.FastProgram);
  QVERIFY(win.find<QCheckBox>("cbFastPro")->isChecked());
  QCOMPARE(win.find<QLineEdit>("ed_FastPro")->text(), QString("1"));
  // The option boxes show what the routines will do.
  auto* skip = win.find<QCheckBox>("cbSkip_0xFF");
  const bool skipping = s.profile.Skip0xFF;
  skip->click();
  QCOMPARE(s.profile.Skip0xFF, !skipping);
  QCOMPARE(skip->isChecked(), !skipping);
  QTest::mouseClick(cb5555, Qt::LeftButton);
  QVERIFY(!s.profile.SequMode);
  QCOMPARE(win.find<QLineEdit>("ed_Sequ")->text(), QString("0"));

  win.choose({"I2C", "24Cxxx", "24C02"});
  QVERIFY(win.find<QGroupBox>("p24CSettings")->isVisible());
  QVERIFY(!cb5555->isVisible());
  QVERIFY(!win.find<QLineEdit>("edOffset")->isEnabled());
  QVERIFY(!win.find<QToolButton>("sbGetID")->isEnabled());
  // The radio buttons show the level really driven: L until H is chosen.
  QVERIFY(win.find<QRadioButton>("rbPin7L")->isChecked());
  QTest::mouseClick(win.find<QRadioButton>("rbPin7H"), Qt::LeftButton);
  QVERIFY(s.profile.Pin7Mode);
  QTest::mouseClick(win.find<QRadioButton>("rbPin7L"), Qt::LeftButton);
  QVERIFY(!s.profile.Pin7Mode);
  // A serial chip is read without the programmer check.
  auto chip = win.w->VirtualBoard()->Chip()->Contents();
  QCOMPARE(chip.size(), size_t(256));
  for (size_t i = 0; i < chip.size(); ++i) chip[i] = static_cast<uint8_t>(255 - i);
  QTest::mouseClick(win.find<QToolButton>("sbRead"), Qt::LeftButton);
  QCOMPARE(win.cell(0, 1), QString("ff"));
  QCOMPARE(win.cell(15, 16), QString("00"));
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
}

void GuiTest::mxicSectorGridAndTools() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"Flash 29/39/49Fxxx", "MXIC 29Fxxx", "MX29F001 - T"});
  QVERIFY(win.find<QGroupBox>("pMXICF29040")->isVisible());
  auto* grid = win.find<QTableWidget>("sgMXICF29SecVfyF29");
  QCOMPARE(grid->rowCount(), 8);
  QCOMPARE(grid->item(0, 0)->text(), QString("Sektor     Adres          Stan"));
  QVERIFY(grid->item(7, 0)->text().isEmpty());
  auto* lock = win.find<QPushButton>("btMxicProtect");
  QVERIFY(!lock->isEnabled());
  QVERIFY(!win.find<QPushButton>("btMxicUnprotect")->isEnabled());
  QVERIFY(!win.find<QGroupBox>("gbUnprotect")->isVisible());
  auto* chip = win.w->VirtualBoard()->ChipAs<sim::JedecFlashModel>();
  QVERIFY(chip);
  chip->ProtectSector(2, true);

  QTest::mouseClick(win.find<QPushButton>("btMxicRead"), Qt::LeftButton);
  QCOMPARE(grid->item(3, 0)->text(), QString("S2     18000   19fff    1"));
  QCOMPARE(grid->item(7, 0)->text(), QString("S6     1e000   1ffff    0"));
  QVERIFY(lock->isEnabled());

  // No row selected: told so, and the chip is left alone.
  grid->clearSelection();
  QTest::mouseClick(lock, Qt::LeftButton);
  QCOMPARE(win.status(), QString::fromUtf8("Zaznacz w tabeli sektor do zablokowania  "));
  QCOMPARE(win.statusKind(), 1);
  QVERIFY(!chip->SectorProtected(3));
  grid->selectRow(4);
  QTest::mouseClick(lock, Qt::LeftButton);
  QCOMPARE(win.status(), QString::fromUtf8("Sektor zablokowany          "));
  QVERIFY(chip->SectorProtected(3));
  QCOMPARE(grid->item(4, 0)->text(), QString("S3     1a000   1bfff    1"));
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
  QVERIFY(win.w->VirtualBoard()->Violations().empty());
}

// The AT29C group: the warning box on selection, the box shows the chip's
// sector size, and a size chosen there is the one the program run writes.
void GuiTest::sectorWriteGroupShowsTheSectorSize() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  Session& s = win.w->session();
  win.choose({"Flash  AT29C/29EExxx", "AT29C040A    (256)"});
  QVERIFY(win.find<QGroupBox>("p29CxxxSetting")->isVisible());
  QVERIFY(!win.find<QGroupBox>("pMXICF29040")->isVisible());
  QVERIFY(!win.find<QLineEdit>("edOffset")->isEnabled());
  QVERIFY(!win.dialogs.boxes.empty());
  QVERIFY(win.dialogs.boxes.back().text.startsWith(QString::fromUtf8("Wyłącz programy")));
  auto* size = win.find<QComboBox>("cbSsize");
  QCOMPARE(size->currentText(), QString(" 256"));
  size->setCurrentIndex(3);
  QCOMPARE(s.profile.SectorSize, 512);
  win.choose({"Flash  AT29C/29EExxx", "W29EE011/C010   (128)"});
  QCOMPARE(size->currentText(), QString(" 128"));
  QCOMPARE(s.profile.SectorSize, 128);
}

// A file bigger than the chip is not cut without a word: the run asks first,
// and "No" leaves the chip as it was.
void GuiTest::dataPastTheChipIsAskedAboutBeforeTheRun() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"EEPROM", "28Cxxx", "28C256"});
  QTemporaryDir files;
  const QString big = files.filePath("big.bin");
  {
    QFile f(big);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(0x10000, '\x5A'));
  }
  win.dialogs.files.push_back({big, 1});
  QTest::mouseClick(win.find<QToolButton>("sbOpen"), Qt::LeftButton);
  QCOMPARE(win.w->session().buf.DataLength, 0x10000u);
  sim::ChipModel* chip = win.w->VirtualBoard()->Chip();
  QVERIFY(chip);
  const auto before = win.dialogs.boxes.size();
  win.dialogs.answers.push_back(false);
  QTest::mouseClick(win.find<QToolButton>("sbProg"), Qt::LeftButton);
  QCOMPARE(win.dialogs.boxes.size(), before + 1);
  QVERIFY(win.dialogs.boxes.back().text.startsWith(
      QString::fromUtf8("Dane sięgają 0xFFFF, poza koniec układu 28C256 (0x8000 bajtów od przesunięcia)")));
  QCOMPARE(win.statusKind(), int(kError));
  QCOMPARE(chip->Contents()[0], uint8_t{0xFF});  // untouched
  win.dialogs.answers.push_back(true);
  QTest::mouseClick(win.find<QToolButton>("sbProg"), Qt::LeftButton);
  QCOMPARE(chip->Contents()[0], uint8_t{0x5A});
  QCOMPARE(chip->Contents()[0x7FFF], uint8_t{0x5A});
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
}

void GuiTest::loadAHexFileShowsChecksumAndGrid() {
  Window win(data_.path());
  win.choose({"EPROM", "27Cxxx", "27C256"});
  QTemporaryDir files;
  const QString hex = files.filePath("test.hex");  // lower case: the dialogs match either case
  {
    QFile f(hex);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n");
  }
  win.dialogs.files.push_back({hex, 4});
  QTest::mouseClick(win.find<QToolButton>("sbOpen"), Qt::LeftButton);
  QCOMPARE(win.dialogs.lastFilters.size(), 10);
  QCOMPARE(win.dialogs.lastFilters[1], QString("Intel Hex  (*.HEX)|*.HEX"));
  QCOMPARE(win.status(), QString::fromUtf8("Bufor załadowano  "));
  QVERIFY(win.find<QLabel>("StatusBar")->toolTip().isEmpty());
  QCOMPARE(win.w->windowTitle(), QString::fromUtf8(kTitlePrefix) + "test.hex");
  // Nothing is appended to the title on screen.
  NameApplication();
  QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  QCOMPARE(win.w->session().buf.DataLength, 16u);
  QCOMPARE(win.cell(0, 1), QString("00"));
  QCOMPARE(win.cell(0, 16), QString("0f"));
  QCOMPARE(win.cell(1, 1), QString("ff"));
  // 32752 bytes of 0xFF plus 0 + 1 + ... + 15, low 16 bits.
  QCOMPARE(win.find<QLineEdit>("edChecksum")->text(), QString("0x7088"));
  win.find<QComboBox>("cbCheckType")->setCurrentIndex(1);
  const QString crc = win.find<QLineEdit>("edChecksum")->text();
  QVERIFY(crc.startsWith(" 0x") && crc.size() == 11);

  // A record refused: the status line keeps its message, the tool tip says where and why.
  {
    const QString bad = files.filePath("bad.hex");
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(":10000000000102030405060708090A0B0C0D0E0F78\r\n:1000100000000000000000000000000000000000AA\r\n");
    f.close();
    win.dialogs.files.push_back({bad, 4});
    QTest::mouseClick(win.find<QToolButton>("sbOpen"), Qt::LeftButton);
    QCOMPARE(win.statusKind(), int(kError));
    QCOMPARE(win.find<QLabel>("StatusBar")->toolTip(),
             QString::fromUtf8("bad.hex, wiersz 2: suma kontrolna 0xAA, powinna być 0xE0"));
    // The line and the reason in the status line itself, after its message.
    QVERIFY2(win.status().endsWith(QString::fromUtf8(" bad.hex, wiersz 2: suma kontrolna 0xAA, powinna być 0xE0")) &&
                 win.status().size() > 60,
             qPrintable(win.status()));
    QCOMPARE(win.w->session().buf.DataLength, 16u);  // the failed load left the buffer as it was
  }

  // Saved as Intel HEX under another name: the same records come back.
  const QString out = files.filePath("copy.hex");
  win.dialogs.files.push_back({out, 2});
  QTest::mouseClick(win.find<QToolButton>("sbSave"), Qt::LeftButton);
  QFile saved(out);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(saved.readLine().trimmed(), QByteArray(":10000000000102030405060708090A0B0C0D0E0F78"));
  QCOMPARE(win.w->windowTitle(), QString::fromUtf8(kTitlePrefix) + "copy.hex");
  // ROM identification without its data files says where to find them and
  // is not offered again.
  QTemporaryDir noData;
  win.w->session().RomIdentDir = noData.path().toStdString();
  QAction* ident = win.w->findChild<QAction*>("mnuRomIdent");
  ident->trigger();
  QVERIFY(win.dialogs.boxes.back().text.startsWith(QString::fromUtf8("Dla tej funkcji proszę załadować plik danych !")));
  QVERIFY(!ident->isEnabled());
  // A file that cannot be read leaves the buffer and says so.
  win.dialogs.files.push_back({files.filePath("missing.bin"), 4});
  QTest::mouseClick(win.find<QToolButton>("sbOpen"), Qt::LeftButton);
  QCOMPARE(win.statusKind(), int(kError));
  QCOMPARE(win.cell(0, 16), QString("0f"));
}

void GuiTest::bufferEditsFromTheMenusAndTheMovePanel() {
  Window win(data_.path());
  win.choose({"EPROM", "27Cxxx", "27C64"});
  Session& s = win.w->session();
  auto action = [&](const char* name) { return win.w->findChild<QAction*>(name); };
  QMenu* fill = win.find<QMenu>("mnuFill");
  fill->actions()[2]->trigger();  // "0xAA,0x55"
  QCOMPARE(win.cell(0, 1), QString("aa"));
  QCOMPARE(win.cell(0, 2), QString("55"));
  s.buf.DataLength = 4;
  action("mnuInvert")->trigger();
  QCOMPARE(win.cell(0, 1), QString("55"));
  QCOMPARE(win.cell(0, 5), QString("aa"));  // past DataLength: untouched
  action("mnuSwap")->trigger();
  QCOMPARE(win.cell(0, 1), QString("aa"));
  QCOMPARE(win.cell(0, 2), QString("55"));
  // The move panel: A 0x10, B 0x18, 0x10 bytes, typed and confirmed.
  for (uint32_t i = 0; i < 0x20; ++i) s.buf.Set(i, static_cast<uint8_t>(i));
  QTest::mouseClick(win.find<QToolButton>("sbMove"), Qt::LeftButton);
  QVERIFY(win.find<QGroupBox>("pMoveAB")->isVisible());
  auto type = [&](const char* name, const char* text) {
    auto* e = win.find<QLineEdit>(name);
    e->clear();
    QTest::keyClicks(e, text);
  };
  type("edAdrs_A", "10");
  type("edAdrs_B", "0x18");
  type("edSizeMove", "10");
  QTest::mouseClick(win.find<QPushButton>("btnMove"), Qt::LeftButton);
  QCOMPARE(win.status(), QString("Dane z A do B przeniesiono OK      "));
  QCOMPARE(win.statusKind(), int(kSuccess));
  QVERIFY(!win.find<QGroupBox>("pMoveAB")->isVisible());
  QCOMPARE(win.cell(1, 9), QString("10"));   // 0x18 holds what 0x10 held
  QCOMPARE(win.cell(2, 8), QString("1f"));   // 0x27 holds what 0x1F held
  // The kind of buffer fill the tool button gives.
  QTest::mouseClick(win.find<QToolButton>("sbClear"), Qt::LeftButton);
  QCOMPARE(win.cell(0, 1), QString("ff"));
  QCOMPARE(win.w->windowTitle(), QString::fromUtf8(kTitlePrefix));
}

void GuiTest::getIdShowsTheIdPanel() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"Flash 29/39/49Fxxx", "29Fxxx", "29F040"});
  QVERIFY(!win.find<QGroupBox>("pIDcode")->isVisible());
  QTest::mouseClick(win.find<QToolButton>("sbGetID"), Qt::LeftButton);
  QVERIFY(win.find<QGroupBox>("pIDcode")->isVisible());
  QVERIFY(!win.find<QLineEdit>("edManufacID")->text().trimmed().isEmpty());
  QVERIFY(!win.find<QLineEdit>("edDeviceName")->text().trimmed().isEmpty());
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
  // Of the lock rows only the two state fields stay, without a label.
  auto* panel = win.find<QGroupBox>("pIDcode");
  QCOMPARE(win.find<QLineEdit>("edManufacName")->text(), QString(" AMD"));
  for (const char* hidden : {"lbLockbit", "edLockbit", "lbBootBlock2", "edBootBlockID"})
    QVERIFY2(!win.find<QWidget>(hidden)->isVisible(), hidden);
  QVERIFY(win.find<QLineEdit>("edLockMode")->isVisible());
  QVERIFY(win.find<QLineEdit>("edBootBlockID2")->isVisible());
  QCOMPARE(win.find<QLineEdit>("edBootBlockID2")->text(), QString(" "));
  QTest::mouseClick(win.find<QPushButton>("btnOK_ID"), Qt::LeftButton);
  QVERIFY(!panel->isVisible());
  QTest::mouseClick(win.find<QToolButton>("sbGetID"), Qt::LeftButton);
  QVERIFY(panel->isVisible());
  // A new operation's progress panel hides it.
  QTest::mouseClick(win.find<QToolButton>("sbBlank"), Qt::LeftButton);
  QVERIFY(!win.find<QGroupBox>("pIDcode")->isVisible());
}

// The simulator's socket may hold another device's chip, or none: the ID
// run meets what the socket holds, not what the menu chose.
void GuiTest::theSimulatorSocketHoldsAnotherChipOrNone() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"Flash 29/39/49Fxxx", "29Fxxx", "29F040"});
  auto* socket = win.find<QLineEdit>("edSimChip");
  socket->setText("M29F040B");
  emit socket->editingFinished();
  QTest::mouseClick(win.find<QToolButton>("sbGetID"), Qt::LeftButton);
  QCOMPARE(win.find<QLineEdit>("edDeviceID")->text(), QString(" 0xE2"));
  socket->setText(QString::fromUtf8(T("brak")));
  emit socket->editingFinished();
  QVERIFY(win.w->VirtualBoard()->Chip() == nullptr);
  socket->clear();
  emit socket->editingFinished();
  QTest::mouseClick(win.find<QToolButton>("sbGetID"), Qt::LeftButton);
  QCOMPARE(win.find<QLineEdit>("edDeviceID")->text(), QString(" 0xA4"));
}

void GuiTest::cfiQueryShowsEveryRowAndCloseHidesThePanels() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"Flash 29/39/49Fxxx", "39/49Fxxx", "39SF/49F040"});
  QTest::mouseClick(win.find<QToolButton>("sbGetID"), Qt::LeftButton);
  auto* button = win.find<QPushButton>("btnCFI");
  QVERIFY(button->isVisible());
  QCOMPARE(button->text(), QString("CFI Query"));
  auto* panel = win.find<QGroupBox>("pCFI");
  QVERIFY(!panel->isVisible());
  QTest::mouseClick(button, Qt::LeftButton);
  QVERIFY(panel->isVisible());
  QCOMPARE(panel->title(), QString("CFI ( Common Flash memory Interface )"));
  auto* grid = win.find<QTableWidget>("sgCFI");
  QCOMPARE(grid->rowCount() + 1, 113);  // the header row and one row per address 0x10..0x7F
  QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString(" Adres"));
  // Every decoded row is in the grid, at its address.
  const CfiGrid want = DecodeCfi(CfiOf(win.w->session()).CfiData);
  int rows = 0;
  for (const auto& row : CfiRows(want)) {
    const int a = QString::fromStdString(row[1]).trimmed().toInt(nullptr, 16);
    for (int c = 0; c < 4; ++c) {
      const QTableWidgetItem* item = grid->item(a - 16, c);
      QVERIFY2(item && item->text() == QString::fromStdString(row[static_cast<size_t>(c)]),
               qPrintable(QString::number(a, 16)));
    }
    ++rows;
  }
  QVERIFY(rows > 30);
  QCOMPARE(grid->item(0, 0)->text(), QString("Query-unique ASCII string - QRY -"));
  QCOMPARE(grid->item(0, 3)->text(), QString(" Q"));
  // Every cell whole, and the panel grows with the window.
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < 4; ++c)
      if (const QTableWidgetItem* item = grid->item(r, c))
        EXPECT_ROW(grid->columnWidth(c) > grid->fontMetrics().horizontalAdvance(item->text()),
                   QString("row %1 column %2").arg(r).arg(c));
  const QSize small = panel->size();
  win.w->resize(1280, 800);
  QApplication::processEvents();
  QVERIFY(panel->width() > small.width() + 500 && panel->height() > small.height() + 200);
  QVERIFY(panel->geometry().bottom() < win.w->centralWidget()->height());
  // Another chip: the last one's answers go away.
  win.choose({"EPROM", "27Cxxx", "27C256"});
  QVERIFY(!panel->isVisible() && !button->isVisible());
  win.choose({"Flash 29/39/49Fxxx", "39/49Fxxx", "39SF/49F040"});
  QTest::mouseClick(win.find<QToolButton>("sbGetID"), Qt::LeftButton);
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(win.find<QPushButton>("btnCloseCFI"), Qt::LeftButton);
  QVERIFY(!panel->isVisible());
  QVERIFY(!win.find<QGroupBox>("pIDcode")->isVisible());
  QVERIFY(!button->isVisible());
}

void GuiTest::idPanelCaptionsAndLockRows() {
  Window win(data_.path());
  Session& s = win.w->session();
  auto* panel = win.find<QGroupBox>("pIDcode");
  auto shown = [&](const char* name) { return win.find<QWidget>(name)->isVisible(); };
  auto label = [&](const char* name) { return win.find<QLabel>(name)->text(); };

  // EON top boot block: only the second lock row, under its own label.
  s.profile.DeviceType = DeviceType::Jedec29F;
  IdValuesOf(s).BootLockBottom = 1;
  IdValuesOf(s).BootLockTop = 0;
  ShowChipId8(s, 0x1C, 0x89);
  QVERIFY(panel->isVisible());
  QCOMPARE(panel->title(), QString::fromUtf8("Elektroniczne ID"));
  QCOMPARE(label("lbManufacID"), QString("Producent"));
  QCOMPARE(label("lbDeviceID"), QString::fromUtf8("Kod układu"));
  QCOMPARE(win.find<QLineEdit>("edManufacName")->text(), QString(" EON"));
  QCOMPARE(win.find<QLineEdit>("edDeviceName")->text(), QString(" EN29F800T"));
  QVERIFY(!shown("edLockbit") && !shown("lbLockbit") && !shown("edLockMode"));
  QVERIFY(shown("edBootBlockID") && shown("lbBootBlock2") && shown("edBootBlockID2"));
  QCOMPARE(label("lbBootBlock2"), QString("Boot block Top"));
  QCOMPARE(win.find<QLineEdit>("edBootBlockID")->text(), QString(" 0x00"));
  QCOMPARE(win.find<QLineEdit>("edBootBlockID2")->text(), QString(" LockOut Disable"));

  // Word-wide codes: the first lock byte without its label, no second row.
  ShowChipId16(s, 0x0089, 0x88C1);
  QCOMPARE(win.find<QLineEdit>("edDeviceName")->text(), QString(" 28F800 C3B"));
  QVERIFY(shown("edLockbit") && !shown("lbLockbit"));
  QVERIFY(!shown("edBootBlockID") && !shown("lbBootBlock2"));
  QCOMPARE(win.find<QLineEdit>("edLockbit")->text(), QString(" 0x01"));

  QTest::mouseClick(win.find<QPushButton>("btnOK_ID"), Qt::LeftButton);
  QVERIFY(!panel->isVisible());
}

namespace {
// Presses a control once the running operation's gauge has passed a share
// of its maximum, from inside the operation's event pump.
void WhenGaugePasses(Gauge* gauge, double share, std::function<void()> act) {
  auto* timer = new QTimer(gauge);  // gone with the window if the test stops early
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    if (gauge->isVisible() && gauge->Maximum() > 0 && gauge->Progress() > gauge->Maximum() * share) {
      timer->stop();
      timer->deleteLater();
      act();
    }
  });
  timer->start();
}
}  // namespace

void GuiTest::cancelInTheMiddleOfARead() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"EPROM", "27Cxxx", "27C512"});
  auto* gauge = win.find<Gauge>("gProcess");
  int progressAtCancel = -1;
  bool busyDisabled = false;
  WhenGaugePasses(gauge, 0.2, [&] {
    progressAtCancel = gauge->Progress();
    // While the routine runs nothing may start another one or touch the
    // selection, the port or the buffer; Cancel stays live.
    busyDisabled = !win.find<QWidget>("pICON")->isEnabled() && !win.find<QLineEdit>("edDevice")->isEnabled() &&
                   !win.find<QComboBox>("cbPort")->isEnabled() &&
                   !win.find<QMenu>("mnuExecute")->menuAction()->isEnabled() &&
                   !win.w->findChild<QAction*>("mnuOpen")->isEnabled() && !win.w->findChild<QAction*>("mnuSave")->isEnabled() &&
                   !win.find<QWidget>("pTest")->isEnabled() && win.find<QPushButton>("btnCancel")->isEnabled();
    QTest::mouseClick(win.find<QPushButton>("btnCancel"), Qt::LeftButton);
  });
  win.w->RunCommand(Command::Read);
  QVERIFY(progressAtCancel > 0);
  QVERIFY(progressAtCancel < 0x10000 / 2);
  QVERIFY(busyDisabled);
  QCOMPARE(win.status(), QString("Anulowano odczyt!"));
  QCOMPARE(win.statusKind(), int(kError));
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
  QVERIFY(win.find<QWidget>("pICON")->isEnabled());
  QVERIFY(win.find<QLineEdit>("edDevice")->isEnabled());
}

void GuiTest::pacedBoardRunsAtThePortsSpeedAndCancels() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.find<QAction>("mnuSimPace")->trigger();
  QVERIFY(win.w->VirtualBoard()->Paced());
  // A new board (another port and back) keeps the pace.
  win.w->ChangePort(0);
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  QVERIFY(win.w->VirtualBoard()->Paced());
  win.choose({"EPROM", "27Cxxx", "27C64"});
  auto* gauge = win.find<Gauge>("gProcess");
  bool seen = false;
  WhenGaugePasses(gauge, 0.3, [&] {
    // Mid-run at the port's speed: the panel up, no box offered, Cancel live;
    // closing asks and is answered No.
    seen = win.find<QWidget>("pProcess")->isVisible() && !win.find<QAction>("About1")->isEnabled() &&
           win.find<QPushButton>("btnCancel")->isEnabled();
    win.dialogs.answers.push_back(false);
    win.w->close();
    seen = seen && win.w->isVisible();
    QTest::mouseClick(win.find<QPushButton>("btnCancel"), Qt::LeftButton);
  });
  win.w->RunCommand(Command::Read);
  QVERIFY(seen);
  QCOMPARE(win.status(), QString("Anulowano odczyt!"));
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
  QVERIFY(win.w->isVisible());
  win.find<QAction>("mnuSimPace")->trigger();
  QVERIFY(!win.w->VirtualBoard()->Paced());
}

void GuiTest::closingDuringAReadWaitsForTheRoutine() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"EPROM", "27Cxxx", "27C512"});
  bool stillOpen = false;
  WhenGaugePasses(win.find<Gauge>("gProcess"), 0.1, [&] {
    win.w->close();
    stillOpen = win.w->isVisible();
  });
  win.w->RunCommand(Command::Read);
  QVERIFY(stillOpen);  // the close waited for the routine
  QVERIFY(!win.w->isVisible());
  QCOMPARE(win.status(), QString("Anulowano odczyt!"));
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
  QSettings stored("Tilvar", "Eprom");
  QCOMPARE(stored.value("PORT").toInt(), TfrmEprom::kSimulatorPort);
  QCOMPARE(stored.value("Epr_DeviceID").toInt(), 205);
}

void GuiTest::closeSavesAndRestartRestoresTheChip() {
  {
    Window first(data_.path());
    first.w->ChangePort(TfrmEprom::kSimulatorPort);
    first.choose({"EPROM", "27Cxxx", "27C256"});
    auto chip = first.w->VirtualBoard()->Chip()->Contents();
    chip[0x1234] = 0x5A;
    QTest::mouseClick(first.find<QToolButton>("sbTilvar"), Qt::LeftButton);
    first.w->close();
  }
  QSettings stored("Tilvar", "Eprom");
  for (const char* name : {"PORT", "ERASE", "CHECKSUM", "DEVICE", "FILES", "Epr_eep", "Epr_DeviceID", "Epr_Skip0xFF",
                           "Epr_fastPro", "Epr_tilvar", "Epr_sequ", "mcs51_ModeLock", "frmEprom_width",
                           "frmEprom_Height"})
    QVERIFY2(stored.contains(name), name);
  Window second(data_.path());
  QCOMPARE(second.dialogs.boxes.size(), size_t(0));  // the virtual board needs no port
  QCOMPARE(second.find<QComboBox>("cbPort")->currentText(), QString("Symulator"));
  QCOMPARE(second.find<QLineEdit>("edDevice")->text(), QString("27C256"));
  QCOMPARE(second.w->session().profile.DeviceVariant, 204);
  QCOMPARE(second.find<QToolButton>("sbTilvar")->text(), QString("TRK9"));
  // The virtual chip kept its contents.
  QCOMPARE(second.w->VirtualBoard()->Chip()->Contents()[0x1234], uint8_t(0x5A));
  QTest::mouseClick(second.find<QToolButton>("sbRead"), Qt::LeftButton);
  QCOMPARE(second.cell(0x123, 5), QString("5a"));
}

void GuiTest::settingsNamesIgnoreCase() {
  {
    QSettings stored("Tilvar", "Eprom");
    stored.setValue("EPR_EEP", 0);
    stored.setValue("epr_deviceid", 204);
    stored.setValue("Epr_Tilvar", 1);
    stored.setValue("PORT", "LPT2");  // not a number: as if missing
    stored.setValue("frmEprom_height", 520);
  }
  {
    Window win(data_.path());
    QCOMPARE(win.find<QLineEdit>("edDevice")->text(), QString("27C256"));
    QCOMPARE(win.find<QToolButton>("sbTilvar")->text(), QString("TRK9"));
    QCOMPARE(win.find<QComboBox>("cbPort")->currentIndex(), 0);
    QCOMPARE(win.w->height(), 520);
    win.w->close();
  }
  // One value per name: the save's spelling replaces the old one.
  QSettings stored("Tilvar", "Eprom");
  QCOMPARE(stored.value("frmEprom_Height").toInt(), 520);
  QVERIFY(!stored.contains("frmEprom_height"));
  QVERIFY(!stored.contains("EPR_EEP"));
  QCOMPARE(stored.value("Epr_eep").toInt(), 0);
}

void GuiTest::messageKindsColourTheStatusLine() {
  Window win(data_.path());
  struct Case {
    int kind;
    QColor colour;
  } cases[] = {{kPlain, Qt::blue}, {kError, Qt::red}, {kSuccess, Qt::black}, {7, Qt::blue}};
  for (const Case& c : cases) {
    win.w->Message("Tekst", c.kind);
    QCOMPARE(win.status(), QString("Tekst"));
    QCOMPARE(win.find<QLabel>("StatusBar")->palette().color(QPalette::WindowText), c.colour);
  }
}

void GuiTest::progressPanelColoursAndCancel() {
  Window win(data_.path());
  Session& s = win.w->session();
  SetProcessGauge(s, "Test czy układ pusty    ", 100, GaugeColour::White);
  auto* panel = win.find<QWidget>("pProcess");
  auto* gauge = win.find<Gauge>("gProcess");
  QVERIFY(panel->isVisible());
  QCOMPARE(win.find<QLabel>("pProcessCap")->text(), QString::fromUtf8("Test czy układ pusty    "));
  QCOMPARE(win.status(), QString::fromUtf8("Test czy układ pusty    "));
  QCOMPARE(gauge->Foreground(), QColor(Qt::white));
  QCOMPARE(gauge->Background(), QColor(0, 0, 128));
  SetProcessGauge(s, "Programowanie...", 100, GaugeColour::Red);
  QCOMPARE(gauge->Foreground(), QColor(Qt::red));
  QCOMPARE(gauge->Background(), QColor(Qt::white));
  SetGauge(s, 50);
  QCOMPARE(gauge->Percent(), 50);
  NotePeak(s, Peak::Loop, 3);
  QCOMPARE(win.find<QLabel>("pLoopp")->text(), QString("3"));
  QCOMPARE(s.CancelRequested, 0);
  QTest::mouseClick(win.find<QPushButton>("btnCancel"), Qt::LeftButton);
  QCOMPARE(s.CancelRequested, 1);
  // A new operation starts without the old request.
  SetProcessGauge(s, "Odczyt...   ", 10, GaugeColour::Black);
  QCOMPARE(s.CancelRequested, 0);
  win.w->HideProcess();
  QVERIFY(!panel->isVisible());
}

void GuiTest::escapeOnCancelCancels() {
  Window win(data_.path());
  Session& s = win.w->session();
  SetProcessGauge(s, "Odczyt...   ", 10, GaugeColour::Black);
  auto* cancel = win.find<QPushButton>("btnCancel");
  cancel->setFocus();
  QTest::keyClick(cancel, Qt::Key_Escape);
  QCOMPARE(s.CancelRequested, 1);
  QVERIFY(win.w->isVisible());
}

void GuiTest::gridShowsBufferCellsOnDemand() {
  ChipBuffer buf;
  buf.Fill(0xFF);
  buf.Set(0, 0x41);
  buf.Set(1, 0x20);
  buf.Set(2, 0x80);
  buf.Set(0x7F0, 0x5A);
  HexGridModel m(buf);
  ByteArea a;
  a.limit = 2048;
  a.rows = 2048 / 16 + 1;
  m.SetArea(a);
  QCOMPARE(m.rowCount(), 128);
  QCOMPARE(m.CellText(0, 0), QString("$000000"));
  QCOMPARE(m.CellText(0, 1), QString("41"));
  QCOMPARE(m.CellText(0, 2), QString("20"));
  QCOMPARE(m.CellText(0, 17), QString("A..............."));
  QCOMPARE(m.CellText(127, 0), QString("$0007f0"));
  QCOMPARE(m.CellText(127, 1), QString("5a"));
  QCOMPARE(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Ofset "));
  QCOMPARE(m.headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(), QString("A"));
  QCOMPARE(m.headerData(17, Qt::Horizontal, Qt::DisplayRole).toString(), QString("    Ascii"));
  // Past the limit nothing is drawn; a short last row stops at the limit.
  a.limit = 20;
  a.rows = 29;
  m.SetArea(a);
  QCOMPARE(m.CellText(1, 4), QString("ff"));
  QCOMPARE(m.CellText(1, 5), QString());
  QCOMPARE(m.CellText(2, 0), QString());
  // The word grid: PIC shows low bytes after a blank, AVR every byte.
  buf.SetWord(0, 0x3FFF);
  buf.SetWord(1, 0x0041);
  ProgGridModel p(buf);
  p.SetArea({16, false, 3});
  QCOMPARE(p.CellText(0, 1), QString("3fff"));
  QCOMPARE(p.CellText(0, 9).left(3), QString(" .A"));
  p.SetArea({16, true, 3});
  QCOMPARE(p.CellText(0, 9).left(4), QString(".?A."));  // 0xFF, 0x3F, 0x41, 0x00
  QCOMPARE(p.CellText(2, 0), QString());
}

void GuiTest::redrawsKeepWhatTheUserSet() {
  Window win(data_.path());
  win.choose({"EPROM", "27Cxxx", "27C256"});
  auto* twp = win.find<QSlider>("tbTWP");
  QCOMPARE(twp->maximum(), 1190);  // ten times the selection's tWP of 119
  twp->setValue(1100);
  QCOMPARE(win.w->session().profile.ProgramPulseTicks, 1100);
  QCOMPARE(win.find<QLineEdit>("edTWP")->text(), QString(" 1.1 mS"));
  // A redraw that is no refresh (the move panel opening) keeps what the bar says.
  QTest::mouseClick(win.find<QToolButton>("sbMove"), Qt::LeftButton);
  QCOMPARE(twp->value(), 1100);
  QCOMPARE(win.find<QLineEdit>("edTWP")->text(), QString(" 1.1 mS"));
  // So does the MCS-51 lock mode the user picked.
  Session& s = win.w->session();
  s.profile.DeviceType = DeviceType::Mcs51;
  winstat(s);
  win.find<QRadioButton>("rbLock12")->click();
  QTest::mouseClick(win.find<QPushButton>("btnMoveCancel"), Qt::LeftButton);
  QVERIFY(win.find<QRadioButton>("rbLock12")->isChecked());
  QCOMPARE(s.controls.mcs51_ModeLock, 2);
}

void GuiTest::powerOnDelayTrackBar() {
  Window win(data_.path());
  auto* bar = win.find<QSlider>("tbRCtime");
  auto* shown = win.find<QLineEdit>("edRCtime");
  QCOMPARE(bar->minimum(), 10);
  QCOMPARE(bar->maximum(), 500);
  QCOMPARE(bar->value(), 100);
  QCOMPARE(shown->text(), QString(" 100 uS"));
  bar->setValue(250);
  QCOMPARE(win.w->session().PowerOnDelayTicks, 250);
  QCOMPARE(shown->text(), QString(" 250.0 uS"));
}

void GuiTest::gridRowsFollowTheChipSize() {
  Window win(data_.path());
  Session& s = win.w->session();
  auto* grid = win.find<QTableView>("HexGrid");
  QCOMPARE(grid->model()->rowCount(), 28);  // nothing selected: 29 grid rows, the header one of them
  // Column widths: address, 16 bytes (8 words), characters.
  auto* words = win.find<QTableView>("ProgGrid");
  for (int c = 0; c < 18; ++c) QCOMPARE(grid->columnWidth(c), c == 0 ? 69 : c == 17 ? 140 : 16);
  for (int c = 0; c < 10; ++c) QCOMPARE(words->columnWidth(c), c == 0 ? 69 : c == 9 ? 140 : 33);
  for (QTableView* t : {grid, words}) QCOMPARE(t->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  SetBufferSize(s, 0x400000);
  winstat(s);
  QCOMPARE(grid->model()->rowCount(), 262144);
  SetBufferSize(s, 2048);
  winstat(s);
  QCOMPARE(grid->model()->rowCount(), 128);
}

void GuiTest::picAndAvrShowTheWordGridAndTheirEeprom() {
  Window win(data_.path());
  Session& s = win.w->session();
  auto* hex = win.find<QTableView>("HexGrid");
  auto* prog = win.find<QTableView>("ProgGrid");
  QVERIFY(prog->isHidden());
  // A 14-bit PIC with 64 bytes of data EEPROM, one byte per word from 0x4200.
  s.profile.PicMode = true;
  PicOf(s).PicDataEepromSize = 64;
  SetBufferSize(s, 1024);
  s.buf.SetWord(0, 0x3FFF);
  s.buf.SetWord(0x2100, 0x0041);
  winstat(s);
  QVERIFY(!prog->isHidden() && !hex->isHidden());
  QCOMPARE(hex->model()->rowCount(), 5);
  QCOMPARE(hex->model()->headerData(0, Qt::Horizontal).toString(), QString(" Dane"));
  QCOMPARE(win.cell(0, 1), QString("41"));
  QCOMPARE(prog->model()->rowCount(), 1024 / 8);
  QCOMPARE(prog->model()->index(0, 1).data().toString(), QString("3fff"));
  // A 12-bit PIC: the word grid alone.
  PicOf(s).Pic12BitCore = true;
  winstat(s);
  QVERIFY(!prog->isHidden() && hex->isHidden());
  // An AVR: its EEPROM area from EepromAreaOffset under the program words.
  s.profile.PicMode = false;
  PicOf(s).Pic12BitCore = false;
  s.profile.DeviceType = DeviceType::Avr;
  s.buf.EepromAreaOffset = 0x40000;
  s.buf.EepromAreaSize = 512;
  s.buf.Set(0x40000, 0x5A);
  winstat(s);
  QVERIFY(!prog->isHidden() && !hex->isHidden());
  QCOMPARE(hex->model()->rowCount(), 32);
  QCOMPARE(win.cell(0, 1), QString("5a"));
}

void GuiTest::microcontrollerGroupsFollowTheChip() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"MCS-51", "AT89C5x", "AT89S53       (12KB)"});
  auto* group = win.find<QGroupBox>("pMCS51Setting");
  QVERIFY(group->isVisible());
  QCOMPARE(group->title(), QString(" MCS-51 Bit blokady "));
  QCOMPARE(win.find<QRadioButton>("rbLock1")->text(), QString("Bit blokady 1          (MOVC)"));
  QVERIFY(win.find<QRadioButton>("rbLock0")->isChecked());
  QVERIFY(win.find<QGroupBox>("cbMCS51spi")->isVisible());
  QVERIFY(group->findChild<QToolButton*>("sbLockBit"));
  // The SPI option and the lock-bit read-out run on the virtual chip.
  win.find<QRadioButton>("rbMCS51SPIoff")->click();
  win.find<QToolButton>("sbMCS51_wrSPI")->click();
  QCOMPARE(win.status(), QString("Funkcja SPI nieaktywna    "));
  QVERIFY(win.w->VirtualBoard()->ChipAs<sim::Mcs51Model>()->SpiDisabled());
  QTest::mouseClick(win.find<QToolButton>("sbRdLB"), Qt::LeftButton);
  QCOMPARE(win.find<QLineEdit>("edRdLB")->text(), QString("  Bit 1,2,3 (D2,1,0) = 000"));
  QCOMPARE(win.find<QLineEdit>("ed51tWP")->text(), QString(" 30"));

  win.choose({"MCS-51", "AT80Cx051", "AT89C2051"});
  QVERIFY(!win.find<QRadioButton>("rbLock123")->isEnabled());
  QVERIFY(!win.find<QGroupBox>("cbMCS51spi")->isVisible());

  win.choose({"AVR", "AT90S4433   DIP28"});
  QVERIFY(win.find<QGroupBox>("pAVRsetting")->isVisible());
  QCOMPARE(win.find<QCheckBox>("cbFbit0")->text(), QString("CKSEL0"));
  QVERIFY(win.find<QCheckBox>("cbFbit1")->isEnabled());
  QVERIFY(win.find<QRadioButton>("rbAVRm1")->isChecked());
  win.find<QCheckBox>("cbFbit5")->click();
  QCOMPARE(win.find<QLineEdit>("edEPRFuse")->text(), QString(" 0xDF"));
  win.choose({"AVR", "AT90S8515   DIP40"});
  QVERIFY(!win.find<QCheckBox>("cbFbit1")->isEnabled());
  QCOMPARE(win.find<QLineEdit>("edEPRFuse")->text(), QString(" 0xFF"));
}

void GuiTest::spiGroupKeepsTheStatusRegister() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"SPI", "25Cxxx", "25x640  (32)"});
  QVERIFY(win.find<QGroupBox>("p25CxxxSetting")->isVisible());
  QCOMPARE(win.find<QLabel>("lb25CxxxBP")->text(), QString("Zabezpiecz blok zapisu"));
  auto* list = win.find<QComboBox>("cb25CxxxBP");
  auto* wpen = win.find<QCheckBox>("cbWPEN25C");
  QCOMPARE(list->count(), 4);
  QCOMPARE(list->itemText(1), QString(" 1800h - 1FFFh"));
  QCOMPARE(list->itemText(3), QString(" 0000h - 1FFFh"));
  QVERIFY(wpen->isVisible());
  QVERIFY(!win.find<QLineEdit>("edOffset")->isEnabled());
  Session& s = win.w->session();
  list->setCurrentIndex(2);
  wpen->setChecked(true);
  QCOMPARE(SpiOf(s).SpiStatusValue, 0x88u);

  // A read loads the chip's status into the controls, and rendering them
  // does not write a value of its own back.
  win.w->VirtualBoard()->ChipAs<sim::SpiEepromModel>()->SetStatus(0x8C);
  win.w->RunCommand(Command::Read);
  QCOMPARE(list->currentIndex(), 3);
  QVERIFY(wpen->isChecked());
  QCOMPARE(SpiOf(s).SpiStatusValue & 0x8Cu, 0x8Cu);

  // The small parts have no WPEN.
  win.choose({"SPI", "M950xxx", "M95010"});
  QVERIFY(!wpen->isVisible());
  QCOMPARE(list->itemText(1), QString(" 60h - 7Fh"));
  QCOMPARE(SpiOf(s).SpiStatusValue, 0u);
}

void GuiTest::picSettingsEditTheConfigurationWord() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  Session& s = win.w->session();
  win.choose({"Mikroprocesor PIC", "PIC 16x84", "PIC 16F84"});
  QVERIFY(win.find<QGroupBox>("pPICSettings")->isVisible());
  auto* pwrte = win.find<QCheckBox>("cbPWRTE");
  QVERIFY(pwrte->isVisible());
  QVERIFY(!win.find<QCheckBox>("cbLVP")->isVisible());
  QCOMPARE(win.find<QComboBox>("cbOSC")->count(), 4);
  s.buf.SetWord(0x2007, 0x3FFF);
  winstat(s);
  QVERIFY(!pwrte->isChecked());
  QTest::mouseClick(pwrte, Qt::LeftButton);
  QCOMPARE(s.buf.Word(0x2007) & 0x8, 0);
  QVERIFY(pwrte->isChecked());
  // The ID run fills its panel.
  QTest::mouseClick(win.find<QToolButton>("sbGetID"), Qt::LeftButton);
  QVERIFY(win.find<QGroupBox>("pPICdeviceID")->isVisible());
  QCOMPARE(win.find<QLineEdit>("edPICname")->text(), QString(" [ ???? ]"));
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
  // The PIC18F tab: named bits enabled, the others disabled.
  QVERIFY(win.find<QCheckBox>("cbPIC18_0013")->isEnabled());
  QVERIFY(!win.find<QCheckBox>("cbPIC18_0015")->isEnabled());
  QCOMPARE(win.find<QCheckBox>("cbPIC18_0A15")->text(), QString("WRTD"));
}

// A PIC18F's tab shows the buffer's configuration bytes: a click changes
// the bit the box names, a read from the virtual chip shows the chip's.
void GuiTest::pic18TabIsTheConfigurationARunWritesAndReads() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  Session& s = win.w->session();
  win.choose({"Mikroprocesor PIC", "PIC 18Fxxx   ( ICSP )", "PIC18F452"});
  auto* tabs = win.find<QTabWidget>("PageControl1");
  // The tab is the scroll area around the page of boxes.
  tabs->setCurrentWidget(win.find<QWidget>("pagePIC18FScroll"));
  auto* cp3 = win.find<QCheckBox>("cbPIC18_0811");
  QCOMPARE(cp3->text(), QString("CP3"));
  QVERIFY(cp3->isChecked());
  QTest::mouseClick(cp3, Qt::LeftButton);
  QCOMPARE(s.buf.Get(0x300008), 0x07);
  QVERIFY(!cp3->isChecked());
  QTest::mouseClick(win.find<QToolButton>("sbRead"), Qt::LeftButton);
  QCOMPARE(s.buf.Get(0x300008), 0x0F);
  QVERIFY(cp3->isChecked());
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
  QTest::mouseClick(win.find<QToolButton>("sbGetID"), Qt::LeftButton);
  QVERIFY(win.find<QGroupBox>("pPIC18deviceID")->isVisible());
  QCOMPARE(win.find<QLineEdit>("edPIC18name")->text(), QString(" PIC18F452"));
}

void GuiTest::testPageButtonsDriveTheLines() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  auto* page = win.find<TestPageWidget>("pTest");
  QTest::mouseClick(win.find<QPushButton>("btnA0A18_2"), Qt::LeftButton);
  for (int k = 0; k < 19; ++k) QCOMPARE(page->AddressBox(k)->isChecked(), k % 2 == 1);
  QCOMPARE(win.find<QLineEdit>("edAdresOut")->text(), QString(" 0x2AAAA"));
  QCOMPARE(win.w->VirtualBoard()->AddressRegister() & 0x7FFFF, 0x2AAAAu);
  QTest::mouseClick(win.find<QPushButton>("btnA0A18_6"), Qt::LeftButton);
  QVERIFY(win.find<QCheckBox>("cbPin24")->isChecked());
  QCOMPARE(win.find<QLabel>("lbData")->text(), QString("Dane wy "));
  QCOMPARE(win.find<QLineEdit>("edDataOut")->text(), QString(" 0xAA"));
  QTest::mouseClick(win.find<QPushButton>("btnA0A18_10"), Qt::LeftButton);
  QCOMPARE(win.find<QLabel>("lbData")->text(), QString("Dane we"));
  for (int k = 0; k < 8; ++k) QVERIFY(!page->DataBox(k)->isEnabled());
  QVERIFY(!win.find<QCheckBox>("cbPin16")->isEnabled());
  QTest::mouseClick(win.find<QCheckBox>("cbPin32"), Qt::LeftButton);
  QVERIFY(win.w->VirtualBoard()->SupplyOn());
  QTest::mouseClick(win.find<QPushButton>("btnA0A18_9"), Qt::LeftButton);
  QVERIFY(!win.w->VirtualBoard()->SupplyOn());
}

void GuiTest::socketPlacesPinOne() {
  struct Case {
    const char* picture;
    int top;
    int pins, first;
  } cases[] = {{"imgDIP32", 16, 32, 1}, {"imgDIP28", 16, 28, 3}, {"imgDIP24", 16, 24, 5},
               {"imgDIP8", 54, 8, 3},   {"imgDIP8", 29, 8, 1},   {"imgDIP8", 119, 8, 8},
               {"imgDIP18", 119, 18, 8}, {"imgDIP18", 400, 18, 8}};
  for (const Case& c : cases) {
    const SocketPlacement p = PlacementFromPictures({{"imgTilvar", false, 0}, {c.picture, true, c.top}}, false, {});
    QCOMPARE(p.pins, c.pins);
    QCOMPARE(p.firstZifPin, c.first);
  }
  QCOMPARE(PlacementFromPictures({}, true, " EPROM 16bit (DIP40)").adapter, QString("EPROM 16bit (DIP40)"));
  QCOMPARE(PlacementFromPictures({{"imgTSOP48", false, 0}}, false, {}).pins, 0);
}

void GuiTest::aboutBoxShowsTheVersion() {
  Window win(data_.path());
  QAction* about = win.w->findChild<QAction*>("About1");
  QVERIFY(about);
  about->trigger();
  QCOMPARE(win.dialogs.abouts, 1);
  TMenuAbout box;
  QCOMPARE(box.windowTitle(), QString("Informacje..."));
  QCOMPARE(box.findChild<QLineEdit*>("edVersion")->text(), QString("0.97h"));
}

void GuiTest::fileFiltersMatchBothCases() {
  QCOMPARE(QtFilter("Intel Hex  (*.HEX)|*.HEX"), QString("Intel Hex  (*.HEX) (*.HEX *.hex)"));
  QCOMPARE(QtFilter("Wszystkie (*.*)|*.*"), QString("Wszystkie (*.*) (*)"));
  // The dialog lists the labels alone, in order, and starts on the one asked for.
  QStringList entries;
  for (const FileFilter& f : kOpenFilters) entries << QString::fromUtf8(f.label) + "|" + QString::fromUtf8(f.patterns);
  QFileDialog d;
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  SetUpFileDialog(d, entries, kOpenFilterInitial);
  auto* types = d.findChild<QComboBox*>("fileTypeCombo");
  QVERIFY(types);
  QCOMPARE(types->count(), 10);
  // (Qt folds the double blanks of two labels.)
  for (int i = 0; i < 10; ++i) QCOMPARE(types->itemText(i), QString::fromUtf8(kOpenFilters[i].label).simplified());
  QCOMPARE(types->currentIndex(), 3);
  QCOMPARE(ChosenFilter(d, entries), 4);
  d.selectNameFilter(QtFilter(entries[0]));
  QCOMPARE(ChosenFilter(d, entries), 1);
  types->setCurrentIndex(9);
  QCOMPARE(ChosenFilter(d, entries), 10);
}

namespace {
// Every action the menu bar offers now: enabled, under enabled menus.
void Offered(QMenu* menu, QList<QAction*>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
    if (a->menu()) {
      if (a->menu()->isEnabled()) Offered(a->menu(), out);
    } else {
      out << a;
    }
  }
}
QList<QAction*> OfferedActions(QMainWindow* w) {
  QList<QAction*> out;
  for (QAction* top : w->menuBar()->actions()) {
    if (!top->isEnabled() || !top->isVisible()) continue;
    if (top->menu()) Offered(top->menu(), out);
    else out << top;
  }
  return out;
}
}  // namespace

void GuiTest::nothingThatOpensABoxStaysOfferedDuringARun() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"EPROM", "27Cxxx", "27C512"});
  auto* gauge = win.find<Gauge>("gProcess");
  // Offered before the run: the About box and the file dialogs.
  QStringList before;
  for (QAction* a : OfferedActions(win.w.get())) before << a->objectName();
  QVERIFY(before.contains("About1") && before.contains("mnuOpen") && before.contains("mnuGoto"));
  win.dialogs.answers.push_back(false);  // "Zamknij" during the run: No
  QStringList triggered;
  int progressBefore = -1;
  size_t boxesBefore = 0;
  std::vector<test::ScriptedDialogs::Box> opened;
  bool movedOn = false;
  WhenGaugePasses(gauge, 0.2, [&] {
    progressBefore = gauge->Progress();
    boxesBefore = win.dialogs.boxes.size();
    for (QAction* a : OfferedActions(win.w.get())) {
      triggered << a->objectName();
      a->trigger();
    }
    // The keys of every action, offered or not.
    for (QAction* a : win.w->findChildren<QAction*>())
      if (!a->shortcut().isEmpty() && a->objectName() != "mnuExit") QTest::keySequence(win.w.get(), a->shortcut());
    opened.assign(win.dialogs.boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), win.dialogs.boxes.end());
    WhenGaugePasses(gauge, 0.6, [&] { movedOn = true; });
  });
  win.w->RunCommand(Command::Read);
  // The close question was the only box, and it held nothing: the run went
  // on to its end.
  QVERIFY(triggered.contains("mnuExit"));
  QVERIFY2(!triggered.contains("About1") && !triggered.contains("mnuOpen") && !triggered.contains("mnuTest"),
           qPrintable(triggered.join(' ')));
  QCOMPARE(opened.size(), size_t(1));
  QCOMPARE(opened[0].kind, QString("later"));
  QCOMPARE(win.dialogs.abouts, 0);
  QVERIFY(progressBefore > 0);
  QVERIFY(movedOn);
  QCOMPARE(win.status(), QString("Odczytano OK"));
  QVERIFY(win.w->isVisible());
  QVERIFY(win.w->VirtualBoard()->PoweredDown());
  // Offered again afterwards.
  QStringList after;
  for (QAction* a : OfferedActions(win.w.get())) after << a->objectName();
  QVERIFY(after.contains("About1") && after.contains("mnuOpen") && after.contains("mnuTest"));
}

void GuiTest::closingDuringARunAsksFirst() {
  struct Case {
    bool yes;
    const char* status;
  } cases[] = {{true, "Anulowano odczyt!"}, {false, "Odczytano OK"}};
  for (const Case& c : cases) {
    const QString row = c.yes ? "Yes" : "No";
    Window win(data_.path());
    win.w->ChangePort(TfrmEprom::kSimulatorPort);
    win.choose({"EPROM", "27Cxxx", "27C512"});
    win.dialogs.answers.push_back(c.yes);
    bool openWhileAsked = false;
    WhenGaugePasses(win.find<Gauge>("gProcess"), 0.1, [&] {
      win.w->close();
      openWhileAsked = win.w->isVisible();
    });
    win.w->RunCommand(Command::Read);
    EXPECT_ROW(openWhileAsked, row);
    EXPECT_ROW(!win.dialogs.boxes.empty() && win.dialogs.boxes.back().kind == "later", row);
    EXPECT_ROW(!win.dialogs.boxes.empty() &&
                   win.dialogs.boxes.back().text == QString::fromUtf8("Przerwać operację i zamknąć?"),
               row);
    EXPECT_ROW(win.status() == c.status, row + ": " + win.status());
    EXPECT_ROW(win.w->isVisible() == !c.yes, row);
    EXPECT_ROW(win.w->VirtualBoard()->PoweredDown(), row);
  }
  // Idle, the window closes without a question.
  Window idle(data_.path());
  idle.w->close();
  QVERIFY(!idle.w->isVisible());
  for (const auto& box : idle.dialogs.boxes) QVERIFY(box.kind != "later");
}

void GuiTest::saveAsksAboutTheFileItReallyWrites() {
  Window win(data_.path());
  win.choose({"EPROM", "27Cxxx", "27C64"});
  QTemporaryDir files;
  const QString typed = files.filePath("saved_hex");
  const QString written = typed + ".HEX";  // the Intel HEX filter adds its extension
  auto existing = [&] {
    QFile f(written);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write");
    f.write("old");
  };
  auto content = [&] {
    QFile f(written);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  struct Case {
    bool exists, answer;
    bool asked, replaced;
  } cases[] = {{true, false, true, false}, {true, true, true, true}, {false, true, false, true}};
  for (const Case& c : cases) {
    const QString row = QString("exists %1, answer %2").arg(c.exists).arg(c.answer);
    QFile::remove(written);
    if (c.exists) existing();
    const size_t boxes = win.dialogs.boxes.size();
    win.dialogs.answers.clear();
    win.dialogs.answers.push_back(c.answer);
    win.dialogs.files.push_back({typed, 2});
    win.w->findChild<QAction*>("mnuSave")->trigger();
    bool asked = false;
    for (size_t i = boxes; i < win.dialogs.boxes.size(); ++i)
      if (win.dialogs.boxes[i].kind == "yesno") {
        asked = true;
        EXPECT_ROW(win.dialogs.boxes[i].text.contains("saved_hex.HEX"), row);
      }
    EXPECT_ROW(asked == c.asked, row);
    EXPECT_ROW(content().startsWith(":") == c.replaced, row);
    EXPECT_ROW((content() == "old") == !c.replaced, row);
  }
  QVERIFY(!QFile::exists(typed));
}
namespace {
// The byte grid on its tab, with the keyboard on the cell of this index.
QTableView* GridAt(Window& win, int row, int column) {
  win.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
  auto* grid = win.find<QTableView>("HexGrid");
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(row, column));
  return grid;
}
// A click on character k of the character column of a row.
void ClickCharacter(QTableView* grid, int row, int k) {
  const QRect cell = grid->visualRect(grid->model()->index(row, 17));
  const int w = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 1 + k * w + w / 2, cell.center().y()));
}
}  // namespace

void GuiTest::typedEditsUndoAndRedo() {
  Window win(data_.path());
  win.choose({"EPROM", "27Cxxx", "27C64"});
  Session& s = win.w->session();
  QCOMPARE(s.buf.DataLength, 0u);
  const QString emptySum = win.find<QLineEdit>("edChecksum")->text();
  QTableView* grid = GridAt(win, 1, 3);  // byte 0x12
  QTest::keyClicks(grid, "5");
  QCOMPARE(s.buf[0x12], uint8_t(0x5F));  // the first digit is the high one
  QTest::keyClicks(grid, "a");
  QCOMPARE(s.buf[0x12], uint8_t(0x5A));
  QCOMPARE(grid->currentIndex(), grid->model()->index(1, 4));  // on to the next byte
  QCOMPARE(s.buf.DataLength, 0x13u);                          // it landed past the data
  QCOMPARE(win.cell(1, 3), QString("5a"));
  QVERIFY(win.find<QLineEdit>("edChecksum")->text() != emptySum);
  QTest::keyClicks(grid, "g");  // no hex digit: nothing
  QCOMPARE(s.buf[0x13], uint8_t(0xFF));
  // The last byte of a row goes on to the next row.
  grid->setCurrentIndex(grid->model()->index(1, 16));
  QTest::keyClicks(grid, "00");
  QCOMPARE(s.buf[0x1F], uint8_t(0x00));
  QCOMPARE(grid->currentIndex(), grid->model()->index(2, 1));
  // Characters where the click put the caret.
  ClickCharacter(grid, 2, 3);
  QTest::keyClicks(grid, "Hi");
  QCOMPARE(s.buf[0x23], uint8_t('H'));
  QCOMPARE(s.buf[0x24], uint8_t('i'));
  QCOMPARE(win.cell(2, 17), QString("...Hi..........."));
  QCOMPARE(s.buf.DataLength, 0x25u);
  // DEL and the upper half show as dots.
  s.buf.Set(0x30, 0x7F);
  s.buf.Set(0x31, 0x7E);
  s.buf.Set(0x32, 0xA0);
  QCOMPARE(win.cell(3, 17).left(3), QString(".~."));

  // Undo goes back one byte at a time, DataLength and checksum with it.
  auto keys = [&](QKeySequence k) { QTest::keySequence(win.w.get(), k); };
  keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QCOMPARE(s.buf[0x24], uint8_t(0xFF));
  QCOMPARE(s.buf.DataLength, 0x24u);
  for (int i = 0; i < 3; ++i) keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QCOMPARE(s.buf[0x12], uint8_t(0xFF));
  QCOMPARE(s.buf.DataLength, 0u);
  s.buf.Set(0x30, 0xFF);
  s.buf.Set(0x31, 0xFF);
  s.buf.Set(0x32, 0xFF);
  winstat(s);
  QCOMPARE(win.find<QLineEdit>("edChecksum")->text(), emptySum);
  QVERIFY(!win.w->findChild<QAction*>("mnuUndo")->isEnabled());
  keys(QKeySequence(Qt::CTRL | Qt::Key_Y));
  QCOMPARE(s.buf[0x12], uint8_t(0x5A));
  QCOMPARE(s.buf.DataLength, 0x13u);
  // A fill of the whole buffer leaves nothing to undo.
  win.find<QMenu>("mnuFill")->actions()[1]->trigger();
  QVERIFY(!win.w->findChild<QAction*>("mnuUndo")->isEnabled());
  QVERIFY(!win.w->findChild<QAction*>("mnuRedo")->isEnabled());

  // The word grid takes four digits per word, undone as one.
  win.choose({"AVR", "AT90S4433   DIP28"});
  auto* words = win.find<QTableView>("ProgGrid");
  words->setFocus();
  words->setCurrentIndex(words->model()->index(0, 2));
  const uint16_t was = s.buf.Word(1);
  QTest::keyClicks(words, "12aB");
  QCOMPARE(s.buf.Word(1), uint16_t(0x12AB));
  QCOMPARE(words->currentIndex(), words->model()->index(0, 3));
  keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QCOMPARE(s.buf.Word(1), was);
}

void GuiTest::gotoFindAndFill() {
  Window win(data_.path());
  win.choose({"EPROM", "27Cxxx", "27C64"});
  Session& s = win.w->session();
  const uint8_t dead[] = {0xDE, 0xAD, 0xBE, 0xEF};
  for (int i = 0; i < 4; ++i) s.buf.Set(0x1234 + i, dead[i]);
  for (int i = 0; i < 6; ++i) s.buf.Set(0x1800 + i, static_cast<uint8_t>("Tilvar"[i]));
  winstat(s);
  auto* grid = win.find<QTableView>("HexGrid");
  auto* tabs = win.find<QTabWidget>("PageControl1");
  auto at = [&](uint32_t a) { return grid->model()->index(int(a / 16), int(a % 16) + 1); };
  auto keys = [&](QKeySequence k) { QTest::keySequence(win.w.get(), k); };

  struct Go {
    const char* typed;
    int kind;           // the status line's kind after it, -1: no message
    uint32_t address;   // where the cursor is after it
  } goes[] = {{"1234", -1, 0x1234}, {"0x1FFF", -1, 0x1FFF}, {"2000", kError, 0x1FFF}, {"zz", kError, 0x1FFF}};
  tabs->setCurrentIndex(0);
  for (const Go& g : goes) {
    win.w->Message("", kPlain);
    win.dialogs.texts.push_back(g.typed);
    keys(QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_ROW(grid->currentIndex() == at(g.address), QString(g.typed));
    EXPECT_ROW(tabs->currentIndex() == 1, QString(g.typed));
    EXPECT_ROW(g.kind < 0 ? win.status().isEmpty() : win.statusKind() == g.kind, QString(g.typed) + ": " + win.status());
  }

  struct Find {
    const char* typed;  // nullptr: F3, the same again
    bool found;
    uint32_t address;
  } finds[] = {{"de ad be ef", true, 0x1234}, {"\"Tilvar\"", true, 0x1800}, {"var", true, 0x1803},
               {"0xBEEF", true, 0x1236},      {nullptr, true, 0x1236},          {"CAFE", false, 0x1236}};
  grid->setCurrentIndex(at(0));
  for (const Find& f : finds) {
    const QString row = f.typed ? f.typed : "F3";
    if (f.typed) {
      win.dialogs.texts.push_back(f.typed);
      keys(QKeySequence(Qt::CTRL | Qt::Key_F));
    } else {
      keys(QKeySequence(Qt::Key_F3));
    }
    EXPECT_ROW(grid->currentIndex() == at(f.address), row);
    EXPECT_ROW((win.statusKind() != kError) == f.found, row + ": " + win.status());
  }

  // Fill: the range and value typed; a bad one changes nothing.
  const uint32_t length = s.buf.DataLength;
  struct Fill {
    const char* typed;
    bool done;
  } fills[] = {{"10 5 00", false}, {"0 2000 00", false}, {"0 10 100", false}, {"10 1f 00", true}};
  for (const Fill& f : fills) {
    win.w->Message("", kPlain);
    win.dialogs.texts.push_back(f.typed);
    win.w->findChild<QAction*>("mnuFillRange")->trigger();
    EXPECT_ROW((s.buf[0x10] == 0) == f.done, QString(f.typed));
    EXPECT_ROW((win.statusKind() == kError) == !f.done, QString(f.typed));
  }
  QCOMPARE(s.buf[0x1F], uint8_t(0));
  QCOMPARE(s.buf[0x20], uint8_t(0xFF));
  QCOMPARE(s.buf[0x0F], uint8_t(0xFF));
  QCOMPARE(s.buf.DataLength, std::max(length, 0x20u));
  QCOMPARE(grid->currentIndex(), at(0x10));
  // The selection proposes its range.
  grid->selectionModel()->select(QItemSelection(at(0x40), at(0x43)), QItemSelectionModel::ClearAndSelect);
  win.w->findChild<QAction*>("mnuFillRange")->trigger();  // no answer: cancelled
  QVERIFY(win.dialogs.boxes.back().text.endsWith("|40 43 ff"));
  keys(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QCOMPARE(s.buf[0x10], uint8_t(0xFF));
  QCOMPARE(s.buf[0x1F], uint8_t(0xFF));
  QCOMPARE(s.buf.DataLength, length);
}

void GuiTest::editsAreRefusedDuringARun() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"EPROM", "27Cxxx", "27C512"});
  Session& s = win.w->session();
  QTableView* grid = GridAt(win, 0, 1);
  QString statusAfterKey;
  size_t boxes = win.dialogs.boxes.size();
  size_t boxesDuring = 0;
  uint8_t before = 0, after = 0;
  WhenGaugePasses(win.find<Gauge>("gProcess"), 0.2, [&] {
    grid->setCurrentIndex(grid->model()->index(0, 1));
    before = s.buf[0];
    QTest::keyClicks(grid, "1");
    after = s.buf[0];
    statusAfterKey = win.status();
    win.w->UndoEdit();
    win.w->GoToAddress();
    win.w->FindInBuffer(false);
    win.w->FillRangeCommand();
    boxesDuring = win.dialogs.boxes.size() - boxes;
  });
  win.w->RunCommand(Command::Read);
  QCOMPARE(statusAfterKey, QString::fromStdString(EditRefusedText()));
  QCOMPARE(after, before);
  QCOMPARE(boxesDuring, size_t(0));
  QVERIFY(!win.w->findChild<QAction*>("mnuUndo")->isEnabled());
  QCOMPARE(win.status(), QString("Odczytano OK"));
  // Afterwards the same key edits.
  QTest::keyClicks(grid, "1");
  QCOMPARE(s.buf[0] >> 4, 1);
}

void GuiTest::keysDropAndRecentFiles() {
  Window win(data_.path());
  win.choose({"EPROM", "27Cxxx", "27C64"});
  // Keys in the menus and in the tool tips.
  struct Key {
    const char* action;
    const char* button;
    QKeySequence keys;
  } table[] = {{"mnuRead", "sbRead", QKeySequence(Qt::CTRL | Qt::Key_R)},
               {"mnuProgram", "sbProg", QKeySequence(Qt::CTRL | Qt::Key_P)},
               {"mnuVerify", "sbVerify", QKeySequence(Qt::CTRL | Qt::Key_W)},
               {"mnuBlank", "sbBlank", QKeySequence(Qt::CTRL | Qt::Key_B)},
               {"mnuErase", "sbErase", QKeySequence(Qt::CTRL | Qt::Key_K)},
               {"mnuGetID", "sbGetID", QKeySequence(Qt::CTRL | Qt::Key_I)},
               {"mnuOpen", "sbOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
               {"mnuSave", "sbSave", QKeySequence(Qt::CTRL | Qt::Key_S)}};
  for (const Key& k : table) {
    auto* a = win.w->findChild<QAction*>(k.action);
    EXPECT_ROW(a && a->shortcut() == k.keys, QString(k.action));
    EXPECT_ROW(win.find<QToolButton>(k.button)->toolTip().endsWith(" (" + k.keys.toString(QKeySequence::NativeText) + ")"),
               QString(k.button));
  }
  // Each menu of the bar, and each entry of them, has its own Alt letter.
  auto marks = [](const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) {
      if (a->isSeparator()) continue;
      const QString t = a->text();
      const qsizetype amp = t.indexOf('&');
      out << (amp >= 0 && amp + 1 < t.size() ? t.mid(amp + 1, 1).toLower() : QString());
    }
    return out;
  };
  QList<QList<QAction*>> menus{win.w->menuBar()->actions()};
  for (QAction* top : win.w->menuBar()->actions())
    if (top->menu() && top->menu()->objectName() != "mnuLanguage") menus << top->menu()->actions();
  for (const auto& actions : menus) {
    const QStringList m = marks(actions);
    EXPECT_ROW(!m.contains(QString()), m.join(','));
    EXPECT_ROW(QSet<QString>(m.begin(), m.end()).size() == m.size(), m.join(','));
  }
  // Ctrl+O runs the open dialog.
  const size_t boxes = win.dialogs.boxes.size();
  QTest::keySequence(win.w.get(), QKeySequence(Qt::CTRL | Qt::Key_O));
  QCOMPARE(win.dialogs.boxes.size(), boxes + 1);
  QCOMPARE(win.dialogs.boxes.back().kind, QString("open"));

  // A dropped file loads as "Wczytaj" does and joins the recent files.
  QTemporaryDir files;
  const QString bin = files.filePath("dropped.bin");
  {
    QFile f(bin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\x11\x22\x33");
  }
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(bin)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(win.w.get(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(win.w.get(), &drop);
  QVERIFY(win.status().startsWith(QString::fromUtf8("Bufor załadowano")));
  QCOMPARE(win.cell(0, 1), QString("11"));
  QCOMPARE(win.w->session().buf.DataLength, 3u);
  // Two things at once are no file to load.
  QMimeData two;
  two.setUrls({QUrl::fromLocalFile(bin), QUrl::fromLocalFile(bin)});
  QDragEnterEvent enterTwo(QPoint(10, 10), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
  enterTwo.ignore();
  QApplication::sendEvent(win.w.get(), &enterTwo);
  QVERIFY(!enterTwo.isAccepted());

  auto* recent = win.find<QMenu>("mnuRecent");
  QVERIFY(recent->isEnabled());
  QCOMPARE(recent->actions().size(), 1);
  QCOMPARE(recent->actions()[0]->data().toString(), QFileInfo(bin).absoluteFilePath());
  win.find<QMenu>("mnuFill")->actions()[1]->trigger();
  QCOMPARE(win.cell(0, 1), QString("00"));
  recent->actions()[0]->trigger();
  QCOMPARE(win.cell(0, 1), QString("11"));
  // Kept for the next start, newest first.
  const QString hex = files.filePath("saved.hex");
  win.dialogs.files.push_back({hex, 2});
  win.w->SaveCommand();
  Window next(data_.path());
  auto* kept = next.find<QMenu>("mnuRecent");
  QCOMPARE(kept->actions().size(), 2);
  QCOMPARE(kept->actions()[0]->data().toString(), QFileInfo(hex).absoluteFilePath());
  QCOMPARE(kept->actions()[1]->data().toString(), QFileInfo(bin).absoluteFilePath());
}

void GuiTest::offsetBoxRefusesWhatItCannotTake() {
  Window win(data_.path());
  win.choose({"EPROM", "27Cxxx", "27C256"});
  Session& s = win.w->session();
  auto* offset = win.find<QLineEdit>("edOffset");
  offset->setFocus();
  offset->selectAll();
  QTest::keyClicks(offset, "FFFFFFFF");
  // "FFFF" is past the 0x8000 bytes: the key is refused, and the window says so.
  QCOMPARE(offset->text(), QString("FFF"));
  QCOMPARE(s.buf.BufferOffset, 0xFFFu);
  QCOMPARE(win.statusKind(), int(kError));
  QCOMPARE(win.status(), QString::fromStdString(OffsetRefusedText(0xFFFF, 0x8000)));
  QTest::keyClick(offset, Qt::Key_Tab);
  QCOMPARE(win.status(), QString::fromStdString(OffsetRefusedText(0xFFFF, 0x8000)));  // not overwritten
  QCOMPARE(offset->text(), QString("0fff"));
  offset->setFocus();
  offset->selectAll();
  QTest::keyClicks(offset, "7g");
  QCOMPARE(offset->text(), QString("7"));
  QCOMPARE(win.statusKind(), int(kError));
  QVERIFY(win.status().contains("0-9"));
}

void GuiTest::labelsSetDuringARunShowDuringIt() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"Flash 29/39/49Fxxx", "29Fxxx", "29F040"});
  Session& s = win.w->session();
  auto* label = win.find<QLabel>("lbLoopPeak");
  // As the chip erase does it: the panel opened, then its label renamed and
  // the gauge moved, with no refresh of the window in between.
  SetProcessGauge(s, "Czas kasowania 40 sek         ", 4000, GaugeColour::Red);
  s.controls.lbLoopPeak = "   Czas ";
  SetGauge(s, 1);
  QCOMPARE(label->text(), QString("   Czas "));
  win.w->HideProcess();
  // The erase itself on the virtual chip.
  QTest::mouseClick(win.find<QToolButton>("sbErase"), Qt::LeftButton);
  QCOMPARE(win.status(), QString::fromUtf8("Skasowano układ-kontrola DQ7"));
  QCOMPARE(label->text(), QString("   Czas "));
}

void GuiTest::smallGapsOfThePanel() {
  std::vector<int> writes;
  Window win(data_.path(), [&](int) {
    hw::OpenResult r;
    r.backend = std::make_unique<RecordingPort>(&writes);
    return r;
  });
  // Start: the board powered down on the stored port; the caption as designed.
  QVERIFY(!writes.empty());
  QCOMPARE(win.find<QCheckBox>("cbSkip_0xFF")->text(), QString("Nie zapisuj 0xFF"));
  // Another port: nothing written until the next operation.
  writes.clear();
  win.find<QComboBox>("cbPort")->setCurrentIndex(1);
  win.w->ChangePort(1);
  QCOMPARE(win.w->session().hw.port.DataPort, 0x278u);
  QVERIFY(writes.empty());
  win.choose({"EPROM", "27Cxxx", "27C256"});
  QCOMPARE(win.find<QCheckBox>("cbSkip_0xFF")->text(), QString("Nie zapisuj FF "));
  // The switch bank names its numbering; the jumper keeps its own hint.
  auto* dip = win.find<DipSwitchView>("JP_A18Vpp");
  QCOMPARE(dip->HintAt(QPoint(40, 30)), QString::fromUtf8("Numeracja  przełącznika (Tilvar)"));
  QCOMPARE(dip->HintAt(QPoint(dip->width() - 5, 30)), QString::fromUtf8("Ustawienie zwory Vpp (12,5...25V)"));
  QTest::mouseClick(win.find<QToolButton>("sbTilvar"), Qt::LeftButton);
  QCOMPARE(dip->HintAt(QPoint(40, 30)), QString::fromUtf8("Numeracja przełącznika (TRK9)"));
}

void GuiTest::layoutKeepsItsPlaceAtBothSizes() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  const QList<QStringList> chips{{"EPROM", "27Cxxx", "27C256"},
                                 {"I2C", "24Cxxx", "24C02"},
                                 {"Flash 29/39/49Fxxx", "29Fxxx", "29F040"},
                                 {"AVR", "AT90S4433   DIP28"},
                                 {"MCS-51", "AT89C5x", "AT89S53       (12KB)"}};
  for (QSize size : {QSize(590, 480), QSize(1280, 1024)}) {
    win.w->resize(size);
    QApplication::processEvents();
    const QString at = QString("%1x%2").arg(size.width()).arg(size.height());
    QList<int> rightWidths;
    for (const QStringList& chip : chips) {
      win.choose(chip);
      QApplication::processEvents();
      rightWidths << win.find<QWidget>("pRight")->width();
      // The progress panel leaves the timing bars free.
      SetProcessGauge(win.w->session(), "Programowanie...", 100, GaugeColour::Red);
      QWidget* central = win.w->centralWidget();
      auto rectIn = [&](QWidget* w) { return QRect(w->mapTo(central, QPoint(0, 0)), w->size()); };
      const QRect panel = rectIn(win.find<QWidget>("pProcess"));
      for (const char* bar : {"tbTWP", "tbTWC"})
        EXPECT_ROW(!panel.intersects(rectIn(win.find<QWidget>(bar))), at + " " + chip.last() + " " + bar);
      win.w->HideProcess();
    }
    // One width whatever the chip.
    EXPECT_ROW(rightWidths.count(rightWidths.first()) == rightWidths.size(), at);
    // The option captions whole.
    win.choose(chips[1]);
    QApplication::processEvents();
    for (const char* option : {"rbPin7L", "rbPin7H"}) {
      auto* r = win.find<QRadioButton>(option);
      EXPECT_ROW(r->width() >= r->sizeHint().width(), at + " " + option);
    }
    // A long message is shown whole without widening the window.
    win.w->Message(std::string(12, ' ') + std::string(T("Bufor nie może być zmieniany w czasie operacji  ")) +
                       T("Bufor nie może być zmieniany w czasie operacji  "),
                   kError);
    QApplication::processEvents();
    auto* status = win.find<QLabel>("StatusBar");
    EXPECT_ROW(win.w->width() == size.width(), at);
    EXPECT_ROW(status->height() >= status->heightForWidth(status->width()), at);
  }
  // Larger window, larger pictures and grids.
  auto* dip = win.find<DipSwitchView>("JP_A18Vpp");
  QVERIFY(dip->height() >= 2 * dip->sizeHint().height() && dip->width() >= 2 * dip->sizeHint().width());
  QVERIFY(win.find<QTableView>("HexGrid")->columnWidth(1) > 16);
  win.w->resize(590, 480);
  QApplication::processEvents();
  QCOMPARE(win.find<QTableView>("HexGrid")->columnWidth(1), 16);
}

void GuiTest::testPageShowsTheTestSwitchSetting() {
  Window win(data_.path());
  auto* dip = win.find<DipSwitchView>("dipTest");
  for (bool trk9 : {false, true}) {
    const DipImages want = DipImagesFor(TestDipText(), trk9);
    EXPECT_ROW(dip->Picture().levers == want.dip && dip->Picture().jumper == want.jumper && dip->Picture().trk9 == trk9,
               QString(trk9 ? "TRK9" : "Tilvar"));
    EXPECT_ROW(std::count(want.dip.begin(), want.dip.end(), 0) == 0, "every switch drawn");
    if (!trk9) QTest::mouseClick(win.find<QToolButton>("sbTilvar"), Qt::LeftButton);
  }
  // The 32-pin EPROM setting that routes every test line: jumper 4, 0 0 1 0 1 1 0 1 0 1 0 1.
  QCOMPARE(QString::fromStdString(TestDipText()), QString("4001011010101"));
}

void GuiTest::bufferMapShowsBlocksAndJumps() {
  Window win(data_.path());
  win.choose({"EPROM", "27Cxxx", "27C64"});
  Session& s = win.w->session();
  for (uint32_t i = 0; i < 0x100; ++i) s.buf.Set(i, static_cast<uint8_t>(i));
  s.buf.Set(0x1FFF, 0x00);
  winstat(s);
  win.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
  QApplication::processEvents();
  auto* map = win.find<BufferMapView>("BufferMap");
  const int rows = map->Rows();
  const uint32_t block = map->BlockSize();
  QVERIFY(rows > 10);
  QCOMPARE(block % 16, 0u);
  QVERIFY(uint64_t(rows) * block >= 0x2000);
  for (int r = 0; r < rows; ++r) {
    const uint64_t from = uint64_t(r) * block;
    const bool data = from < 0x100 || (0x1FFF >= from && 0x1FFF < from + block);
    EXPECT_ROW(map->RowHasData(r) == data, QString("row %1").arg(r));
  }
  // Dark where the data is, light where it is blank.
  const QImage shot = map->grab().toImage();
  const int x = shot.width() - 4;
  QVERIFY(qGray(shot.pixel(x, 0)) < 100);
  QVERIFY(qGray(shot.pixel(x, rows / 2)) > 200);
  // A click on a row shows its block in the grid.
  QTest::mouseClick(map, Qt::LeftButton, {}, QPoint(x, rows - 1));
  auto* grid = win.find<QTableView>("HexGrid");
  QCOMPARE(uint32_t(grid->currentIndex().row()) * 16, uint32_t(rows - 1) * block);
  // The offset window is marked beside the blocks.
  s.buf.BufferOffset = 0x1000;
  win.w->RenderPanel();
  const QImage marked = map->grab().toImage();
  QVERIFY(qBlue(marked.pixel(1, rows - 2)) > 150 && qRed(marked.pixel(1, rows - 2)) < 100);
  QVERIFY(qBlue(marked.pixel(1, 1)) < 150 || qRed(marked.pixel(1, 1)) > 100);
}

void GuiTest::failedVerifyListsTheDifferences() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  win.choose({"EPROM", "27Cxxx", "27C256"});
  sim::Board* board = win.w->VirtualBoard();
  auto chip = board->Chip()->Contents();
  for (size_t i = 0; i < chip.size(); ++i) chip[i] = static_cast<uint8_t>(i * 7 + 3);
  QTest::mouseClick(win.find<QToolButton>("sbRead"), Qt::LeftButton);
  Session& s = win.w->session();
  QCOMPARE(s.buf.DataLength, 0x8000u);
  auto* dock = win.find<QDockWidget>("dkDifferences");
  auto* list = win.find<QTableView>("twDifferences");
  QVERIFY(!dock->isVisible());
  // Three bytes of the chip go bad, far enough apart to fall in three blocks.
  const uint32_t bad[] = {0x0012, 0x4000, 0x7FF7};
  for (uint32_t a : bad) chip[a] = static_cast<uint8_t>(~chip[a]);
  QTest::mouseClick(win.find<QToolButton>("sbVerify"), Qt::LeftButton);
  QCOMPARE(win.statusKind(), int(kError));
  // The verify's own message stays, not the second read's.
  QVERIFY2(win.status().trimmed().startsWith(QString::fromUtf8("Błąd w 0x000012")), qPrintable(win.status()));
  QVERIFY(board->PoweredDown());
  QVERIFY(board->Violations().empty());
  // The buffer keeps its own bytes, not the chip's.
  for (uint32_t a : bad) QCOMPARE(s.buf[a], static_cast<uint8_t>(a * 7 + 3));
  QVERIFY(dock->isVisible());
  QCOMPARE(win.find<QLabel>("lbDifferences")->text(), QString::fromUtf8("3 bajtów różni się w 3 zakresach"));
  QCOMPARE(list->model()->rowCount(), 3);
  for (int r = 0; r < 3; ++r) {
    const uint32_t a = bad[r];
    const uint8_t want = static_cast<uint8_t>(a * 7 + 3);
    EXPECT_ROW(list->model()->index(r, 0).data().toString() == QString::asprintf("0x%06X", a), QString("row %1").arg(r));
    EXPECT_ROW(list->model()->index(r, 1).data().toString() == QString::asprintf("0x%02X", uint8_t(~want)), QString("row %1").arg(r));
    EXPECT_ROW(list->model()->index(r, 2).data().toString() == QString::asprintf("0x%02X", want), QString("row %1").arg(r));
  }
  // Red exactly where the bad bytes are.
  win.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
  QApplication::processEvents();
  auto* map = win.find<BufferMapView>("BufferMap");
  const uint32_t block = map->BlockSize();
  int red = 0;
  for (int r = 0; r < map->Rows(); ++r) {
    const bool expected = std::any_of(std::begin(bad), std::end(bad), [&](uint32_t a) { return a / block == uint32_t(r); });
    EXPECT_ROW(map->RowDiffers(r) == expected, QString("map row %1").arg(r));
    red += map->RowDiffers(r);
  }
  QCOMPARE(red, 3);
  const QImage shot = map->grab().toImage();
  const QRgb hit = shot.pixel(shot.width() - 4, int(bad[1] / block));
  QVERIFY(qRed(hit) > 180 && qGreen(hit) < 80);
  // A row of the list shows its byte in the grid.
  auto* grid = win.find<QTableView>("HexGrid");
  for (int r : {1, 2, 0}) {
    const QModelIndex row = list->model()->index(r, 0);
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    EXPECT_ROW(grid->currentIndex().row() == int(bad[r] / 16) && grid->currentIndex().column() == int(bad[r] % 16) + 1,
               QString("jump %1").arg(r));
  }
  // A new read takes them away.
  QTest::mouseClick(win.find<QToolButton>("sbRead"), Qt::LeftButton);
  QVERIFY(!dock->isVisible());
  QCOMPARE(list->model()->rowCount(), 0);
  for (int r = 0; r < map->Rows(); ++r) EXPECT_ROW(!map->RowDiffers(r), QString("cleared row %1").arg(r));
}

// The hub group shows for both hub handlers' chips, with the R/C delay bar at
// the value the selection set (50 for the Intel set, 100 for the JEDEC one);
// a value the user moves the bar to is used until the next selection.
void GuiTest::firmwareHubGroupAndDelayFollowTheSelection() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  Session& s = win.w->session();
  auto* group = win.find<QGroupBox>("pFirwareHubSetting");
  auto* bar = win.find<QSlider>("tbRCtime");
  auto* shown = win.find<QLineEdit>("edRCtime");
  struct Case {
    QStringList path;
    int delay;
    const char* readout;
  };
  const Case cases[] = {
      {{"Oprogramowanie HUB / LPC", "INTEL / ATMEL", "intel 82802AB"}, 50, " 50.0 uS"},
      {{"Oprogramowanie HUB / LPC", "SST ( LPC )", "SST49LF040"}, 100, " 100.0 uS"},
      {{"Oprogramowanie HUB / LPC", "Winbond", "W39V040A"}, 100, " 100.0 uS"},
      {{"Oprogramowanie HUB / LPC", "INTEL / ATMEL", "AT49LW080"}, 50, " 50.0 uS"},
  };
  for (const Case& c : cases) {
    win.choose(c.path);
    const QString where = c.path.last();
    EXPECT_ROW(group->isVisible(), where);
    EXPECT_ROW(group->title() == QString(" HUB / LPC "), where);
    EXPECT_ROW(win.find<QLineEdit>("edDevice")->text() == c.path.last(), where);
    EXPECT_ROW(bar->value() == c.delay && s.PowerOnDelayTicks == c.delay, where);
    EXPECT_ROW(shown->text() == QString(c.readout), where + ": " + shown->text());
    EXPECT_ROW(!win.find<QLineEdit>("edOffset")->isEnabled(), where);
  }
  bar->setValue(250);
  QCOMPARE(s.PowerOnDelayTicks, 250);
  QTest::mouseClick(win.find<QToolButton>("sbGetID"), Qt::LeftButton);  // a run, then the redraw
  QCOMPARE(win.w->VirtualBoard()->Chip()->Name(), std::string("AT49LW080"));
  QCOMPARE(bar->value(), 250);
  QCOMPARE(s.PowerOnDelayTicks, 250);
  win.choose({"EPROM", "27Cxxx", "27C256"});
  QVERIFY(!group->isVisible());
}

// The 8/16-bit flash: byte mode from its menu group, word mode (a hidden
// group, chosen as the command line does) with the adapter text.
void GuiTest::wordFlashGroupsAndCaptions() {
  Window win(data_.path());
  win.w->ChangePort(TfrmEprom::kSimulatorPort);
  Session& s = win.w->session();
  win.choose({"Flash 29/39/49Fxxx", "29Fx00    8/16bit", "Am29F400"});
  QCOMPARE(Code(s.profile.DeviceType), 15);
  auto* group = win.find<QGroupBox>("p49F00xsetting");
  QVERIFY(group->isVisible());
  QCOMPARE(group->title(), QString(" 29Fx00 [ pin RESET/Vpp (12V) ] "));
  auto* cb5555 = win.find<QCheckBox>("cb5555");
  QVERIFY(cb5555->isVisible() && cb5555->isChecked());
  QCOMPARE(cb5555->text(), QString("( AAAA,5555,AAAA.. )"));
  auto* fast = win.find<QCheckBox>("cbFujitsu_fastmode");
  QVERIFY(fast->isVisible() && !fast->isChecked());
  QCOMPARE(fast->text(), QString::fromUtf8("Szybki tryb programowania (Fujitsu)  "));
  QVERIFY(win.find<QCheckBox>("cbProtect")->isEnabled());
  QVERIFY(win.find<QLineEdit>("edOffset")->isEnabled());
  QTest::mouseClick(fast, Qt::LeftButton);
  QVERIFY(s.profile.FujitsuFastMode);

  const int leaf = Catalogue::Get().Find("MBM29LV160").index;
  QVERIFY(ChooseLeaf(s, leaf, true));
  win.w->RenderPanel();
  QCOMPARE(Code(s.profile.DeviceType), 45);
  QVERIFY(group->isVisible());
  QCOMPARE(group->title(), QString(" 29Fx00 [ pin RESET/Vpp (12V) ] "));
  QVERIFY(!cb5555->isVisible());
  QVERIFY(fast->isVisible() && !fast->isChecked());
  QVERIFY(!win.find<QCheckBox>("cbProtect")->isEnabled());
  QVERIFY(!win.find<QLineEdit>("edOffset")->isEnabled());
  QCOMPARE(win.find<QLabel>("lbAdapter")->text(), QString("TSOP48 16bit Tryb "));
  // The group of the sector-write parts keeps its own caption.
  QVERIFY(!win.find<QGroupBox>("p29CxxxSetting")->isVisible());
  QVERIFY(!win.find<QGroupBox>("p29CxxxSetting")->title().contains("29LVx00"));
}

// The Intel 16-bit boot-block items sit in hidden groups, chosen by menu path
// as the command line does: the window shows their group, their adapter and
// the offset box off, and takes them away for the next chip.
void GuiTest::intelBootBlock16ItemsShowTheirGroup() {
  Window win(data_.path());
  Session& s = win.w->session();
  const struct {
    const char* caption;
    const char* adapter;
    int type;
  } kItems[] = {
      {"28F400 B3T", "TSOP48 16bit Tryb ", 46},
      {"28F800 C3B", "TSOP48 16bit Tryb ", 46},
      {"i28F800C3B", "AD16bit modify for Flash", 47},
  };
  auto* group = win.find<QGroupBox>("p28Fx00setting");
  for (const auto& item : kItems) {
    const Catalogue& c = Catalogue::Get();
    const int index = c.Find(item.caption).index;
    QVERIFY2(index >= 0, item.caption);
    QVERIFY(Select(s, c.At(index).handler, c.Item(index)));
    win.w->Render();
    QCOMPARE(Code(s.profile.DeviceType), item.type);
    EXPECT_ROW(group->isVisible(), QString(item.caption));
    QCOMPARE(group->title(), QString(" 28Fx00 "));
    QCOMPARE(win.find<QLabel>("lbAdapter")->text(), QString(item.adapter));
    QCOMPARE(win.find<QLineEdit>("edDevice")->text(), QString(item.caption));
    EXPECT_ROW(!win.find<QLineEdit>("edOffset")->isEnabled(), QString(item.caption));
    auto* skip = win.find<QCheckBox>("cbSkip_0xFF");
    EXPECT_ROW(skip->isEnabled() && skip->isChecked(), QString(item.caption));
    EXPECT_ROW(!win.find<QCheckBox>("cbFastPro")->isEnabled(), QString(item.caption));
  }
  win.choose({"EPROM", "27Cxxx", "27C256"});
  QVERIFY(!group->isVisible());
  QVERIFY(win.find<QLineEdit>("edOffset")->isEnabled());
}

QTEST_MAIN(GuiTest)
#include "gui_test.moc"
