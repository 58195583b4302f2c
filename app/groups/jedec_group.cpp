#include <QCheckBox>
#include <QLayout>

#include "app/family_group.h"
#include "chips/jedec/jedec_state.h"
#include "chips/jedec/jedec.h"
#include "i18n/tr.h"

namespace tilvar::gui {

void BuildJedecGroups(FamilyGroupHost& host) {
  QGroupBox* g49 = host.AddGroup("p49F00xsetting", U(" 49F00x   [ pin #RESET/Vpp (12V) ]"));
  auto* protect = new QCheckBox(U(T("Tymczasowy sektor bez blokady")), g49);
  protect->setObjectName("cbProtect");
  QObject::connect(protect, &QCheckBox::clicked, g49, [&host](bool on) {
    cbProtectClick(host.session(), on);
    host.Render();
  });
  g49->layout()->addWidget(protect);

  // The command-address and fast-mode options sit beside the groups: several
  // flash families show them.
  auto* seq = new QCheckBox(U("( 5555,2AAA,5555,.. )"), host.Area());
  seq->setObjectName("cb5555");
  seq->setVisible(false);
  QObject::connect(seq, &QCheckBox::clicked, seq, [&host](bool on) {
    cb5555Click(host.session(), on);
    host.Render();
  });
  auto* fast = new QCheckBox(U(T("Szybki tryb programowania (ST)   ")), host.Area());
  fast->setObjectName("cbFujitsu_fastmode");
  fast->setVisible(false);
  QObject::connect(fast, &QCheckBox::clicked, fast, [&host](bool on) { cbFujitsu_fastmodeClick(host.session(), on); });
  host.AddLoose(seq);
  host.AddLoose(fast);

  host.OnRender([=](const Session& s) {
    seq->setVisible(s.controls.cb5555_visible);
    seq->setText(U(s.controls.cb5555_caption));
    seq->setChecked(s.profile.SequMode);
    fast->setVisible(s.controls.cbFujitsu_fastmode_visible);
    if (!JedecGroupOf(s).cbFujitsu_fastmode_caption.empty()) fast->setText(U(JedecGroupOf(s).cbFujitsu_fastmode_caption));
    fast->setChecked(s.profile.FujitsuFastMode);
    protect->setChecked(s.profile.At49F00xMode);
    protect->setEnabled(s.controls.cbProtect_enabled);
  });
}

}  // namespace tilvar::gui
