// The microcontrollers' settings groups: MCS-51 lock bits, auto erase/lock
// and the SPI option; AVR lock mode and fuse bits.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "app/family_group.h"
#include "chips/mcs51/mcs51_state.h"
#include "chips/avr/avr_state.h"
#include "chips/avr/avr.h"
#include "chips/mcs51/mcs51.h"
#include "i18n/tr.h"

namespace tilvar::gui {

namespace {

QToolButton* ToolButton(QWidget* parent, const char* name, const char* text, const char* hint, FamilyGroupHost& host,
                        const char* tool) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(U(text));
  b->setToolTip(U(hint));
  QObject::connect(b, &QToolButton::clicked, parent, [&host, tool] {
    if (const Tool* t = FindTool(host.session(), tool)) host.RunTool(*t);
  });
  return b;
}

QLineEdit* ReadOnly(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  return e;
}

void BuildMcs51Group(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("pMCS51Setting", U(T(" MCS-51 Bit blokady ")));
  const char* names[] = {"rbLock0", "rbLock1", "rbLock12", "rbLock123"};
  const char* captions[] = {T("Bez blokady"), T("Bit blokady 1          (MOVC)"), T("Bit blokady 1+2      (Weryfikacja)"),
                            T("Bit blokady 1+2+3  (EXEc)")};
  std::array<QRadioButton*, 4> radios{};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(U(captions[i]), g);
    r->setObjectName(names[i]);
    QObject::connect(r, &QRadioButton::clicked, g, [&host, i] {
      // The panel too: a later redraw checks the radio it names.
      Session& s = host.session();
      s.controls.mcs51_ModeLock = s.panel.lockRadio = i;
    });
    radios[static_cast<size_t>(i)] = r;
    g->layout()->addWidget(r);
  }
  auto* autoErase = new QCheckBox(U(T("Auto kasowanie")), g);
  autoErase->setObjectName("cbAutoErase");
  QObject::connect(autoErase, &QCheckBox::clicked, g, [&host](bool on) { Mcs51Of(host.session()).cbAutoErase = on; });
  auto* autoLock = new QCheckBox(U(T("Auto bit blokady")), g);
  autoLock->setObjectName("cbAutoLockBit");
  QObject::connect(autoLock, &QCheckBox::clicked, g, [&host](bool on) { Mcs51Of(host.session()).cbAutoLockBit = on; });
  g->layout()->addWidget(autoErase);
  g->layout()->addWidget(autoLock);
  g->layout()->addWidget(ToolButton(g, "sbLockBit", T("LB"), T("Zastosuj wybraną blokadę"), host, "lock"));

  auto* spi = new QGroupBox(U(T(" Włącz/Wyłącz SPI ")), g);
  spi->setObjectName("cbMCS51spi");
  auto* spiLayout = new QVBoxLayout(spi);
  auto* spiOn = new QRadioButton(U(T("SPI włączone")), spi);
  spiOn->setObjectName("rbMCS51SPIon");
  auto* spiOff = new QRadioButton(U(T("SPI Wyłączone")), spi);
  spiOff->setObjectName("rbMCS51SPIoff");
  QObject::connect(spiOn, &QRadioButton::clicked, spi, [&host] { Mcs51Of(host.session()).rbMCS51SPIoff = false; });
  QObject::connect(spiOff, &QRadioButton::clicked, spi, [&host] { Mcs51Of(host.session()).rbMCS51SPIoff = true; });
  spiLayout->addWidget(spiOn);
  spiLayout->addWidget(spiOff);
  auto* write = ToolButton(spi, "sbMCS51_wrSPI", T("Zatwierdź SPI"), T("Zatwierdź SPI"), host, "spi");
  write->setToolButtonStyle(Qt::ToolButtonTextOnly);
  spiLayout->addWidget(write);
  g->layout()->addWidget(spi);

  auto* lockRead = ReadOnly(g, "edRdLB");
  g->layout()->addWidget(lockRead);

  // The diagnostic read-outs of the context.
  auto* diag = new QWidget(g);
  diag->setObjectName("tsMcs51Diag");
  auto* grid = new QGridLayout(diag);
  const char* diagNames[] = {"ed51at89S", "ed51tWP", "ed51tWC", "ed51Pulses", "ed51type", "ed51tWPb",
                             "ed51tWPe", "ed51ird_lbit", "ed51sig_Lbit", "ed51tErase", "ed51LockBit"};
  std::array<QLineEdit*, 11> diagEdits{};
  for (int i = 0; i < 11; ++i) {
    grid->addWidget(new QLabel(U(diagNames[i] + 4), diag), i / 4, (i % 4) * 2);
    diagEdits[static_cast<size_t>(i)] = ReadOnly(diag, diagNames[i]);
    grid->addWidget(diagEdits[static_cast<size_t>(i)], i / 4, (i % 4) * 2 + 1);
  }
  g->layout()->addWidget(diag);

