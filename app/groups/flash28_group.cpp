#include <QCheckBox>
#include <QLayout>

#include "app/family_group.h"
#include "chips/flash28/flash28_state.h"
#include "chips/flash28/flash12v.h"
#include "chips/flash28/intel_flash.h"
#include "core/panel_hooks.h"
#include "i18n/tr.h"

namespace tilvar::gui {

void BuildFlash28Groups(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("pF28Settings", U(T(" Ustawienia 28F0x0... ")));
  auto* fastErase = new QCheckBox(U(T("Szybkie kasowanie")), g);
  fastErase->setObjectName("cb28FastErase");
  QObject::connect(fastErase, &QCheckBox::clicked, g, [&host](bool on) {
    Session& s = host.session();
    cb28FastEraseClick(s, on);
    RefreshSelectionDump(s);
    host.Render();
  });
  g->layout()->addWidget(fastErase);

  QGroupBox* gx = host.AddGroup("p28Fx00setting", U(" 28Fx00 "));
  auto* memMap = new QCheckBox(U(T("Kasowanie mapy pamięci 8KB/blok ")), gx);
  memMap->setObjectName("cbMemMap");
  QObject::connect(memMap, &QCheckBox::clicked, gx, [&host](bool on) {
    cbMemMapClick(host.session(), on);
    host.Render();
  });
  gx->layout()->addWidget(memMap);

  host.OnRender([fastErase, memMap](const Session& s) {
    fastErase->setChecked(s.controls.cb28FastErase);
    fastErase->setEnabled(Flash28Of(s).cb28FastErase_enabled);
    memMap->setChecked(s.controls.cbMemMap);
  });
}

}  // namespace tilvar::gui
