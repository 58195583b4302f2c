#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "app/family_group.h"
#include "chips/eeprom/eeprom.h"
#include "i18n/tr.h"

namespace tilvar::gui {

// The page (sector) size of the AT28C page write, shared with the
// sector-write flash.
void BuildEepromGroups(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("p29CxxxSetting", U(T(" AT28C/29Cxxx Programowanie sektora ")));
  g->layout()->addWidget(new QLabel(U(T("Rozmiar sektora")), g));
  auto* size = new QComboBox(g);
  size->setObjectName("cbSsize");
  size->addItems({" 64", " 128", " 256", " 512", " 1024", " 2048"});
  QObject::connect(size, &QComboBox::currentIndexChanged, g, [&host](int index) {
    if (host.Guarded()) return;
    cbSsizeChange(host.session(), index);
    host.Render();
  });
  g->layout()->addWidget(size);
  auto* unprotected = new QPushButton(U(T("Bez zabezpieczenia danych")), g);
  unprotected->setObjectName("Button14");
  QObject::connect(unprotected, &QPushButton::clicked, g, [&host] {
    // Asked, and nothing more: whether to send a disable sequence is not settled.
    (void)host.session().ui.OkCancelBox(T("Potwierdź czy na pewno bez zabezpieczenia ?     "));
  });
  g->layout()->addWidget(unprotected);
  host.OnRender([size](const Session& s) {
    if (s.panel.cbSsizeIndex >= 0) size->setCurrentIndex(s.panel.cbSsizeIndex);
  });
}

}  // namespace tilvar::gui
