#include "sim/factory.h"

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
