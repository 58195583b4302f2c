#include "app/test_page.h"

#include "app/board_view.h"
#include "core/panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar::gui {

namespace {
// ZIF pins of A0..A18 and D0..D7 in the test setting of the switches.
constexpr int kAddressPins[19] = {12, 11, 10, 9, 8, 7, 6, 5, 27, 26, 23, 25, 4, 28, 29, 3, 2, 30, 31};
constexpr int kDataPins[8] = {13, 14, 15, 17, 18, 19, 20, 21};

QString Signal(int pin) {
  for (int k = 0; k < 19; ++k)
    if (kAddressPins[k] == pin) return QStringLiteral("A%1").arg(k);
  for (int k = 0; k < 8; ++k)
    if (kDataPins[k] == pin) return QStringLiteral("D%1").arg(k);
  return {};
}

QString Caption(int pin) {
  switch (pin) {
    case 1: return QStringLiteral("1- Vpp");
    case 16: return QStringLiteral("16- Gnd");
    case 22: return QStringLiteral("CE  -22");
    case 24: return QStringLiteral("OE -24");
    case 32: return QStringLiteral("Vcc -32");
    default: break;
  }
  return pin <= 16 ? QStringLiteral("%1- %2").arg(pin).arg(Signal(pin)) : QStringLiteral("%1 -%2").arg(Signal(pin)).arg(pin);
}
}  // namespace

TestPageWidget::TestPageWidget(hw::Programmer& hw, QWidget* parent) : QWidget(parent), hw_(hw) {
  setObjectName("pTest");
  auto* top = new QHBoxLayout(this);

  // The socket: pins 1..16 down the left, 32..17 down the right.
  auto* socket = new QGroupBox(QStringLiteral(" ZIF 32 "), this);
  auto* grid = new QGridLayout(socket);
  grid->setVerticalSpacing(1);
  for (int pin = 1; pin <= 32; ++pin) {
    auto* box = new QCheckBox(Caption(pin), socket);
    box->setObjectName(QStringLiteral("cbPin%1").arg(pin));
    pins_[pin] = box;
    if (pin <= 16) {
      grid->addWidget(box, pin - 1, 0);
    } else {
      box->setLayoutDirection(Qt::RightToLeft);
      grid->addWidget(box, 32 - pin, 2);
    }
    connect(box, &QCheckBox::clicked, this, [this] { Apply(); });
  }
  auto* body = new QLabel(socket);
  body->setMinimumWidth(40);
  body->setStyleSheet("background: #2d6b2d; border: 1px solid #123;");
  grid->addWidget(body, 0, 1, 16, 1);
  pins_[16]->setEnabled(false);
  for (int k = 0; k < 19; ++k) address_[k] = pins_[kAddressPins[k]];
  for (int k = 0; k < 8; ++k) data_[k] = pins_[kDataPins[k]];
  top->addWidget(socket);

  auto* right = new QVBoxLayout;
  // How the switches must stand for the test, drawn as on the settings page.
  auto* setting = new QGroupBox(QString::fromUtf8(T("Ustawienia dla testów programatora")), this);
  setting->setObjectName("gbTestSwitches");
  auto* settingLayout = new QVBoxLayout(setting);
  settingLayout->setContentsMargins(4, 2, 4, 2);
  switches_ = new DipSwitchView(setting);
  switches_->setObjectName("dipTest");
  switches_->setToolTip(QString::fromUtf8(T("Ustawienia dla testów programatora")));
  settingLayout->addWidget(switches_);
  right->addWidget(setting, 1);  // the picture grows with the window
  ShowBoard(false);
  auto* outs = new QGroupBox(this);
  auto* form = new QGridLayout(outs);
  edAdresOut_ = new QLineEdit(outs);
  edAdresOut_->setObjectName("edAdresOut");
  edDataOut_ = new QLineEdit(outs);
  edDataOut_->setObjectName("edDataOut");
  edSerialin_ = new QLineEdit(outs);
  edSerialin_->setObjectName("edSerialin");
  for (auto* e : {edAdresOut_, edDataOut_, edSerialin_}) e->setReadOnly(true);
  lbData_ = new QLabel(QString::fromUtf8(T("Dane we")), outs);
  lbData_->setObjectName("lbData");
  form->addWidget(new QLabel(QString::fromUtf8(T("Adres")), outs), 0, 0);
  form->addWidget(edAdresOut_, 0, 1);
  form->addWidget(lbData_, 1, 0);
  form->addWidget(edDataOut_, 1, 1);
  form->addWidget(new QLabel(QStringLiteral("Serial In (/Busy Pin11 )"), outs), 2, 0);
  form->addWidget(edSerialin_, 2, 1);
  right->addWidget(outs);

  auto* buttons = new QGridLayout;
  const char* captions[] = {"0x00000", "0x2AAAA", "0x55555", "0x7FFFF", "0x00", "0xAA", "0x55", "0xFF",
                            T("Usuń wszystko"), T("Odczyt danych")};
  for (int tag = 1; tag <= 10; ++tag) {
    auto* b = new QPushButton(QString::fromUtf8(captions[tag - 1]), this);
    b->setObjectName(QStringLiteral("btnA0A18_%1").arg(tag));
    b->setProperty("Tag", tag);
    connect(b, &QPushButton::clicked, this, [this, tag] { Button(tag); });
    buttons->addWidget(b, (tag - 1) / 2, (tag - 1) % 2);
  }
  right->addLayout(buttons);
  cbSerialOut_ = new QCheckBox(QStringLiteral("Serial Out (D0 Pin2)"), this);
  cbSerialOut_->setObjectName("cbSerialOut");
  connect(cbSerialOut_, &QCheckBox::clicked, this, [this] { SerialOutClick(); });
  right->addWidget(cbSerialOut_);
  auto* raw = new QHBoxLayout;
  auto* b16 = new QPushButton(QStringLiteral("16"), this);
  b16->setObjectName("btn16");
  auto* b17 = new QPushButton(QStringLiteral("17"), this);
  b17->setObjectName("btn17");
  connect(b16, &QPushButton::clicked, this, [this] { Button16(); });
  connect(b17, &QPushButton::clicked, this, [this] { Button17(); });
  raw->addWidget(b16);
  raw->addWidget(b17);
  right->addLayout(raw);
  right->addStretch();
  top->addLayout(right);
}

