#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QLayout>

#include "app/family_group.h"
#include "chips/spi/spi_state.h"
#include "chips/cat64lc/cat64lc.h"
#include "chips/microwire/microwire.h"
#include "chips/spi/spi.h"
#include "i18n/tr.h"

namespace tilvar::gui {

// The SPI group: which block the status register protects, and WPEN.
void BuildSerialEepromGroup(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("p25CxxxSetting", U(T(" Ustawienia SPI (25Cxxx) ")));
  auto* label = new QLabel(U(T("Zabezpiecz blok zapisu")), g);
  label->setObjectName("lb25CxxxBP");
  auto* list = new QComboBox(g);
  list->setObjectName("cb25CxxxBP");
  auto* wpen = new QCheckBox(U(T("WPEN ")), g);
  wpen->setObjectName("cbWPEN25C");
  wpen->setVisible(false);
  // A change made by the window while it renders a read's value is not the
  // user's: SpiStatusValue keeps what the chip held.
  auto changed = [&host, list, wpen] {
    if (host.Guarded()) return;
    Session& s = host.session();
    SpiOf(s).cb25CxxxBP_index = std::max(0, list->currentIndex());
    SpiOf(s).cbWPEN25C_checked = wpen->isChecked();
    cb25CxxxBPChange(s);
  };
  QObject::connect(list, &QComboBox::currentIndexChanged, g, changed);
  QObject::connect(wpen, &QCheckBox::toggled, g, changed);
  g->layout()->addWidget(label);
  g->layout()->addWidget(list);
  g->layout()->addWidget(wpen);
  host.OnRender([list, wpen](const Session& s) {
    const SpiState& c = SpiOf(s);
    QStringList items;
    for (const std::string& item : c.cb25CxxxBP_items) items << U(item);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
    if (shown != items) {
      list->clear();
      list->addItems(items);
    }
    list->setCurrentIndex(c.cb25CxxxBP_index);
    wpen->setVisible(c.cbWPEN25C_visible);
    wpen->setChecked(c.cbWPEN25C_checked);
  });
}

}  // namespace tilvar::gui