  host.OnRender([=](const Session& s) {
    if (s.panel.lockRadio >= 0 && s.panel.lockRadio < 4) radios[static_cast<size_t>(s.panel.lockRadio)]->setChecked(true);
    radios[3]->setEnabled(Mcs51Of(s).rbLock123_enabled);
    autoErase->setChecked(Mcs51Of(s).cbAutoErase);
    autoLock->setChecked(Mcs51Of(s).cbAutoLockBit);
    spi->setVisible(Mcs51Of(s).cbMCS51spi_visible);
    (Mcs51Of(s).rbMCS51SPIoff ? spiOff : spiOn)->setChecked(true);
    lockRead->setText(U(Mcs51Of(s).edRdLB));
    const Mcs51Readouts r = Mcs51ReadoutTexts(s);
    const std::string* texts[] = {&r.ed51at89S, &r.ed51tWP,      &r.ed51tWC,      &r.ed51Pulses,
                                  &r.ed51type,  &r.ed51tWPb,     &r.ed51tWPe,     &r.ed51ird_lbit,
                                  &r.ed51sig_Lbit, &r.ed51tErase, &r.ed51LockBit};
    for (size_t i = 0; i < diagEdits.size(); ++i) diagEdits[i]->setText(U(*texts[i]));
  });
}

void BuildAvrGroup(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("pAVRsetting", U(T(" AVR 8-bit RISC Blokada/Wypal bit ")));
  g->layout()->addWidget(new QLabel(U(T("Tryb")), g));
  const char* names[] = {"rbAVRm1", "rbAVRm2", "rbAVRm3"};
  const char* captions[] = {T("1. Programowanie bez blokady"), T("2. Dalsze programowanie Flash/EEPROM jest nieaktywne"),
                            T("3. Tak samo jak punkt 2, lecz z weryfikacją nieaktywności")};
  std::array<QRadioButton*, 3> modes{};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(U(captions[i]), g);
    r->setObjectName(names[i]);
    QObject::connect(r, &QRadioButton::clicked, g, [&host, i] { AvrOf(host.session()).LockMode = i + 1; });
    modes[static_cast<size_t>(i)] = r;
    g->layout()->addWidget(r);
  }
  g->layout()->addWidget(ToolButton(g, "sbAVRlockbit", T("LB"), T("Zablokowanie układu"), host, "avr-lock"));
  const char* boxNames[] = {"cbFbit0", "cbFbit1", "cbFbit2", "cbFbit3", "cbFbit4", "cbFbit5"};
  const char* boxCaptions[] = {"", T("CKSEL1"), T("CKSEL2 "), T("BODEN"), T("BODLEVEL"), T("SPIEN")};
  std::array<QCheckBox*, 6> boxes{};
  auto* row = new QHBoxLayout;
  for (int tag = 5; tag >= 0; --tag) {
    auto* b = new QCheckBox(U(boxCaptions[tag]), g);
    b->setObjectName(boxNames[tag]);
    QObject::connect(b, &QCheckBox::clicked, g, [&host, tag](bool on) {
      AvrFuseBox(host.session(), tag, on);
      host.Render();
    });
    boxes[static_cast<size_t>(tag)] = b;
    row->addWidget(b);
  }
  static_cast<QVBoxLayout*>(g->layout())->addLayout(row);
  auto* fuse = ReadOnly(g, "edEPRFuse");
  g->layout()->addWidget(fuse);
  auto* burn = ToolButton(g, "bbAVRfuse", T("Wypal bit"), T("Wypal bit"), host, "avr-fuse");
  burn->setToolButtonStyle(Qt::ToolButtonTextOnly);
  g->layout()->addWidget(burn);
  host.OnRender([=](const Session& s) {
    const int mode = AvrOf(s).LockMode;
    if (mode >= 1 && mode <= 3) modes[static_cast<size_t>(mode - 1)]->setChecked(true);
    boxes[0]->setText(U(AvrOf(s).cbFbit0_caption));
    for (int tag = 0; tag < 6; ++tag) {
      boxes[static_cast<size_t>(tag)]->setChecked((AvrOf(s).FuseValue >> tag) & 1);
      if (tag >= 1 && tag <= 4) boxes[static_cast<size_t>(tag)]->setEnabled(AvrOf(s).fuseBoxes1to4_enabled);
    }
    fuse->setText(U(AvrOf(s).edEPRFuse));
  });
}

}  // namespace

void BuildMcuGroups(FamilyGroupHost& host) {
  BuildMcs51Group(host);
  BuildAvrGroup(host);
}

}  // namespace tilvar::gui
