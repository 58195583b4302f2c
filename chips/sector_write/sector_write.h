// Sector-write flash: the AT29C / AE29F parts (DeviceType 9) and the Winbond
// W29EE/W29C and SST PH29EE parts (22), written a sector at a time under
// software data protection. Read, verify and blank check are the generic
// parallel routines.
#pragma once
#include <cstdint>

#include "core/selection.h"
#include "i18n/tr.h"

namespace tilvar {

void AT29C_Click(Session& s, const MenuItem& item);
// The sector-size box (group p29CxxxSetting) is the EEPROM family's
// cbSsizeChange: the sector write takes SectorSize bytes a sector.

void SectorProgram(Session& s);      // 9, 22
void SectorChipErase(Session& s);    // 9, 22
void SectorIdAtmel(Session& s);      // 9: AA/55/90, boot-block lockout bytes
void SectorIdWinbond(Session& s);    // 22: AA/55/80/AA/55/60

// The texts the selection shows.
inline constexpr const char* kInterferenceWarning =
    TN("Wyłącz programy które mogą zakłócić lub przerwać\nprawidłowe działanie funkcji programatora            ");
inline constexpr const char* kAt29c256Jumper = TN(" TRK9/A/B ustaw zworę   \n\n Tilvar PCB short ZIF32  Pin3 <-> Pin31\n");

}  // namespace tilvar
