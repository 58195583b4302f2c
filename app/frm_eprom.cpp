#include "app/frm_eprom.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDockWidget>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QMimeData>
#include <QDropEvent>
#include <QDragEnterEvent>
#include <QValidator>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/board_view.h"
#include "app/buffer_map.h"
#include "app/dialogs.h"
#include "app/gauge.h"
#include "app/groups/pic_group.h"
#include "i18n/tr.h"
#include "app/grid_models.h"
#include "app/language.h"
#include "app/qsettings_store.h"
#include "app/test_page.h"
#include "chips/families.h"
#include "chips/common/cfi_decode.h"
#include "core/buffer_edits.h"
#include "core/family.h"
#include "core/catalogue.h"
#include "core/panel.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/settings.h"
#include "i18n/tr.h"
#include "core/selection.h"
#include "sim/board.h"
#include "sim/factory.h"
#include "i18n/tr.h"

namespace tilvar::gui {

namespace {
// The offset box takes only what the chip can take: a key that would make
// the text something else is refused, and the window says why.
class OffsetValidator final : public QValidator {
 public:
  OffsetValidator(std::function<uint32_t()> limit, QObject* parent) : QValidator(parent), limit_(std::move(limit)) {}
  State validate(QString& input, int&) const override {
    refused_.reset();
    const QString t = input.trimmed();
    if (t.isEmpty() || t.compare(QStringLiteral("0x"), Qt::CaseInsensitive) == 0) return Intermediate;
    static const QRegularExpression form(QStringLiteral("^\\s*(0[xX])?[0-9A-Fa-f]+$"));
    if (!form.match(input).hasMatch()) return Invalid;
    const std::optional<uint32_t> v = ParseHexField(input.toStdString());
    const uint32_t limit = limit_();
    if (!v || *v >= limit) {
      refused_ = v ? *v : UINT32_MAX;
      return Invalid;
    }
    return Acceptable;
  }
  // The value of the last text refused for its size, if it was that.
  std::optional<uint32_t> Refused() const { return refused_; }

 private:
  std::function<uint32_t()> limit_;
  mutable std::optional<uint32_t> refused_;
};

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name, const QString& text = {}) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  return e;
}

}  // namespace

void NameApplication() {
  QApplication::setApplicationName(QStringLiteral("Eprom"));
  QApplication::setOrganizationName(QStringLiteral("Tilvar"));
  // No display name: the platform would append it to every window title,
  // which must read as the prefix and the file or chip name alone.
}

TfrmEprom::TfrmEprom(WindowOptions options, QWidget* parent) : QMainWindow(parent), options_(std::move(options)) {
  setObjectName("frmEprom");
  if (options_.dialogs) {
    dialogs_ = options_.dialogs;
  } else {
    ownDialogs_ = std::make_unique<MessageBoxDialogs>();
    dialogs_ = ownDialogs_.get();
  }
  if (!options_.openLpt) options_.openLpt = [](int i) { return hw::OpenLpt(i); };
  if (options_.dataFolder.isEmpty())
    options_.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  RegisterFamilies();
  session_ = std::make_unique<Session>(clock_, *this);

  setWindowTitle(QString::fromUtf8(T("Tilvar Programator")));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* v = new QVBoxLayout(central);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(2);
  pICON = new QWidget(central);
  pICON->setObjectName("pICON");
  BuildToolBar(pICON);
  v->addWidget(pICON);

  PageControl1 = new QTabWidget(central);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setTabPosition(QTabWidget::South);
  // All six tabs fit the narrowest window.
  PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
  PageControl1->setUsesScrollButtons(false);
  settingsPage = new QWidget;
  settingsPage->setObjectName("page1");
  BuildSettingsPage(settingsPage);
  PageControl1->addTab(settingsPage, QString::fromUtf8(T("Ustawienia")));
  auto* bufferPage = new QWidget;
  bufferPage->setObjectName("pageBuffer");
  BuildBufferPage(bufferPage);
  PageControl1->addTab(bufferPage, QString::fromUtf8(T("Bufor")));
  auto* mailPage = new QWidget;
  mailPage->setObjectName("pageMail");
  {
    auto* l = new QVBoxLayout(mailPage);
    auto* board = new SocketView(mailPage);
    board->SetPlacement(PlacementFromPictures({{"imgDIP32", true, 45}}, false, {}));
    board->setToolTip(QString::fromUtf8(T("Tu możesz zamówić programator oraz adaptery")));
    auto* hint = new QLabel(QString::fromUtf8(T("Tu możesz zamówić programator oraz adaptery")), mailPage);
    hint->setAlignment(Qt::AlignCenter);
    l->addStretch();
    l->addWidget(board, 0, Qt::AlignCenter);
    l->addWidget(hint);
    l->addStretch();
  }
  PageControl1->addTab(mailPage, QStringLiteral("E-mail"));
  auto* configPage = new QWidget;
  configPage->setObjectName("pageConfig");
  BuildConfigPage(configPage);
  PageControl1->addTab(configPage, QString::fromUtf8(T("Konfiguracja")));
  testPage = new TestPageWidget(session_->hw, nullptr);
  PageControl1->addTab(testPage, QString::fromUtf8(T("Test programatora")));
  auto* pic18 = new QWidget;
  pic18->setObjectName("pagePIC18F");
  BuildPic18fPage(*this, pic18);
  // Seven columns of bit names are wider than the narrowest window: scrolled
  // rather than cut.
  auto* pic18Scroll = new QScrollArea;
  pic18Scroll->setObjectName("pagePIC18FScroll");
  pic18Scroll->setFrameShape(QFrame::NoFrame);
  pic18Scroll->setWidgetResizable(true);
  pic18Scroll->setWidget(pic18);
  PageControl1->addTab(pic18Scroll, QString::fromUtf8(T("Konfiguracja PIC18F")));
  v->addWidget(PageControl1, 1);

  StatusBar = new QLabel(central);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setFrameShape(QFrame::Panel);
  StatusBar->setFrameShadow(QFrame::Sunken);
  StatusBar->setMinimumHeight(22);
  // The whole message, on a second line when it must: a long one neither
  // loses its end nor widens the window.
  StatusBar->setWordWrap(true);
  StatusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QFont bold = StatusBar->font();
  bold.setBold(true);
  StatusBar->setFont(bold);
  lbElapsed = new QLabel(central);
  lbElapsed->setObjectName("lbElapsed");
  lbElapsed->setFrameShape(QFrame::Panel);
  lbElapsed->setFrameShadow(QFrame::Sunken);
  lbElapsed->setToolTip(QString::fromUtf8(T("Czas ostatniej operacji na porcie")));
  auto* statusRow = new QHBoxLayout;
  statusRow->setSpacing(2);
  statusRow->addWidget(StatusBar, 1);
  statusRow->addWidget(lbElapsed);
  v->addLayout(statusRow);

  BuildMenus();
  AddLanguageMenu(*this);
  MarkAccelerators(menuBar());
  setAcceptDrops(true);
  BuildFloatingPanels(central);
  resize(590, 480);
  setMinimumSize(590, 480);
  PageControl1->setCurrentIndex(0);
  StartUp();
}

