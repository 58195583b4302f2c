// A port backend that passes every access on to another backend and writes
// it to a file: time since the start, register, value, direction. Used only
// when a trace is asked for, so an untraced run pays nothing for it.
//
// Text: one access per line, "<ticks> <register> <W|R> 0x<value>", times in
// ticks of 8.381e-7 s (whole ticks on the virtual board, two decimals on a
// real port). VCD (a path ending in .vcd): one wire per register bit
// (data.D0..D7, status.S0..S7, control.C0..C7) and an event per register and
// direction, on a 100 ps time scale so that one tick is exactly 8381 units.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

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

  PortBackend& Inner() { return *inner_; }
  uint64_t Accesses() const { return accesses_; }
  // Flushes and closes the file; false (with error) when something was lost.
  bool Finish(std::string& error);

 private:
  TraceBackend(std::FILE* out, Format format, Clock& clock, std::unique_ptr<PortBackend> inner);
  void Record(Reg reg, uint8_t value, bool read);
  void WriteVcdHeader();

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
};

}  // namespace tilvar::hw
