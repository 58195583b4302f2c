// 12 V flash driven by single command bytes: the 28F64..28F040 with the
// quick-pulse algorithms and the Am28FxxxA with the embedded ones
// (DeviceType 3), the MX28F1000/2000 (31), and the 5 V SST28SF040A (25) and
// LE28F4001 (26) with their software data protection. Read, blank check and
// (types 25, 26) verify are the generic parallel routines.
#pragma once
#include "core/selection.h"

namespace tilvar {

// Selection handlers and the quick-erase box.
void M28F_Click(Session& s, const MenuItem& item);
void MX28F20001Click(Session& s, const MenuItem& item);
void SST28xF040A1Click(Session& s, const MenuItem& item);
void cb28FastEraseClick(Session& s, bool checked);

// Dispatcher routines.
void Flash28Program(Session& s);   // 3: quick-pulse, or embedded with EmbeddedMode
void Flash28Erase(Session& s);     // 3: pre-program and erase pulses, or embedded chip erase
void Flash28Id(Session& s);        // 3
void Mx28Program(Session& s);      // 31
void Mx28Erase(Session& s);        // 31
void Sst28Program(Session& s);     // 25, 26
void Sst28ChipErase(Session& s);   // 25
void Sst28SectorErase(Session& s); // 26
void Sst28Id(Session& s);          // 25, 26

}  // namespace tilvar