TfrmEprom::~TfrmEprom() {
  ShutDown();
  // The views, the grid models and the test page refer to the session: they
  // go first. The board (and with it the chip image) goes with the port.
  delete takeCentralWidget();
  delete hexModel;
  delete progModel;
  session_.reset();
}

// ---------------------------------------------------------------- layout ---

void TfrmEprom::BuildToolBar(QWidget* bar) {
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(1);
  auto add = [&](const char* name, const QString& text, const QString& hint, QStyle::StandardPixmap icon,
                 auto slot) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setText(text);
    if (icon != QStyle::SP_CustomBase) {
      b->setIcon(style()->standardIcon(icon));
      b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    connect(b, &QToolButton::clicked, this, slot);
    h->addWidget(b);
    return b;
  };
  add("sbOpen", QString::fromUtf8(T("Otwórz")), QString::fromUtf8(T("Otwórz plik")), QStyle::SP_DialogOpenButton,
      [this] { LoadCommand(); });
  add("sbSave", QString::fromUtf8(T("Zapisz")), QString::fromUtf8(T("Zapisz plik")), QStyle::SP_DialogSaveButton,
      [this] { SaveCommand(); });
  sbRead = add("sbRead", QString::fromUtf8(T("Odczyt")), QString::fromUtf8(T("Odczytaj zawartość układu")), QStyle::SP_CustomBase,
               [this] { RunCommand(Command::Read); });
  sbProg = add("sbProg", QStringLiteral("Prog."), QString::fromUtf8(T("Programowanie układu")), QStyle::SP_CustomBase,
               [this] { RunCommand(Command::Program); });
  sbVerify = add("sbVerify", QString::fromUtf8(T("Weryf.")), QString::fromUtf8(T("Weryfikacja")), QStyle::SP_CustomBase,
                 [this] { RunCommand(Command::Verify); });
  sbBlank = add("sbBlank", QString::fromUtf8(T("Pusty?")), QString::fromUtf8(T("Test czystości układu")), QStyle::SP_CustomBase,
                [this] { RunCommand(Command::Blank); });
  sbErase = add("sbErase", QString::fromUtf8(T("Kasuj")), QString::fromUtf8(T("Kasowanie układu")), QStyle::SP_CustomBase,
                [this] { RunCommand(Command::Erase); });
  sbGetID = add("sbGetID", QStringLiteral("ID"), QString::fromUtf8(T("Elektroniczne ID")), QStyle::SP_CustomBase,
                [this] { RunCommand(Command::GetId); });
  sbAuto = add("sbAuto", QStringLiteral("Auto"), QString::fromUtf8(T("Kasowanie lub test czystości, programowanie, weryfikacja")),
               QStyle::SP_CustomBase, [this] { RunJob(); });
  add("sbClear", QStringLiteral("FF"), QString::fromUtf8(T("Kasuj bufor")), QStyle::SP_CustomBase, [this] { FillCommand(1); });
  sbTilvar = add("sbTilvar", QStringLiteral("Tilvar"), QString::fromUtf8(T("Rodzaj programatora")), QStyle::SP_CustomBase,
                 [this] { ToggleBoard(); });
  sbRdLB = add("sbRdLB", U(T("LB")), U(T("Odczyt bitu blokady")), QStyle::SP_CustomBase, [this] {
    if (const Tool* t = FindTool(*session_, "read-lock")) RunTool(*t);
  });
  add("sbMove", QStringLiteral("A->B"), QString::fromUtf8(T("Przenieś z A do B")), QStyle::SP_CustomBase,
      [this] { ShowMovePanel(*session_); RenderPanel(); });
  h->addStretch();
}

