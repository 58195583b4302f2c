#include "sim/factory.h"

#include <algorithm>
#include <cstdlib>

#include "i18n/tr.h"
#include "sim/board.h"

namespace tilvar::sim {

// The virtual chip families, one line each: a function of the family's model
// files that makes the named chip from the model's own data-sheet table, or
// returns nullptr for a name it does not know.
#define TILVAR_NAMED_CHIP_FAMILIES(FAMILY) \
  FAMILY(MakeSpiEepromChip)                \
  FAMILY(MakeUvEpromChip)                  \
  FAMILY(MakeEepromRamChip)                \
  FAMILY(MakeI2cEepromChip)                \
  FAMILY(MakeMicrowireChip)                \
  FAMILY(MakeCat64lcChip)                  \
  FAMILY(MakeMcuChip)                      \
  FAMILY(MakePicChip)                      \
  FAMILY(MakePic18Chip)                    \
  FAMILY(MakeFlash28Chip)                  \
  FAMILY(MakeFwhChip)                      \
  FAMILY(MakeBoot16Chip)                   \
  FAMILY(MakeJedecFlashChip)               \
  FAMILY(MakeSectorFlashChip)

#define TILVAR_DECLARE_NAMED(fn) std::unique_ptr<ChipModel> fn(std::string_view chip);
TILVAR_NAMED_CHIP_FAMILIES(TILVAR_DECLARE_NAMED)
#undef TILVAR_DECLARE_NAMED

namespace {
using Named = std::unique_ptr<ChipModel> (*)(std::string_view);
#define TILVAR_LIST_NAMED(fn) &fn,
constexpr Named kNamed[] = {TILVAR_NAMED_CHIP_FAMILIES(TILVAR_LIST_NAMED)};
#undef TILVAR_LIST_NAMED
}  // namespace

std::unique_ptr<ChipModel> MakeVirtualChip(std::string_view chip) {
  if (chip.empty()) return nullptr;
  for (Named make : kNamed) {
    if (auto model = make(chip)) return model;
  }
  return nullptr;
}

std::unique_ptr<ChipModel> MakeSocketChip(std::string_view selected, SocketChoice choice) {
  if (choice.Empty()) return nullptr;
  return MakeVirtualChip(choice.other.empty() ? selected : choice.other);
}

}  // namespace tilvar::sim

namespace tilvar::sim {

std::string VirtualChipFolder() {
  // As the window's data folder is found (the XDG base directories).
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    base = ".";
  }
  return base + "/Tilvar/Eprom";
}

std::string VirtualChipImageName(int family, int variant, uint32_t size) {
  return "chip-" + std::to_string(family) + "-" + std::to_string(variant) + "-" + std::to_string(size) + ".bin";
}

namespace {
// The socket's chip, or nothing with the reason.
ChipModel* Fitted(Board& board, std::string& why) {
  ChipModel* chip = board.Chip();
  if (!chip || chip->Contents().empty()) why = E("the virtual socket holds no chip");
  return chip && !chip->Contents().empty() ? chip : nullptr;
}

bool Saved(Board& board, std::string& why) {
  if (board.SaveImage()) return true;
  why = board.ImageError();
  return false;
}
}  // namespace

bool EraseVirtualChip(Board& board, std::string_view name, std::string& why) {
  ChipModel* chip = Fitted(board, why);
  if (!chip) return false;
  // The erased state is the model's own: a new chip of the kind holds it.
  auto fresh = MakeVirtualChip(name);
  if (!fresh || fresh->Contents().size() != chip->Contents().size()) {
    why = E("the virtual socket holds another chip");
    return false;
  }
  std::ranges::copy(fresh->Contents(), chip->Contents().begin());
  return Saved(board, why);
}

bool ResetVirtualChip(Board& board, std::string_view name, std::string& why) {
  if (!Fitted(board, why)) return false;
  if (!board.Replace(MakeVirtualChip(name))) {
    why = board.ImageError().empty() ? E("the virtual socket holds another chip") : board.ImageError();
    return false;
  }
  return true;
}

bool FillVirtualChip(Board& board, std::span<const uint8_t> bytes, std::string& why) {
  ChipModel* chip = Fitted(board, why);
  if (!chip) return false;
  const auto contents = chip->Contents();
  if (bytes.size() > contents.size()) {
    why = Printf(E("the file holds %zu bytes, the chip %zu"), bytes.size(), contents.size());
    return false;
  }
  std::ranges::copy(bytes, contents.begin());
  return Saved(board, why);
}

}  // namespace tilvar::sim
