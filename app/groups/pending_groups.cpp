// Settings groups of the families still to be built: each family moves its
// builder to a file of its own and names it in app/family_groups.cpp.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/family_group.h"
#include "core/panel_hooks.h"
#include "core/selection.h"
#include "hw/clock.h"
#include "i18n/tr.h"

namespace tilvar::gui {

namespace {

void BuildF28Group(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("pF28Settings", U(T(" Ustawienia 28F0x0... ")));
  auto* fastErase = new QCheckBox(U(T("Szybkie kasowanie")), g);
  fastErase->setObjectName("cb28FastErase");
  QObject::connect(fastErase, &QCheckBox::clicked, g, [&host](bool on) {
    Session& s = host.session();
    s.controls.cb28FastErase = on;
    s.profile.QuickErase = on;
    RefreshSelectionDump(s);
    host.Render();
  });
  g->layout()->addWidget(fastErase);
  host.OnRender([fastErase](const Session& s) { fastErase->setChecked(s.controls.cb28FastErase); });
}

void BuildFirmwareHubGroup(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("pFirwareHubSetting", U(" HUB / LPC "));
  g->layout()->addWidget(new QLabel(U(T("R\\C czas opóźnienia  (Wł-Wył Vcc)")), g));
  auto* row = new QHBoxLayout;
  auto* track = new QSlider(Qt::Horizontal, g);
  track->setObjectName("tbRCtime");
  track->setRange(10, 500);
  track->setValue(host.session().PowerOnDelayTicks);
  auto* readout = new QLineEdit(U(" 100 uS"), g);
  readout->setObjectName("edRCtime");
  readout->setReadOnly(true);
  readout->setMaximumWidth(90);
  QObject::connect(track, &QSlider::valueChanged, g, [&host, readout](int position) {
    host.session().PowerOnDelayTicks = position;
    readout->setText(U(hw::RcTimeText(position)));
  });
  row->addWidget(track, 1);
  row->addWidget(readout);
  static_cast<QVBoxLayout*>(g->layout())->addLayout(row);
}

}  // namespace

void BuildPendingGroups(FamilyGroupHost& host) {
  BuildF28Group(host);
  host.AddGroup("p25CxxxSetting", U(T(" Ustawienia SPI (25Cxxx) ")));
  host.AddGroup("p28Fx00setting", U(" 28Fx00 "));
  BuildFirmwareHubGroup(host);
}

}  // namespace tilvar::gui