void TfrmEprom::BuildMenus() {
  mnuFile = menuBar()->addMenu(QString::fromUtf8(T("Plik")));
  mnuFile->setObjectName("mnuFile");
  QAction* open = mnuFile->addAction(QString::fromUtf8(T("Otwórz plik")), this, [this] { LoadCommand(); });
  open->setObjectName("mnuOpen");
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QAction* save = mnuFile->addAction(QString::fromUtf8(T("Zapisz jako...")), this, [this] { SaveCommand(); });
  save->setObjectName("mnuSave");
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuRecent = mnuFile->addMenu(QString::fromUtf8(T("Ostatnie pliki")));
  mnuRecent->setObjectName("mnuRecent");
  RenderRecentFiles();
  mnuFile->addSeparator();
  mnuFile->addAction(QString::fromUtf8(T("Zamknij")), this, [this] { close(); })->setObjectName("mnuExit");

  BuildEditMenu();

  Device1 = menuBar()->addAction(QString::fromUtf8(T("Układ")));
  Device1->setObjectName("Device1");
  connect(Device1, &QAction::triggered, this, [this] {
    PopupDeviceMenu(menuBar()->mapToGlobal(menuBar()->actionGeometry(Device1).bottomLeft()));
  });

  mnuExecute = menuBar()->addMenu(QString::fromUtf8(T("Wykonaj")));
  mnuExecute->setObjectName("mnuExecute");
  auto cmd = [&](const char* name, const QString& text, Command c, QKeyCombination keys) {
    QAction* a = mnuExecute->addAction(text, this, [this, c] { RunCommand(c); });
    a->setObjectName(name);
    a->setShortcut(QKeySequence(keys));
    return a;
  };
  // Letters of the Polish names where they are free: Odczyt is taken by Open.
  mnuRead = cmd("mnuRead", QString::fromUtf8(T("Odczyt układu")), Command::Read, Qt::CTRL | Qt::Key_R);
  mnuProgram = cmd("mnuProgram", QString::fromUtf8(T("Programowanie / Test RAM")), Command::Program, Qt::CTRL | Qt::Key_P);
  mnuVerify = cmd("mnuVerify", QString::fromUtf8(T("Weryfikacja / Porównanie")), Command::Verify, Qt::CTRL | Qt::Key_W);
  mnuBlank = cmd("mnuBlank", QString::fromUtf8(T("Test czystości układu")), Command::Blank, Qt::CTRL | Qt::Key_B);
  mnuErase = cmd("mnuErase", QString::fromUtf8(T("Kasowanie 28/29/49/89/90/PIC")), Command::Erase, Qt::CTRL | Qt::Key_K);
  mnuGetID = cmd("mnuGetID", QString::fromUtf8(T("Odczytaj ID 28/29/49/89/90")), Command::GetId, Qt::CTRL | Qt::Key_I);
  mnuAuto = mnuExecute->addAction(QString::fromUtf8(T("Kasowanie lub test czystości, programowanie, weryfikacja")), this,
                                  [this] { RunJob(); });
  mnuAuto->setObjectName("mnuAuto");
  mnuAuto->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
  // The tool buttons name the keys of their commands.
  for (auto [button, action] : {std::pair{sbRead, mnuRead}, std::pair{sbProg, mnuProgram}, std::pair{sbVerify, mnuVerify},
                                std::pair{sbBlank, mnuBlank}, std::pair{sbErase, mnuErase}, std::pair{sbGetID, mnuGetID},
                                std::pair{sbAuto, mnuAuto},
                                std::pair{findChild<QToolButton*>("sbOpen"), open},
                                std::pair{findChild<QToolButton*>("sbSave"), save}})
    ShowShortcutInHint(button, action->shortcut());
  mnuExecute->addSeparator();
  QMenu* fill = mnuExecute->addMenu(QString::fromUtf8(T("Wstaw do bufora")));
  fill->setObjectName("mnuFill");
  const char* fills[] = {"OxFF", "0x00", "0xAA,0x55", "0x55, 0xAA"};
  for (int tag = 1; tag <= 4; ++tag) fill->addAction(fills[tag - 1], this, [this, tag] { FillCommand(tag); });
  mnuExecute->addAction(QString::fromUtf8(T("Inwersja danych")), this, [this] { InvertCommand(); })->setObjectName("mnuInvert");
  mnuExecute->addAction(QString::fromUtf8(T("Zmień BAJT")), this, [this] { SwapCommand(); })->setObjectName("mnuSwap");
  mnuExecute->addAction(QString::fromUtf8(T("Przenieś z A do B")), this, [this] {
    ShowMovePanel(*session_);
    RenderPanel();
  })->setObjectName("mnuMove");
  mnuRomIdent = mnuExecute->addAction(QString::fromUtf8(T("Identyfikacja ROM")), this, [this] { RomIdentCommand(); });
  mnuRomIdent->setObjectName("mnuRomIdent");

  mnuHelp = menuBar()->addMenu(QString::fromUtf8(T("Pomoc")));
  mnuHelp->setObjectName("mnuHelp");
  mnuHelp->addAction(QString::fromUtf8(T("Test programatora")), this, [this] {
    if (Busy()) return;
    CheckProgrammer(*session_);
  })->setObjectName("mnuTest");
  mnuHelp->addAction(QString::fromUtf8(T("Informacje...")), this, [this] {
    if (!Busy()) dialogs_->About(this);
  })->setObjectName("About1");

  mnuMarking = new QMenu(this);
  mnuMarking->setObjectName("mnuMarking");
  mnuDevice = new QMenu(this);
  mnuDevice->setObjectName("mnuDevice");
  BuildDeviceMenu();
}

void TfrmEprom::BuildEditMenu() {
  mnuEdit = menuBar()->addMenu(QString::fromUtf8(T("Edycja")));
  mnuEdit->setObjectName("mnuEdit");
  auto add = [&](const char* name, const QString& text, const QKeySequence& keys, auto slot) {
    QAction* a = mnuEdit->addAction(text, this, slot);
    a->setObjectName(name);
    a->setShortcut(keys);
    return a;
  };
  mnuUndo = add("mnuUndo", QString::fromUtf8(T("Cofnij")), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { UndoEdit(); });
  mnuRedo = add("mnuRedo", QString::fromUtf8(T("Ponów")), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { RedoEdit(); });
  mnuUndo->setEnabled(false);
  mnuRedo->setEnabled(false);
  mnuEdit->addSeparator();
  add("mnuGoto", QString::fromUtf8(T("Idź do adresu...")), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { GoToAddress(); });
  add("mnuFind", QString::fromUtf8(T("Znajdź...")), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FindInBuffer(false); });
  add("mnuFindNext", QString::fromUtf8(T("Znajdź następny")), QKeySequence(Qt::Key_F3), [this] { FindInBuffer(true); });
  add("mnuFillRange", QString::fromUtf8(T("Wypełnij zakres...")), QKeySequence(Qt::CTRL | Qt::Key_L),
      [this] { FillRangeCommand(); });
}

