// The PIC word helpers on the session's selection, and the PIC steps of a load.
#pragma once
#include <cstdint>
#include <vector>

#include "buffer/files.h"
#include "buffer/pic_words.h"
#include "chips/pic/pic_state.h"
#include "core/session.h"

namespace tilvar {

// The four low nibbles of the ID words from PicIdAddress, most significant first.
uint16_t PicIdFromWords(const Session& s);
// Words that program and verify process: PicProgramSize, or with Skip0xFF one
// more than the last word that is not blank (0x3FFF; 0x0FFF on 12-bit cores).
uint32_t CountPicUsedWords(const Session& s);

// The selection's PIC word layout, as the file writers take it.
PicLayout PicLayoutOf(const Session& s);

// The PIC steps after a load: the first word wider than its memory noted,
// working size, configuration word, ID value, the mask of the word area (the
// core's width on program, ID and configuration words), the data EEPROM
// bytes the file holds, words in use.
void AfterPicLoad(Session& s);

// The memories a PIC file addresses, as byte addresses: program words, the
// ID and configuration words, the data EEPROM (one byte a word).
std::vector<FileArea> PicFileAreas(const Session& s);

}  // namespace tilvar
