// Settings groups of the families still to be built: each family moves its
// builder to a file of its own and names it in app/family_groups.cpp.
#include <QCheckBox>
#include <QComboBox>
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
  host.AddGroup("p25CxxxSetting", U(T(" Ustawienia SPI (25Cxxx) ")));
  BuildFirmwareHubGroup(host);
}

}  // namespace tilvar::gui