void TfrmEprom::BuildSettingsPage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(4, 4, 4, 4);

  // Left: port, board pictures, the chip.
  auto* left = new QVBoxLayout;
  auto* portRow = new QHBoxLayout;
  portRow->addWidget(new QLabel(QStringLiteral("Port"), page));
  cbPort = new QComboBox(page);
  cbPort->setObjectName("cbPort");
  cbPort->addItems({QStringLiteral("LPT1 (0x378)"), QStringLiteral("LPT2 (0x278)"), QStringLiteral("LPT3 (0x3BC)"),
                    QString::fromUtf8(T("Symulator"))});
  connect(cbPort, &QComboBox::activated, this, [this](int i) { ChangePort(i); });
  portRow->addWidget(cbPort, 1);
  edSimChip = new QLineEdit(page);
  edSimChip->setObjectName("edSimChip");
  edSimChip->setPlaceholderText(QString::fromUtf8(T("w podstawce: wybrany układ")));
  edSimChip->setToolTip(QString::fromUtf8(T("Układ w podstawce symulatora: nazwa innego układu, \"brak\" (pusta podstawka) "
                                            "albo nic (wybrany układ)")));
  connect(edSimChip, &QLineEdit::editingFinished, this, [this] {
    boardDevice_.clear();
    FitVirtualChip();
  });
  portRow->addWidget(edSimChip, 1);
  sbVirtualChip = new QToolButton(page);
  sbVirtualChip->setObjectName("sbVirtualChip");
  sbVirtualChip->setText(QString::fromUtf8(T("Wirtualny")));
  sbVirtualChip->setPopupMode(QToolButton::InstantPopup);
  mnuVirtualChip = new QMenu(sbVirtualChip);
  mnuVirtualChip->setObjectName("mnuVirtualChip");
  mnuSimImage = mnuVirtualChip->addAction(QString());
  mnuSimImage->setObjectName("mnuSimImage");
  mnuSimImage->setEnabled(false);
  mnuVirtualChip->addSeparator();
  const struct {
    const char* name;
    const char* caption;
    VirtualChipAction action;
  } chipActions[] = {{"mnuSimErase", T("Skasuj jak lampą UV"), VirtualChipAction::UvErase},
                     {"mnuSimFill", T("Wypełnij z pliku..."), VirtualChipAction::Fill},
                     {"mnuSimReset", T("Nowy układ w podstawce"), VirtualChipAction::Reset}};
  for (const auto& a : chipActions) {
    const VirtualChipAction action = a.action;
    mnuVirtualChip->addAction(QString::fromUtf8(a.caption), this, [this, action] { RunVirtualChipAction(action); })
        ->setObjectName(a.name);
  }
  mnuVirtualChip->addSeparator();
  mnuSimPace = mnuVirtualChip->addAction(QString::fromUtf8(T("Tempo prawdziwego portu")), this,
                                         [this](bool on) { PaceVirtualBoard(on); });
  mnuSimPace->setObjectName("mnuSimPace");
  mnuSimPace->setCheckable(true);
  sbVirtualChip->setMenu(mnuVirtualChip);
  portRow->addWidget(sbVirtualChip);
  left->addLayout(portRow);

  auto* devRow = new QHBoxLayout;
  devRow->addWidget(new QLabel(QString::fromUtf8(T("Układ")), page));
  edDevice = new QLineEdit(QString::fromUtf8(T("Wybierz układ")), page);
  edDevice->setObjectName("edDevice");
  edDevice->setReadOnly(true);
  edDevice->setToolTip(QString::fromUtf8(T("Wybór układu scalonego: kliknij, Spacja, Enter lub strzałka w dół; "
                                           "wpisz napis z obudowy, aby go znaleźć")));
  edDevice->installEventFilter(this);
  edDevice->setCursor(Qt::PointingHandCursor);
  devRow->addWidget(edDevice, 1);
  left->addLayout(devRow);

  dipView = new DipSwitchView(page);
  dipView->setObjectName("JP_A18Vpp");
  dipView->setToolTip(QString::fromUtf8(T("Ustawienie zwory Vpp (12,5...25V)")));
  left->addWidget(dipView, 1);
  auto* pics = new QHBoxLayout;
  socketView = new SocketView(page);
  socketView->setObjectName("imgTilvar");
  pics->addWidget(socketView);
  auto* addr = new QFormLayout;
  edShiftAdr = ReadOnlyEdit(page, "edShiftAdr");
  edPatternAdr = ReadOnlyEdit(page, "edPatternAdr");
  addr->addRow(QString::fromUtf8(T("Adres")), edShiftAdr);
  addr->addRow(QStringLiteral("Bit"), edPatternAdr);
  lbAdapter = new QLabel(page);
  lbAdapter->setObjectName("lbAdapter");
  lbAdapter->setWordWrap(true);
  addr->addRow(lbAdapter);
  auto* addrBox = new QVBoxLayout;
  addrBox->addLayout(addr);
  addrBox->addStretch();
  pics->addLayout(addrBox, 1);
  pics->setStretch(0, 1);
  left->addLayout(pics, 3);
  grid->addLayout(left, 0, 0);

  // Right: checksum, offset, options, timings, the family group.
  // Right: one width whatever the chip (set with the window's), the family
  // group scrolled when it needs more room than that.
  rightColumn_ = new QWidget(page);
  rightColumn_->setObjectName("pRight");
  auto* right = new QVBoxLayout(rightColumn_);
  right->setContentsMargins(0, 0, 0, 0);
  auto* sum = new QGroupBox(QString::fromUtf8(T("Rozmiar / Suma kontrolna")), page);
  auto* sumL = new QGridLayout(sum);
  edBuffer = ReadOnlyEdit(sum, "edBuffer");
  edChecksum = ReadOnlyEdit(sum, "edChecksum");
  cbCheckType = new QComboBox(sum);
  cbCheckType->setObjectName("cbCheckType");
  cbCheckType->addItems({QStringLiteral("16 Bit Addition"), QStringLiteral("32 Bit CRC"), QStringLiteral(" ")});
  cbCheckType->setToolTip(QString::fromUtf8(T("Rodzaj kontroli")));
  connect(cbCheckType, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (guard_) return;
    session_->controls.cbCheckType = i;
    winstat(*session_);
  });
  sumL->addWidget(edBuffer, 0, 0);
  sumL->addWidget(edChecksum, 0, 1);
  sumL->addWidget(cbCheckType, 1, 0, 1, 2);
  right->addWidget(sum);

  auto* opts = new QGridLayout;
  lbOffset = new QLabel(QString::fromUtf8(T("Ofset (Hex)")), page);
  lbOffset->setObjectName("lbOffset");
  edOffset = new QLineEdit(QStringLiteral("0000"), page);
  edOffset->setObjectName("edOffset");
  edOffset->setMaxLength(8);
  auto offsetLimit = [this] {
    // As the core checks it: the chip's end, or the buffer's.
    const uint32_t chip = session_->buf.FullDeviceSize;
    return chip != 0 ? std::min(chip, ChipBuffer::kSize) : ChipBuffer::kSize;
  };
  auto* offsetCheck = new OffsetValidator(offsetLimit, edOffset);
  edOffset->setValidator(offsetCheck);
  connect(edOffset, &QLineEdit::inputRejected, this, [this, offsetCheck, offsetLimit] {
    if (const auto v = offsetCheck->Refused())
      Message(OffsetRefusedText(*v, offsetLimit()), kError);
    else
      Message(T("Ofset: tylko cyfry szesnastkowe (0-9, A-F)  "), kError);
  });
  opts->addWidget(lbOffset, 0, 0);
  opts->addWidget(edOffset, 0, 1);
  cbSkip_0xFF = new QCheckBox(QString::fromUtf8(T("Nie zapisuj 0xFF")), page);
  cbSkip_0xFF->setObjectName("cbSkip_0xFF");
  connect(cbSkip_0xFF, &QCheckBox::clicked, this, [this](bool on) { Skip0xFFClick(*session_, on); });
  cbFastPro = new QCheckBox(QString::fromUtf8(T("Szybkie programowanie")), page);
  cbFastPro->setObjectName("cbFastPro");
  connect(cbFastPro, &QCheckBox::clicked, this, [this](bool on) {
    session_->profile.FastProgram = session_->panel.cbFastPro_checked = on;
    RefreshSelectionDump(*session_);
    RenderPanel();
  });
  opts->addWidget(cbSkip_0xFF, 1, 0, 1, 2);
  opts->addWidget(cbFastPro, 2, 0, 1, 2);
  right->addLayout(opts);

  auto* timing = new QGroupBox(QString::fromUtf8(T("Czasy")), page);
  auto* tl = new QGridLayout(timing);
  tbTWP = new QSlider(Qt::Horizontal, timing);
  tbTWP->setObjectName("tbTWP");
  tbTWP->setProperty("Tag", 2);
  tbTWC = new QSlider(Qt::Horizontal, timing);
  tbTWC->setObjectName("tbTWC");
  tbTWC->setProperty("Tag", 1);
  for (QSlider* t : {tbTWP, tbTWC}) {
    t->setMinimum(1);
    t->setTickPosition(QSlider::TicksBelow);
  }
  edTWP = ReadOnlyEdit(timing, "edTWP", QStringLiteral(" 5 uS"));
  edTWC = ReadOnlyEdit(timing, "edTWC", QStringLiteral(" 20 uS"));
  for (QLineEdit* e : {edTWP, edTWC}) e->setMaximumWidth(90);
  tl->addWidget(new QLabel(QStringLiteral("tWP"), timing), 0, 0);
  tl->addWidget(tbTWP, 0, 1);
  tl->addWidget(edTWP, 0, 2);
  tl->addWidget(new QLabel(QStringLiteral("tWC"), timing), 1, 0);
  tl->addWidget(tbTWC, 1, 1);
  tl->addWidget(edTWC, 1, 2);
  auto onTrack = [this](QSlider* t) {
    if (guard_) return;
    // The panel keeps the bar where the user left it until the next selection.
    const bool twc = t->property("Tag").toInt() == 1;
    SetTrackTiming(*session_, !twc, t->value());
    (twc ? session_->panel.tbTWC : session_->panel.tbTWP).position = t->value();
    UpdateTimingReadouts();
  };
  connect(tbTWP, &QSlider::valueChanged, this, [this, onTrack] { onTrack(tbTWP); });
  connect(tbTWC, &QSlider::valueChanged, this, [this, onTrack] { onTrack(tbTWC); });
  right->addWidget(timing);

  // Family settings groups: one is shown at a time; each family builds its own.
  familyArea = new QWidget(page);
  familyArea->setObjectName("pFamily");
  familyLayout_ = new QVBoxLayout(familyArea);
  familyLayout_->setContentsMargins(0, 0, 0, 0);
  BuildFamilyGroups(*this);
  // The lock button lives in the MCS-51 group; winstat enables it.
  sbLockBit = familyArea->findChild<QToolButton*>("sbLockBit");
  // Loose options keep their own width: a click beside the caption is no click on them.
  for (QWidget* w : looseWidgets_) familyLayout_->addWidget(w, 0, Qt::AlignLeft);
  familyLayout_->addStretch();
  auto* familyScroll = new QScrollArea(page);
  familyScroll->setObjectName("pFamilyScroll");
  familyScroll->setFrameShape(QFrame::NoFrame);
  // Sized by FitFamilyArea: a resizable scroll area would squeeze a group
  // with wrapped text to its own width and cut the rest.
  familyScroll->setWidgetResizable(false);
  familyScroll->setWidget(familyArea);
  familyScroll->viewport()->installEventFilter(this);
  familyArea->installEventFilter(this);
  right->addWidget(familyScroll, 1);
  grid->addWidget(rightColumn_, 0, 1);
  grid->setColumnStretch(0, 1);
  FitRightColumn();

  connect(edOffset, &QLineEdit::textEdited, this, [this](const QString& t) {
    OffsetChanged(*session_, t.toStdString());
  });
  connect(edOffset, &QLineEdit::editingFinished, this, [this] {
    if (Busy()) return;
    edOffset->clearFocus();
    OffsetExit(*session_);
  });
}

