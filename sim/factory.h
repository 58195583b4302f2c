// The virtual chip for a selection, so the window and the command line can put
// "the selected device" into the virtual socket: chosen by the chip record's
// virtual-chip name, never by the selection's numbers.
#pragma once
#include <memory>
#include <cstdint>
#include <span>
#include <string>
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

namespace tilvar::sim {

class Board;

// Where a virtual chip keeps its contents between runs: one file per chip
// kind, shared by the window and the command line so that both see the
// same chip. The folder is the user's data folder for the program.
std::string VirtualChipFolder();
std::string VirtualChipImageName(int family, int variant, uint32_t size);

// What the owner of a real chip does with it off the board, done to the
// virtual chip in the socket (of that chip name); the image file follows.
// False with the reason in why when there is no chip or the image cannot be
// written.
// Erase as a UV lamp does: every cell back to the model's erased value.
bool EraseVirtualChip(Board& board, std::string_view chip, std::string& why);
// A new chip from the box: erased, unprotected, nothing of its past kept.
bool ResetVirtualChip(Board& board, std::string_view chip, std::string& why);
// The chip's contents from a raw image: the bytes from address 0, the rest
// left as it is; more bytes than the chip holds are refused.
bool FillVirtualChip(Board& board, std::span<const uint8_t> bytes, std::string& why);

}  // namespace tilvar::sim
