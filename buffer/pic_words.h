// Values the PIC families and the file loads derive from the PIC word area.
#pragma once
#include <cstdint>

#include "core/session.h"

namespace tilvar {

// The four low nibbles of the ID words from PicIdAddress, most significant first.
uint16_t PicIdFromWords(const Session& s);
// Words that program and verify process: PicProgramSize, or with Skip0xFF one
// more than the last word that is not blank (0x3FFF; 0x0FFF on 12-bit cores).
uint32_t CountPicUsedWords(const Session& s);

}  // namespace tilvar