void TfrmEprom::BuildBufferPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  progModel = new ProgGridModel(session_->buf, this);
  hexModel = new HexGridModel(session_->buf, this);
  auto make = [&](const char* name, QAbstractItemModel* model, const std::vector<int>& widths) {
    auto* t = new QTableView(page);
    t->setObjectName(name);
    t->setModel(model);
    t->setItemDelegate(new GridDelegate(t));
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(12);
    t->setFont(f);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(16);
    t->verticalHeader()->setMinimumSectionSize(16);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->horizontalHeader()->setFont(f);
    t->horizontalHeader()->setHighlightSections(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setWordWrap(false);
    t->setShowGrid(true);
    for (size_t c = 0; c < widths.size(); ++c) t->setColumnWidth(static_cast<int>(c), widths[c]);
    return t;
  };
  std::vector<int> progWidths{69, 33, 33, 33, 33, 33, 33, 33, 33, 140};
  std::vector<int> hexWidths(18, 16);
  hexWidths[0] = 69;
  hexWidths[17] = 140;
  ProgGrid = make("ProgGrid", progModel, progWidths);
  ProgGrid->setFixedHeight(241);
  HexGrid = make("HexGrid", hexModel, hexWidths);
  HexGrid->setProperty("caret", 0);
  // The grids on the left, the map of the whole chip beside them.
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  auto* grids = new QVBoxLayout;
  grids->setSpacing(2);
  grids->addWidget(ProgGrid);
  grids->addWidget(HexGrid, 1);
  row->addLayout(grids, 1);
  bufferMap = new BufferMapView(session_->buf, page);
  bufferMap->setToolTip(QString::fromUtf8(T("Mapa bufora: jasne bloki puste (0xFF), ciemne z danymi")));
  bufferMap->OnPick([this](uint32_t address) {
    const EditView view = CurrentEditView();
    ShowCell(view, std::min(address / view.unit, view.count ? view.count - 1 : 0));
  });
  row->addWidget(bufferMap);
  row->addStretch(0);
  v->addLayout(row, 1);
  // After a failed verify: every byte that differs, a click shows it in the grid.
  dkDifferences = new QDockWidget(QString::fromUtf8(T("Różnice")), this);
  dkDifferences->setObjectName("dkDifferences");
  auto* list = new QWidget(dkDifferences);
  auto* lv = new QVBoxLayout(list);
  lv->setContentsMargins(2, 2, 2, 2);
  lbDifferences = new QLabel(list);
  lbDifferences->setObjectName("lbDifferences");
  twDifferences = new QTableView(list);
  twDifferences->setObjectName("twDifferences");
  diffModel_ = new DifferencesModel(twDifferences);
  twDifferences->setModel(diffModel_);
  twDifferences->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twDifferences->setSelectionBehavior(QAbstractItemView::SelectRows);
  twDifferences->verticalHeader()->setVisible(false);
  twDifferences->verticalHeader()->setDefaultSectionSize(twDifferences->fontMetrics().height() + 4);
  twDifferences->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(twDifferences, &QTableView::clicked, this, [this](const QModelIndex& cell) {
    const uint32_t address = diffModel_->Address(cell.row());
    const EditView view = CurrentEditView();
    const uint32_t index = address - diffOffset_;
    ShowCell(view, std::min(index / view.unit, view.count ? view.count - 1 : 0));
  });
  lv->addWidget(lbDifferences);
  lv->addWidget(twDifferences, 1);
  dkDifferences->setWidget(list);
  // Below the pages: beside them it would take the width the tool bar and
  // the grid's columns need in a narrow window.
  addDockWidget(Qt::BottomDockWidgetArea, dkDifferences);
  dkDifferences->hide();
  ProgGrid->setVisible(false);
  // Typed bytes and characters; a click sets the caret in the character column.
  for (QTableView* t : {HexGrid, ProgGrid}) {
    t->installEventFilter(this);
    t->viewport()->installEventFilter(this);
    connect(t->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { nibble_ = 0; });
  }
}

