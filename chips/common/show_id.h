// The ID panel filled from the codes a family's ID routine read.
#pragma once
#include <cstdint>

#include "core/session.h"

namespace tilvar {

// Every ID routine calls this first: the CFI answer (and with it the "CFI
// Query" button) belongs to one ID run only, so a chip without CFI never
// shows the button a previous chip earned.
void BeginIdRun(Session& s);

void ShowChipId8(Session& s, uint8_t maker, uint8_t device);
void ShowChipId16(Session& s, uint16_t maker, uint16_t device);
void ShowBootBlockLock(Session& s, int kind);

}  // namespace tilvar
