#include "sim/factory.h"

namespace tilvar::sim {

// The virtual chip families, one line each: a function of the family's model
// files that makes its chip for a request, or returns nullptr when the
// request is another family's.
#define TILVAR_VIRTUAL_CHIP_FAMILIES(FAMILY) \
  FAMILY(MakeUvEpromChip)                    \
  FAMILY(MakeI2cEepromChip)                 \
  FAMILY(MakeMcuChip)                       \
  FAMILY(MakeFlash28Chip)                   \
  FAMILY(MakePicChip)                       \
  FAMILY(MakeEepromRamChip)                 \
  FAMILY(MakeSerialEepromChip)              \
  FAMILY(MakeFwhChip)                       \
  FAMILY(MakeBoot16Chip)

#define TILVAR_DECLARE_FAMILY(fn) std::unique_ptr<ChipModel> fn(const ChipRequest& request);
TILVAR_VIRTUAL_CHIP_FAMILIES(TILVAR_DECLARE_FAMILY)
#undef TILVAR_DECLARE_FAMILY

namespace {
using Family = std::unique_ptr<ChipModel> (*)(const ChipRequest&);
#define TILVAR_LIST_FAMILY(fn) &fn,
constexpr Family kFamilies[] = {TILVAR_VIRTUAL_CHIP_FAMILIES(TILVAR_LIST_FAMILY)};
#undef TILVAR_LIST_FAMILY
}  // namespace

// The families whose models are chosen by the chip's name, one line each: a
// function of the family's model files that makes the named chip, or returns
// nullptr for a name it does not know.
#define TILVAR_NAMED_CHIP_FAMILIES(FAMILY) \
  FAMILY(MakeSpiEepromChip)                \
  FAMILY(MakeJedecFlashChip)               \
  FAMILY(MakeSectorFlashChip)

#define TILVAR_DECLARE_NAMED(fn) std::unique_ptr<ChipModel> fn(std::string_view chip);
TILVAR_NAMED_CHIP_FAMILIES(TILVAR_DECLARE_NAMED)
#undef TILVAR_DECLARE_NAMED

namespace {
using Named = std::unique_ptr<ChipModel> (*)(std::string_view);
#define TILVAR_LIST_NAMED(fn) &fn,
constexpr Named kNamed[] = {TILVAR_NAMED_CHIP_FAMILIES(TILVAR_LIST_NAMED) nullptr};
#undef TILVAR_LIST_NAMED
}  // namespace

std::unique_ptr<ChipModel> MakeVirtualChip(std::string_view chip) {
  if (chip.empty()) return nullptr;
  for (Named make : kNamed) {
    if (!make) break;
    if (auto model = make(chip)) return model;
  }
  return nullptr;
}

std::unique_ptr<ChipModel> MakeVirtualChip(const ChipRequest& request) {
  if (auto chip = MakeVirtualChip(request.chip)) return chip;
  for (Family make : kFamilies) {
    if (auto chip = make(request)) return chip;
  }
  return nullptr;
}

}  // namespace tilvar::sim