void TfrmEprom::BuildConfigPage(QWidget* page) {
  auto* scroll = new QScrollArea(page);
  scroll->setWidgetResizable(true);
  configDump = new QWidget;
  configDump->setObjectName("pConfigDump");
  new QGridLayout(configDump);
  scroll->setWidget(configDump);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(scroll);
}

void TfrmEprom::BuildFloatingPanels(QWidget* central) {
  pProcess = new QFrame(central);
  pProcess->setObjectName("pProcess");
  static_cast<QFrame*>(pProcess)->setFrameShape(QFrame::Panel);
  static_cast<QFrame*>(pProcess)->setFrameShadow(QFrame::Raised);
  pProcess->setAutoFillBackground(true);
  auto* pv = new QGridLayout(pProcess);
  pProcessCap = new QLabel(QString::fromUtf8(T("Wykonanie")), pProcess);
  pProcessCap->setObjectName("pProcessCap");
  pProcessCap->setAlignment(Qt::AlignCenter);
  QFont capFont = pProcessCap->font();
  capFont.setBold(true);
  pProcessCap->setFont(capFont);
  gProcess = new Gauge(pProcess);
  btnCancel = new QPushButton(QString::fromUtf8(T("&Anuluj")), pProcess);
  btnCancel->setObjectName("btnCancel");
  btnCancel->installEventFilter(this);
  connect(btnCancel, &QPushButton::clicked, this, [this] { session_->CancelRequested = 1; });
  lbLoopPeak = new QLabel(QStringLiteral("loop peak"), pProcess);
  lbLoopPeak->setObjectName("lbLoopPeak");
  auto* lbTwp = new QLabel(QStringLiteral("twp peak"), pProcess);
  lbTwp->setObjectName("Label3");
  auto* lbTwc = new QLabel(QStringLiteral("twc peak"), pProcess);
  lbTwc->setObjectName("lbtwpp");
  pLoopp = new QLabel(pProcess);
  pLoopp->setObjectName("pLoopp");
  pTwpp = new QLabel(pProcess);
  pTwpp->setObjectName("pTwpp");
  pTwcp = new QLabel(pProcess);
  pTwcp->setObjectName("pTwcp");
  for (QLabel* l : {pLoopp, pTwpp, pTwcp}) {
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(60);
  }
  pv->addWidget(pProcessCap, 0, 0, 1, 3);
  pv->addWidget(gProcess, 1, 0, 1, 3);
  pv->addWidget(lbLoopPeak, 2, 0);
  pv->addWidget(lbTwp, 2, 1);
  pv->addWidget(lbTwc, 2, 2);
  pv->addWidget(pLoopp, 3, 0);
  pv->addWidget(pTwpp, 3, 1);
  pv->addWidget(pTwcp, 3, 2);
  pv->addWidget(btnCancel, 4, 1);
  pProcess->setGeometry(70, 240, 440, 150);
  pProcess->setVisible(false);

  pIDcode = new QGroupBox(QString::fromUtf8(T("Elektroniczne ID")), central);
  pIDcode->setObjectName("pIDcode");
  pIDcode->setAutoFillBackground(true);
  {
    // Code and name side by side, one row each for maker, chip and the two
    // lock or boot-block bytes.
    auto* g = new QGridLayout(pIDcode);
    g->setVerticalSpacing(3);
    const char* rows[][4] = {{"lbManufacID", T("Producent"), "edManufacID", "edManufacName"},
                             {"lbDeviceID", T("Kod układu"), "edDeviceID", "edDeviceName"},
                             {"lbLockbit", T("Blokada / Wypal Bit"), "edLockbit", "edLockMode"},
                             {"lbBootBlock2", T("Blokada / Wypal Bit"), "edBootBlockID", "edBootBlockID2"}};
    int r = 0;
    for (auto& row : rows) {
      auto* label = new QLabel(QString::fromUtf8(row[1]), pIDcode);
      label->setObjectName(row[0]);
      g->addWidget(label, r, 0);
      g->addWidget(ReadOnlyEdit(pIDcode, row[2]), r, 1);
      g->addWidget(ReadOnlyEdit(pIDcode, row[3]), r, 2);
      ++r;
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 2);
    auto* close = new QPushButton(QStringLiteral("OK"), pIDcode);
    close->setObjectName("btnOK_ID");
    connect(close, &QPushButton::clicked, pIDcode, &QWidget::hide);
    g->addWidget(close, r, 1, 1, 2);
    btnCFI = new QPushButton(U(T("CFI Query")), pIDcode);
    btnCFI->setObjectName("btnCFI");
    btnCFI->setVisible(false);
    connect(btnCFI, &QPushButton::clicked, this, &TfrmEprom::ShowCfiPanel);
    g->addWidget(btnCFI, r, 0);
  }
  pIDcode->setGeometry(122, 225, 360, 150);
  pIDcode->setVisible(false);

  pCFI = new QGroupBox(QString::fromUtf8(T("CFI ( Common Flash memory Interface )")), central);
  pCFI->setObjectName("pCFI");
  pCFI->setAutoFillBackground(true);
  {
    auto* v = new QVBoxLayout(pCFI);
    // One fixed header row above every CFI address up to 0x7F.
    sgCFI = new QTableWidget(kCfiGridRows - 1, kCfiGridColumns, pCFI);
    sgCFI->setObjectName("sgCFI");
    sgCFI->verticalHeader()->setVisible(false);
    sgCFI->verticalHeader()->setDefaultSectionSize(15);
    sgCFI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(sgCFI);
    auto* close = new QPushButton(U(T("Zamknij")), pCFI);
    close->setObjectName("btnCloseCFI");
    connect(close, &QPushButton::clicked, this, [this] {
      pCFI->hide();
      pIDcode->hide();
      btnCFI->hide();
    });
    v->addWidget(close);
  }
  pCFI->setGeometry(30, 28, 530, 400);
  pCFI->setVisible(false);

  pMoveAB = new QGroupBox(QString::fromUtf8(T("Przenieś dane ( A do B )")), central);
  pMoveAB->setObjectName("pMoveAB");
  pMoveAB->setAutoFillBackground(true);
  {
    auto* f = new QFormLayout(pMoveAB);
    edAdrs_A = new QLineEdit(QStringLiteral("0x0"), pMoveAB);
    edAdrs_A->setObjectName("edAdrs_A");
    edAdrs_B = new QLineEdit(QStringLiteral("0x0"), pMoveAB);
    edAdrs_B->setObjectName("edAdrs_B");
    edSizeMove = new QLineEdit(QStringLiteral("0x0"), pMoveAB);
    edSizeMove->setObjectName("edSizeMove");
    for (QLineEdit* e : {edAdrs_A, edAdrs_B, edSizeMove}) e->setMaxLength(8);
    f->addRow(QString::fromUtf8(T("Adres A (Hex)")), edAdrs_A);
    f->addRow(QString::fromUtf8(T("Adres B (Hex)")), edAdrs_B);
    f->addRow(QString::fromUtf8(T("Rozmiar (Hex)")), edSizeMove);
    auto* row = new QHBoxLayout;
    auto* go = new QPushButton(QString::fromUtf8(T("Przenieś A do B")), pMoveAB);
    go->setObjectName("btnMove");
    auto* cancel = new QPushButton(QString::fromUtf8(T("Anuluj")), pMoveAB);
    cancel->setObjectName("btnMoveCancel");
    connect(go, &QPushButton::clicked, this, [this] { MoveCommand(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
      HideMovePanel(*session_);
      RenderPanel();
    });
    int tag = 1;
    for (QLineEdit* e : {edAdrs_A, edAdrs_B, edSizeMove}) {
      connect(e, &QLineEdit::textEdited, this, [this, tag](const QString& t) {
        MoveFieldChanged(*session_, tag, t.toStdString());
      });
      connect(e, &QLineEdit::editingFinished, this, [this, tag] {
        MoveFieldExit(*session_, tag);
        RenderPanel();
      });
      ++tag;
    }
    row->addWidget(go);
    row->addWidget(cancel);
    f->addRow(row);
  }
  pMoveAB->setGeometry(176, 151, 260, 150);
  pMoveAB->setVisible(false);
}

void TfrmEprom::BuildDeviceMenu() {
  const Catalogue& cat = Catalogue::Get();
  std::function<void(QMenu*, int)> fill = [&](QMenu* menu, int parent) {
    for (int i : cat.Children(parent)) {
      const MenuEntry& e = cat.At(i);
      // A caption is shown verbatim: no "&" shortcut.
      const QString caption = QString::fromUtf8(T(e.caption.c_str())).replace('&', "&&");
      switch (e.kind) {
        case EntryKind::Separator:
          menu->addSeparator();
          break;
        case EntryKind::Group: {
          QMenu* sub = menu->addMenu(caption);
          // The menu itself, not only its entry: enabling the parent menu
          // would otherwise enable the entry again.
          sub->setEnabled(e.enabled);
          sub->menuAction()->setVisible(e.visible);
          fill(sub, i);
          break;
        }
        case EntryKind::Leaf: {
          QAction* a = menu->addAction(caption);
          a->setEnabled(e.enabled);
          a->setVisible(e.visible);
          a->setData(i);
          connect(a, &QAction::triggered, this, [this, i] { ChooseDevice(i); });
          break;
        }
      }
    }
  };
  fill(mnuDevice, -1);
}

// ------------------------------------------------------------ lifecycle ---

void TfrmEprom::StartUp() {
  Session& s = *session_;
  s.controls.cbPort = 0;
  s.controls.cb28FastErase = false;
  s.controls.cbCheckType = 0;
  s.controls.edOffset = "0000";
  SetBufferSize(s, 0);
  {
    QSettingsStore store;
    LoadSettings(s, store);
  }
  // Nothing selected (a first start, or a stored chip no longer known): the
  // option keeps its design-time caption until a chip names its own.
  if (s.buf.FullDeviceSize == 0) s.controls.cbSkip_0xFF_caption = T("Nie zapisuj 0xFF");
  resize(std::max(590, s.controls.frmEprom_width), std::max(480, s.controls.frmEprom_height));
  // The stored port is opened once the settings have named it (no probing of
  // LPT1 on the way to the virtual board).
  ChangePort(s.controls.cbPort);
  // The board starts in its idle state; a later change of port writes
  // nothing until the next operation (a printer may sit on that port).
  hw::PowerDown(s.hw);
  if (!s.hw.port.ActiveHW()) {
    // Shown once: the program still runs, and the virtual board needs no port.
    dialogs_->Error(this, QString::fromStdString(Format(T("Nie mogę otworzyć portu %s.\n\n%s\n\n"
                                                          "Port \"Symulator\" działa bez sprzętu."),
                                                        cbPort->currentText().toUtf8().constData(),
                                                        lastPortReason_.toUtf8().constData())));
  }
  ClearBuf(s, 1);
  winstat(s);
}

void TfrmEprom::ShutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  Session& s = *session_;
  hw::PowerDown(s.hw);
  s.controls.frmEprom_width = width();
  s.controls.frmEprom_height = height();
  QSettingsStore store;
  SaveSettings(s, store);
  if (board_) board_->SaveImage();
}

