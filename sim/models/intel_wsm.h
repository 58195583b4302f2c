// Byte-wide flash with the Intel write state machine (28F001BX, the boot-block
// 28F200/400/800/160 in byte mode, the LH28F parts, the flash-file
// 28F004/008/016, 28F002BC), as their data sheets describe it: 0xFF read
// array, 0x90 identifier, 0x70 read status, 0x50 clear status, 0x40/0x10 +
// data program, 0x20 + 0xD0 block erase. After a program or erase the chip
// reads its status register: bit 7 ready, 5 erase error, 4 program error,
// 3 Vpp low; the error bits stay set until 0x50. Cells only clear when
// programmed; an erase sets one block of the part's real layout. Power-off
// returns the chip to reading its array.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/models/command_flash.h"

namespace tilvar::sim {

// What the state machine does after a command write, alike on every part.
enum class WsmMode { Array, Id, Status };
enum class WsmPending { None, Program, Erase, Lock };
// Read array, read identifier, read status, clear status and the program and
// erase set-ups; false (nothing changed) for any other command.
bool WsmCommand(uint8_t command, WsmMode& mode, WsmPending& pending, uint8_t& sr);

struct IntelWsmPart {
  std::string name = "28F008SA";
  uint32_t size = 0x100000;
  uint8_t maker = 0x89, device = 0xA2;
  bool x16 = false;                 // x8/x16 part in byte mode: ID words at byte addresses 0 and 2
  std::vector<uint32_t> blocks;     // block start addresses, ascending
  bool powerDownPin = false;        // 28F001BX: /PWD on pin 30, reached only through the JP1 jumper
};

class IntelWsmModel final : public CommandFlash {
 public:
  explicit IntelWsmModel(IntelWsmPart part);

  // Data-sheet times (28F008SA, 28F400BX, 28F001BX AC characteristics).
  static const TimingLimit kTWP;      // tWLWH, /WE pulse width
  static const TimingLimit kTVPWH;    // Vpp set-up to /WE going high
  static const TimingLimit kTWHQV1;   // byte program (typical, the busy time)
  static const TimingLimit kTWHQV2;   // block erase (typical, the busy time)

  // Fault knobs. n program (erase) operations end with the error bit set; -1 always.
  void SetProgramErrors(int n) { programErrors_ = n; }
  void SetEraseErrors(int n) { eraseErrors_ = n; }
  // The JP1 jumper of the 28F001BX adapter (fitted by default).
  void SetJumperFitted(bool on) { jumper_ = on; }
  // A fast part: block erases take this long (the sheets give typical times only).
  void SetEraseMicroseconds(double us) { eraseUs_ = us; }

  const IntelWsmPart& Part() const { return part_; }
  ChipFacts Facts() const override { return {part_.size, 0, true, part_.maker, part_.device}; }
  // Erases of each block of the layout, in layout order.
  const std::vector<int>& BlockErases() const { return blockErases_; }
  int BlockOf(uint32_t address) const;
  int ProgramOperations() const { return programOps_; }
  int EraseCommands() const { return eraseCommands_; }
  uint8_t StatusRegister() const { return sr_; }

 protected:
  void Write(uint32_t address, uint8_t data, int64_t now) override;
  int Read(uint32_t address, int64_t now) override;
  void Reset(int64_t now) override;
  void Settle(int64_t now) override;
  void VppChanged(bool on, int64_t now) override;

 private:
  using Mode = WsmMode;
  using Pending = WsmPending;
  enum class Busy { None, Program, Erase };

  bool Asleep() const { return part_.powerDownPin && !jumper_; }

  IntelWsmPart part_;
  Mode mode_ = Mode::Array;
  Pending pending_ = Pending::None;
  Busy busy_ = Busy::None;
  int64_t busyUntil_ = 0;
  uint32_t busyAddress_ = 0;
  uint8_t busyData_ = 0;
  bool busyFails_ = false;
  uint8_t sr_ = 0x80;
  int programErrors_ = 0, eraseErrors_ = 0;
  bool jumper_ = true;
  double eraseUs_ = 0;
  int64_t vppSince_ = -1;  // when 12 V last reached Vpp
  std::vector<int> blockErases_;
  int programOps_ = 0, eraseCommands_ = 0;
};

// The part of that name, with its block layout (nullptr: no such part).
std::unique_ptr<IntelWsmModel> MakeIntelWsm(std::string_view name);

}  // namespace tilvar::sim
