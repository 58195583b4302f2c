#include <QLayout>
#include <QRadioButton>

#include "app/family_group.h"
#include "chips/i2c/i2c_state.h"
#include "chips/i2c/i2c.h"
#include "i18n/tr.h"

namespace tilvar::gui {

void BuildI2cGroup(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("p24CSettings", U(T(" Ustawienia 24Cxxx ")));
  auto* high = new QRadioButton(U(T("Dip 7 poziom H ( Blokada aktywna )")), g);
  high->setObjectName("rbPin7H");
  auto* low = new QRadioButton(U(T("Dip 7 poziom L ( Normalny Odczyt/Zapis )")), g);
  low->setObjectName("rbPin7L");
  QObject::connect(high, &QRadioButton::clicked, g, [&host] {
    rbPin7HighClick(host.session());
    host.Render();
  });
  QObject::connect(low, &QRadioButton::clicked, g, [&host] {
    rbPin7LowClick(host.session());
    host.Render();
  });
  g->layout()->addWidget(high);
  g->layout()->addWidget(low);
  host.OnRender([high, low](const Session& s) {
    high->setChecked(I2cOf(s).rbPin7High_checked);
    low->setChecked(I2cOf(s).rbPin7Low_checked);
  });
}

}  // namespace tilvar::gui
