// A port backend that passes every access on to another backend and writes
// it to a file: time since the start, register, value, direction. Used only
// when a trace is asked for, so an untraced run pays nothing for it.
//
// Text: one access per line, "<ticks> <register> <W|R> 0x<value>", times in
// ticks of 8.381e-7 s (whole ticks on the virtual board, two decimals on a
// real port). VCD (a path ending in .vcd): one wire per register bit
// (data.D0..D7, status.S0..S7, control.C0..C7) and an event per register and
// direction, on a 100 ps time scale so that one tick is exactly 8381 units.
//
// Lines are gathered in memory and written by a thread of their own: a slow
// disk must not stall the port loop (a page-write chip allows only some
// 150 microseconds between bytes).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hw/clock.h"
#include "hw/port.h"

namespace tilvar::hw {

class TraceBackend final : public PortBackend {
 public:
  enum class Format { Text, Vcd };

  // Opens path for writing and wraps inner. On failure returns nullptr, sets
  // error and leaves inner untouched (still owned by the caller).
  static std::unique_ptr<TraceBackend> Open(const std::string& path, Clock& clock,
                                            std::unique_ptr<PortBackend>& inner, std::string& error);
  // .vcd (any case) selects the Value Change Dump.
  static Format FormatForPath(const std::string& path);

  ~TraceBackend() override;

  void Write(Reg reg, uint8_t value) override {
    inner_->Write(reg, value);
    Record(reg, value, false);
  }
  uint8_t Read(Reg reg) override {
    const uint8_t value = inner_->Read(reg);
    Record(reg, value, true);
    return value;
  }
  bool ActiveHW() const override { return inner_->ActiveHW(); }
  std::string Describe() const override { return inner_->Describe(); }
  std::string Fault() const override { return inner_->Fault(); }

  PortBackend& Inner() { return *inner_; }
  uint64_t Accesses() const { return accesses_; }
  // Flushes and closes the file; false (with error) when something was lost.
  bool Finish(std::string& error);

 private:
  TraceBackend(std::FILE* out, Format format, Clock& clock, std::unique_ptr<PortBackend> inner);
  void Record(Reg reg, uint8_t value, bool read);
  void WriteVcdHeader();
  void Emit(const char* text, size_t n) {
    pending_.append(text, n);
    if (pending_.size() >= kChunk) Handoff();
  }
  void Handoff();       // pending_ to the writer thread
  void WriterLoop();

  static constexpr size_t kChunk = 1 << 20;
  // Chunks waiting for the disk before the port loop waits for it (memory bound).
  static constexpr size_t kMaxQueued = 64;

  std::FILE* out_;
  Format format_;
  Clock& clock_;
  std::unique_ptr<PortBackend> inner_;
  int64_t start_;
  double ticksPerCount_;      // ticks per clock count
  double vcdUnitsPerCount_;   // 100 ps units per clock count
  bool wholeTicks_;           // the clock counts whole ticks (virtual time)
  uint64_t accesses_ = 0;
  int64_t lastVcdTime_ = -1;
  int known_[3] = {-1, -1, -1};  // last value per register in the VCD, -1 unknown
  bool finished_ = false;

  std::string pending_;
  std::mutex mutex_;
  std::condition_variable wake_;    // the writer: a chunk or the stop
  std::condition_variable space_;   // the port loop: room in the queue
  std::deque<std::string> full_;     // chunks for the writer, in order
  std::vector<std::string> spare_;   // written chunks, kept for reuse
  bool stop_ = false;
  bool writeFailed_ = false;
  std::thread writer_;
};

}  // namespace tilvar::hw
