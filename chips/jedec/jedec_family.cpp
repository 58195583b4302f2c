// The JEDEC 5 V flash family: 29Fxxx / SST29VF (4), 39SF/49F / SST39 (12),
// MXIC (27), the boot-block parts with RESET/Vpp (23), and the 8/16-bit parts
// in byte mode (15) and in word mode behind the 16-bit adapter (45), and the
// sector protection tools of the MXIC (27) and ST/EON 29F0x0 parts (42, 43).
#include "chips/common/generic.h"
#include "chips/jedec/jedec.h"
#include "chips/jedec/jedec_state.h"
#include "chips/jedec/sector_protect.h"
#include "chips/common/word_bus.h"
#include "chips/jedec/word_flash.h"
#include "core/family.h"
#include "core/menu_rows.h"
#include "i18n/tr.h"

namespace tilvar {

// The family's part of the device menu (jedec_chips.cpp).
std::vector<MenuFragment> JedecMenus();

namespace {

// The boot-block group takes the caption its selection chose.
void BootBlockCaption(const Session& s, PanelState& p) { p.settingsCaption = JedecGroupOf(s).p49F00xsetting_caption; }

void Captions(Session& s, std::vector<std::string*>& out) {
  out.push_back(&JedecGroupOf(s).p49F00xsetting_caption);
  out.push_back(&JedecGroupOf(s).cbFujitsu_fastmode_caption);
}

}  // namespace

Family JedecFlashFamily() {
  Family f;
  f.name = "JEDEC flash";
  f.menus = JedecMenus();
  f.handlers = {{Handler::M29F, &M29F_Click, {DeviceType::Jedec29F, DeviceType::Jedec39SF, DeviceType::JedecMxic}},
                {Handler::AT49F00x, &AT49F00x_Click, {DeviceType::JedecBootBlock}},
                {Handler::Am29Fx00, &Am29Fx00_Click, {DeviceType::WordFlashByteMode}},
                {Handler::MBM29LV160, &MBM29LV160Click, {DeviceType::WordFlashWordMode}},
                {Handler::EN29F002T, &EN29F002T_Click,
                 {DeviceType::JedecUnprotectedSt, DeviceType::JedecUnprotectedEon, DeviceType::JedecUnprotectedOther}}};
  const PanelRule plain{"", "", true, true};
  const PanelRule wordFlash{"p49F00xsetting", " 29Fx00 [ pin RESET/Vpp (12V) ] ", true, true};
  f.rows = {
      {{DeviceType::Jedec29F},
       {Run(GenericRead), Run(JedecProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(JedecChipErase),
        Run(JedecIdForm1)},
       plain, IdRead::At5V},
      {{DeviceType::JedecMxic},
       {Run(GenericRead), Run(JedecProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(JedecChipErase),
        Run(JedecIdForm1)},
       {"pMXICF29040", TN(" MXIC-29Fxxx Blokada sektorów  "), true, true}, IdRead::At5V},
      {{DeviceType::Jedec39SF},
       {Run(GenericRead), Run(JedecProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(JedecChipErase),
        Run(JedecIdForm2)},
       plain, IdRead::At5V},
      {{DeviceType::JedecBootBlock},
       {Run(GenericRead), Run(JedecBootBlockProgram), Run(GenericVerify), Run(GenericBlankCheck),
        Run(JedecChipErase), Run(JedecIdForm2)},
       {"p49F00xsetting", "", true, true, false, false, 0, &BootBlockCaption}, IdRead::AsProgram},
      {{DeviceType::WordFlashByteMode},
       {Run(GenericRead), Run(ByteModeProgram), Run(GenericVerify), Run(GenericBlankCheck), Run(ByteModeChipErase),
        Run(ByteModeId)},
       wordFlash},
      {{DeviceType::WordFlashWordMode},
       {Run(WordRead), Run(WordProgram), Run(WordVerify), Run(WordBlankCheck), Run(WordChipErase), Run(WordId)},
       wordFlash},
      // The ST/EON parts only protect and unprotect: their panel does it all.
      {{DeviceType::JedecUnprotectedSt, DeviceType::JedecUnprotectedEon}, {kNothing, kNothing, kNothing, kM1, kM2, kNothing},
       {"pMXICF29040", TN(" 29Fxx Sektory bez blokady")}},
  };
  f.tools = {
      {"sector-read", T("Odczytaj"), {DeviceType::JedecMxic}, &MxicReadTool},
      {"sector-protect", T("Zablokuj"), {DeviceType::JedecMxic}, &MxicProtectTool},
      {"sector-unprotect", T("Odblokuj"), {DeviceType::JedecMxic}, &MxicUnprotectTool},
      {"protect-all", T("1. Zabezpiecz wszystkie"), {DeviceType::JedecUnprotectedSt, DeviceType::JedecUnprotectedEon}, &ProtectAllStep},
      {"verify-protected", T("2. Weryfikuj zabezpieczone"), {DeviceType::JedecUnprotectedSt, DeviceType::JedecUnprotectedEon}, &VerifyProtectedStep},
      {"unprotect-all", T("3. Wszystkie nie zabezpieczone"), {DeviceType::JedecUnprotectedSt, DeviceType::JedecUnprotectedEon}, &UnprotectAllStep},
      {"verify-unprotected", T("4. Weryfikuj nie zabezpieczone"), {DeviceType::JedecUnprotectedSt, DeviceType::JedecUnprotectedEon}, &VerifyUnprotectedStep},
  };
  f.captions = &Captions;
  return f;
}

}  // namespace tilvar
