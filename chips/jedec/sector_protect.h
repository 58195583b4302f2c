// Sector protection: the MXIC 29F00x/29F040 sector grid with its three tools
// (DeviceType 27) and the four-step panel of the ST/EON 29F0x0 parts (42, 43)
// that protect and unprotect every sector with high voltage brought by jumper
// wires.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "chips/jedec/jedec_state.h"
#include "core/selection.h"
#include "i18n/tr.h"

namespace tilvar {

// The selected chip's map (nullptr: none) for DeviceType 27, 42 and 43, as
// its record gave it.
const SectorMap* SelectedSectorMap(const Session& s);

inline constexpr const char* kSectorGridHeader = TN("Sektor     Adres          Stan");
std::string SectorRowText(size_t sector, uint32_t start, uint32_t end, int state);
// Fresh grid rows for the selected chip (one empty row per sector).
void ResetSectorGrid(Session& s);

// The MXIC tools: "Odczytaj", "Zablokuj" (the sector of the grid's selected
// row), "Odblokuj".
void MxicReadTool(Session& s);
void MxicProtectTool(Session& s);
void MxicUnprotectTool(Session& s);

// The ST/EON parts: selection and the four steps of gbUnprotect.
void EN29F002T_Click(Session& s, const MenuItem& item);
void ProtectAllStep(Session& s);       // 1. protect every sector
void VerifyProtectedStep(Session& s);  // 2. every sector reads protected
void UnprotectAllStep(Session& s);     // 3. chip unprotect, 10 pulses
void VerifyUnprotectedStep(Session& s);// 4. every sector reads unprotected
void btResetStepClick(Session& s);

// The runs themselves (protect-all; unprotect-all with n pulses).
void ProtectAll(Session& s);
void UnprotectAll(Session& s, int pulses);

}  // namespace tilvar
