// Time in ticks of 8.381e-7 s, the classic PC timer period. The real clock
// busy-waits (a sleep would stretch programming pulses far past data-sheet
// limits); the virtual clock advances at once so tests never wait.
#pragma once
#include <cstdint>
#include <string>

namespace tilvar::hw {

inline constexpr double kTickSeconds = 8.381e-7;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t Counter() = 0;
  virtual int64_t Frequency() const = 0;
  // Returns after n ticks; n <= 0 returns at once.
  virtual void DelayTicks(int32_t n) = 0;
};

// start + n x frequency x 8.381e-7, the product taken in 64 bits, then in
// floating point, truncated toward zero.
inline int64_t DelayDeadline(int64_t start, int32_t n, int64_t frequency) {
  return static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(n) * frequency) * kTickSeconds +
                              static_cast<double>(start));
}

class RealClock final : public Clock {
 public:
  int64_t Counter() override;
  int64_t Frequency() const override { return 1'000'000'000; }
  void DelayTicks(int32_t n) override;
};

// Virtual time counted in whole ticks; the counter runs at 10^10 per second so
// that one tick is exactly 8381 counts.
class VirtualClock final : public Clock {
 public:
  static constexpr int64_t kCountsPerTick = 8381;
  int64_t Counter() override { return ticks_ * kCountsPerTick; }
  int64_t Frequency() const override { return 10'000'000'000; }
  void DelayTicks(int32_t n) override {
    if (n > 0) ticks_ += n;
  }
  void Advance(int64_t ticks) { ticks_ += ticks; }
  int64_t Ticks() const { return ticks_; }
  double Seconds() const { return static_cast<double>(ticks_) * kTickSeconds; }

 private:
  int64_t ticks_ = 0;
};

// Raise (true) or restore (false) the scheduling priority around time-critical
// write loops: SCHED_FIFO at the top priority where permitted, otherwise the
// lowest nice value the process may take. Failures are ignored.
void ChangePriority(bool raise);

// Track-bar arithmetic of the tWP/tWC bars.
struct TrackRange {
  int maximum;
  int frequency;
  int position;
};
// After a selection: maximum 10 x value limited to 50000, ticks every maximum/20.
TrackRange RerangeTrack(int32_t value);
// " %0.1f mS" of v x 0.001 above 999, else " %0.1f uS" of v.
std::string TimingText(int32_t ticks);
// The power-on delay read-out: mS from 1000 up.
std::string RcTimeText(int32_t position);

struct TimingPair {
  int32_t twp;
  int32_t twc;
};

}  // namespace tilvar::hw
