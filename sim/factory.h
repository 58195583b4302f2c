// The virtual chip for a selection, so the window and the command line can put
// "the selected device" into the virtual socket: chosen by the chip record's
// virtual-chip name, never by the selection's numbers.
#pragma once
#include <memory>
#include <string_view>

#include "sim/chip_model.h"

namespace tilvar::sim {

// The virtual chip of that name (a model keeps its own data-sheet table under
// the chip's name), or nullptr when there is none.
std::unique_ptr<ChipModel> MakeVirtualChip(std::string_view chip);

// What the socket holds: the selected chip (socket empty), another chip by
// its virtual-chip name, or nothing (kEmptySocket), so that a run can meet a
// chip other than the one selected, as a user's wrong chip or empty socket.
inline constexpr std::string_view kEmptySocket = "none";
struct SocketChoice {
  std::string_view other;  // "" the selected chip; kEmptySocket; else a virtual-chip name
  bool Empty() const { return other == kEmptySocket; }
};
// The chip for the socket (nullptr for an empty socket, or a name without a model).
std::unique_ptr<ChipModel> MakeSocketChip(std::string_view selected, SocketChoice choice);

}  // namespace tilvar::sim
