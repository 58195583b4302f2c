#include <QLabel>
#include <QLayout>

#include "app/family_group.h"
#include "i18n/tr.h"

namespace tilvar::gui {

void BuildEpromGroup(FamilyGroupHost& host) {
  QGroupBox* g = host.AddGroup("p27CSettings", U(" EPROM "));
  g->layout()->addWidget(new QLabel(U(T("Ustaw przełączniki i zworę jak na rysunku")), g));
}

}  // namespace tilvar::gui