void TfrmEprom::closeEvent(QCloseEvent* event) {
  if (Busy()) {
    // The routine is still on the stack: it goes on while the user answers;
    // on Yes it is asked to stop and the window closes once it has returned.
    event->ignore();
    if (closeAsked_ || closePending_) return;
    closeAsked_ = true;
    dialogs_->AskLater(this, QString::fromUtf8(T("Przerwać operację i zamknąć?")), [this](bool yes) {
      closeAsked_ = false;
      if (!yes) return;
      if (!Busy()) {
        close();
        return;
      }
      session_->CancelRequested = 1;
      closePending_ = true;
    });
    return;
  }
  ShutDown();
  event->accept();
}

namespace {
// The one local file of a drag, empty when it carries anything else.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().first();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

constexpr int kRecentFiles = 8;
constexpr const char* kRecentSetting = "RecentFiles";
}  // namespace

void TfrmEprom::dragEnterEvent(QDragEnterEvent* event) {
  if (!Busy() && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TfrmEprom::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty() || Busy()) return;
  event->acceptProposedAction();
  LoadPath(path);
}

QStringList TfrmEprom::RecentFiles() const {
  QSettingsStore store;
  if (!store.Open()) return {};
  const auto v = store.ReadString(kRecentSetting);
  store.Close();
  return v ? QString::fromStdString(*v).split('\n', Qt::SkipEmptyParts) : QStringList();
}