void TestPageWidget::ShowBoard(bool trk9) {
  const DipImages images = DipImagesFor(TestDipText(), trk9);
  SwitchPicture p;
  p.levers = images.dip;
  p.jumper = images.jumper;
  p.trk9 = trk9;
  switches_->SetPicture(p);
}

void TestPageWidget::Apply() {
  if (applying_) return;
  hw::TestPage page;
  for (int k = 0; k < 19; ++k)
    if (address_[k]->isChecked()) page.address |= 1u << k;
  for (int k = 0; k < 8; ++k)
    if (data_[k]->isChecked()) page.data |= static_cast<uint8_t>(1u << k);
  page.vpp = Pin(1)->isChecked();
  page.ce = Pin(22)->isChecked();
  page.oe = Pin(24)->isChecked();
  page.vcc = Pin(32)->isChecked();
  const hw::TestPageReadout out = hw::ApplyTestPage(hw_, page);
  for (auto* d : data_) d->setEnabled(out.driving);
  edAdresOut_->setText(QString::fromStdString(Format(" 0x%.5X", out.address)));
  lbData_->setText(out.driving ? QString::fromUtf8(T("Dane wy ")) : QString::fromUtf8(T("Dane we")));
  edDataOut_->setText(QString::fromStdString(Format(" 0x%.2X", out.data)));
  edSerialin_->setText(QString::number(out.serialIn));
}

void TestPageWidget::SetAddress(uint32_t value) {
  for (int k = 0; k < 19; ++k) address_[k]->setChecked((value >> k) & 1u);
}

void TestPageWidget::SetData(uint8_t value) {
  for (int k = 0; k < 8; ++k) data_[k]->setChecked((value >> k) & 1u);
}

void TestPageWidget::Button(int tag) {
  applying_ = true;
  switch (tag) {
    case 1: SetAddress(0x00000); break;
    case 2: SetAddress(0x2AAAA); break;
    case 3: SetAddress(0x55555); break;
    case 4: SetAddress(0x7FFFF); break;
    case 5: case 6: case 7: case 8: {
      const uint8_t values[] = {0x00, 0xAA, 0x55, 0xFF};
      SetData(values[tag - 5]);
      Pin(24)->setChecked(true);
      break;
    }
    case 9:
      SetAddress(0);
      SetData(0);
      for (int pin : {1, 24, 31, 32}) Pin(pin)->setChecked(false);
      break;
    case 10: Pin(24)->setChecked(false); break;
    default: break;
  }
  applying_ = false;
  Apply();
}

void TestPageWidget::SerialOutClick() {
  applying_ = true;
  Pin(32)->setChecked(true);
  Pin(24)->setChecked(true);
  applying_ = false;
  hw::SetControl(hw_, hw::kC2, true);
  hw::DelayTicks(hw_, 1000);
  const bool on = cbSerialOut_->isChecked();
  data_[0]->setChecked(on);
  hw_.port.DataShadow = on ? (hw_.port.DataShadow | hw::kD0) : (hw_.port.DataShadow & ~hw::kD0);
  hw_.port.WriteData();
  hw::DelayTicks(hw_, 100);
  Apply();
}

void TestPageWidget::Button16() {
  hw::SetControl(hw_, hw::kC1, false);
  hw::DelayTicks(hw_, 50);
  hw::SetControl(hw_, hw::kC1, true);
  hw_.port.PortWrite(hw_.port.DataPort, 0xAA);
  hw::DelayTicks(hw_, 100);
  hw_.port.PortWrite(hw_.port.DataPort, 0x00);
}

void TestPageWidget::Button17() {
  hw::SetControl(hw_, hw::kC1, false);
  hw::DelayTicks(hw_, 500);
  hw_.port.PortWrite(hw_.port.DataPort, 0x55);
  hw::SetControl(hw_, hw::kC1, true);
  hw::DelayTicks(hw_, 1000);
}

}  // namespace tilvar::gui
