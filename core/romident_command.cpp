#include "core/romident_command.h"

#include <algorithm>

#include "buffer/checksum.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

bool LoadRomIdent(Session& s) {
  switch (ReadRomIdentFiles(s.RomIdentDir, s.romIdent)) {
    case RomIdentRead::Ok:
      return true;
    case RomIdentRead::NoProductFile:
      s.ui.ErrorBox(std::string(T("Dla tej funkcji proszę załadować plik danych !\n\nInformacji szukaj na ")) +
                    kRomIdentSite + " ");
      s.RomIdentEnabled = false;
      return false;
    case RomIdentRead::NoImageFile:
      s.ui.ErrorBox(T("ROMIDENT Data files needed for this function !"));
      return false;
    case RomIdentRead::ReadFailed:
      return false;
    case RomIdentRead::NoMemory:
      s.ui.ErrorBox(T("Błąd: Brak pamięci dla załadowania danych !  "));
      return false;
  }
  return false;
}

}  // namespace

void IdentifyRom(Session& s) {
  if (!s.RomIdentEnabled) return;
  if (!s.romIdent && !LoadRomIdent(s)) return;
  const uint32_t n = std::min(s.buf.DataLength, ChipBuffer::kSize);
  bool found;
  const std::string text = RomIdentText(*s.romIdent, Crc32(s.buf.data(), n), found);
  if (found) {
    s.ui.InfoBox(text);
  } else {
    s.ui.ErrorBox(T("NOT FOUND!"));
  }
}

}  // namespace tilvar