void TfrmEprom::AddRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  const QString full = QFileInfo(path).absoluteFilePath();
  files.removeAll(full);
  files.prepend(full);
  while (files.size() > kRecentFiles) files.removeLast();
  QSettingsStore store;
  if (store.Open()) {
    store.WriteString(kRecentSetting, files.join('\n').toStdString());
    store.Close();
  }
  RenderRecentFiles();
}

void TfrmEprom::RenderRecentFiles() {
  mnuRecent->clear();
  const QStringList files = RecentFiles();
  int n = 0;
  for (const QString& f : files) {
    ++n;
    QAction* a = mnuRecent->addAction(QStringLiteral("&%1 %2").arg(n).arg(QString(f).replace('&', "&&")));
    a->setData(f);
    connect(a, &QAction::triggered, this, [this, f] { LoadPath(f); });
  }
  mnuRecent->setEnabled(!files.isEmpty());
}

bool TfrmEprom::eventFilter(QObject* watched, QEvent* event) {
  if (watched == btnCancel && event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      session_->CancelRequested = 1;
      return true;
    }
  }
  for (QTableView* grid : {HexGrid, ProgGrid}) {
    if (!grid) continue;
    if (watched == grid && event->type() == QEvent::KeyPress && GridKey(grid, static_cast<QKeyEvent*>(event)))
      return true;
    if (watched == grid->viewport() && event->type() == QEvent::MouseButtonPress)
      GridPressed(grid, static_cast<QMouseEvent*>(event));
  }
  if (familyArea && watched == familyArea->parentWidget() && event->type() == QEvent::Resize) FitFamilyArea();
  // A caption changed inside the group: sized again once its layout is.
  if (watched == familyArea && event->type() == QEvent::LayoutRequest)
    QMetaObject::invokeMethod(this, [this] { FitFamilyArea(); }, Qt::QueuedConnection);
  if (watched == edDevice && event->type() == QEvent::KeyPress && edDevice->isEnabled()) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Down:
        PopupDeviceMenu(edDevice->mapToGlobal(QPoint(0, edDevice->height())));
        return true;
      default:
        // A letter or digit starts a search by the marking on the chip.
        if (!key->text().isEmpty() && key->text().front().isLetterOrNumber() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
          QString marking = key->text();
          if (dialogs_->AskText(this, QString::fromUtf8(T("Znajdź układ")), QString::fromUtf8(T("Napis na układzie")),
                                marking))
            FindChipByMarking(marking);
          return true;
        }
    }
  }
  if (watched == edDevice && event->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::LeftButton && edDevice->isEnabled()) {
      // Just below the point pressed.
      PopupDeviceMenu(edDevice->mapToGlobal(press->position().toPoint() + QPoint(0, 30)));
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tilvar::gui
