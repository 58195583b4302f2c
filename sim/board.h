// The virtual programmer board: a port backend that behaves like the board at
// register level, with a chip model in its socket.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hw/clock.h"
#include "hw/port.h"
#include "sim/chip_model.h"

namespace tilvar::sim {

struct TraceEntry {
  int64_t time;      // virtual ticks
  hw::Reg reg;
  uint8_t value;
  bool read;
};

class Board final : public hw::PortBackend {
 public:
  explicit Board(hw::VirtualClock& clock);
  ~Board() override;

  // PortBackend: every access costs one tick of virtual time.
  void Write(hw::Reg reg, uint8_t value) override;
  uint8_t Read(hw::Reg reg) override;
  bool ActiveHW() const override { return true; }
  std::string Describe() const override { return "virtual board"; }

  // The socket. With an image path the chip's contents are loaded from the file
  // (when it exists) and written back when the chip is removed or the board
  // ends. The image is this board's alone while the chip sits in the socket
  // (another board waits a short while for it, then is refused), and a file
  // whose size is not the chip's is refused, never grown, cut or rewritten:
  // it holds another chip, or no chip at all. False when the image cannot be
  // used (ImageError says why); the socket is then empty.
  bool Fit(std::unique_ptr<ChipModel> chip, std::string imagePath = {});
  std::unique_ptr<ChipModel> Remove();
  // Another chip of the same kind in the socket, keeping the image file (and
  // its lock): the file is written with the new chip's contents.
  bool Replace(std::unique_ptr<ChipModel> chip);
  // The image file of the chip in the socket; empty when it has none.
  const std::string& ImagePath() const { return imagePath_; }
  ChipModel* Chip() const { return chip_.get(); }
  template <class T>
  T* ChipAs() const { return dynamic_cast<T*>(chip_.get()); }
  // Writes the image back when the chip's contents differ from the file's;
  // the file keeps its mode, and a symbolic link keeps naming it.
  bool SaveImage();
  const std::string& ImageError() const { return imageError_; }
  // Whether SaveImage could write the file at path (its folder, and the file
  // when it exists); the reason when not.
  static bool ImageWritable(const std::string& path, std::string& why);

  // The board as it is now. Supply and high voltage as the fitted chip's
  // wiring profile reads the control bits (the default profile when empty).
  const BoardLines& Lines() const { return lines_; }
  uint32_t AddressRegister() const { return lines_.address; }
  bool SupplyOn() const { return Wiring().SupplyOn(lines_); }
  bool VppOn() const { return Wiring().HighVoltageOn(lines_); }
  // Supply and programming voltage both off: where every operation must end.
  bool PoweredDown() const { return !SupplyOn() && !VppOn(); }
  int64_t Now() const { return clock_.Ticks(); }
  hw::VirtualClock& Clock() { return clock_; }
  // Register accesses so far (reads and writes).
  uint64_t Accesses() const { return accesses_; }

  // Fault knob: no board on the port; the status register reads a constant.
  void SetUnplugged(bool unplugged, uint8_t status = 0x7F) {
    unplugged_ = unplugged;
    unpluggedStatus_ = status;
  }
  // Fault knob: the host is preempted once, just before the given access
  // (counted as Accesses() counts) or the first access at or after the given
  // virtual time, and the clock jumps by `ticks` before that access lands.
  void PreemptAtAccess(uint64_t access, int64_t ticks) { preemptAccess_ = access, preemptTime_ = -1, preemptTicks_ = ticks; }
  void PreemptAtTime(int64_t time, int64_t ticks) { preemptTime_ = time, preemptAccess_ = 0, preemptTicks_ = ticks; }
  bool PreemptionDone() const { return preemptTicks_ == 0; }

  // Real time kept in step with virtual time (about 1 us per access, as the
  // parallel port takes): the window's progress, Cancel and closing can be
  // seen as on a real board. Off by default: tests never wait.
  void SetPaced(bool paced);
  bool Paced() const { return paced_; }

  // Trace of every access (off by default: it costs time and memory).
  void EnableTrace(bool on) { trace_on_ = on; }
  const std::vector<TraceEntry>& Trace() const { return trace_; }
  void ClearTrace() { trace_.clear(); }

  // Broken rules, and plain notes (a read-back load with nothing driving, ...).
  const std::vector<std::string>& Violations() const { return violations_; }
  const std::vector<std::string>& Notes() const { return notes_; }
  void AddViolation(std::string what);
  void AddNote(std::string what);
  void ClearLogs() {
    violations_.clear();
    notes_.clear();
  }
  // Read-back loads that found nothing driving the bus.
  int FloatingLoads() const { return floatingLoads_; }
  // Address clocks made by a bus-to-serial switch with data bit 0 set.
  int SpuriousClocks() const { return spuriousClocks_; }

 private:
  const ControlWiring& Wiring() const { return wiring_; }
  bool LockImage(const std::string& path);
  void UnlockImage();
  int64_t Access();
  void Pace();
  void Serial(uint8_t before, uint8_t after);
  bool AddressStale() const;
  void ChipAccess(const char* what);
  void CheckControlRules(const BoardLines& old);

  hw::VirtualClock& clock_;
  std::unique_ptr<ChipModel> chip_;
  std::string imagePath_;
  std::string imageError_;
  int imageLock_ = -1;               // the lock file held while the image is in use
  std::vector<uint8_t> imageSaved_;  // the contents the file holds
  bool imageOnDisk_ = false;
  BoardLines lines_;
  ControlWiring wiring_;          // the fitted chip's (fixed per chip), the default when empty
  uint8_t serialLines_ = 0x04;   // data bits 0..2 as the shift registers last saw them
  uint8_t readBack_ = 0xFF;
  bool unplugged_ = false;
  uint8_t unpluggedStatus_ = 0x7F;
  bool trace_on_ = false;
  std::vector<TraceEntry> trace_;
  std::vector<std::string> violations_;
  std::vector<std::string> notes_;
  int floatingLoads_ = 0;
  int spuriousClocks_ = 0;
  // After a stray clock: address clocks since, until the chip's bits are fresh.
  bool addressStale_ = false;
  int clocksSinceStray_ = 0;
  bool staleLoad_ = false;   // the read-back register holds a byte from a stale address
  uint64_t accesses_ = 0;
  bool paced_ = false;
  int64_t paceTicks_ = -1;     // virtual time at the pace's anchor; -1: none yet
  int64_t paceRealNs_ = 0;     // real time there
  uint64_t preemptAccess_ = 0;
  int64_t preemptTime_ = -1;
  int64_t preemptTicks_ = 0;
};

}  // namespace tilvar::sim
