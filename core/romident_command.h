// The command "Identyfikacja ROM" on top of the ROMIDENT readers.
#pragma once
#include "buffer/romident.h"
#include "core/session.h"

namespace tilvar {

inline constexpr const char* kRomIdentSite = "https://tilvar.example/romident";

// Loads the data files from s.RomIdentDir on first use (a load that stopped
// is tried again next time; without the product file the command is
// disabled), then shows the images whose CRC equals that of the buffer bytes
// 0 to DataLength - 1.
void IdentifyRom(Session& s);

}  // namespace tilvar
