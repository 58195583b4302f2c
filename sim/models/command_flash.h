// What the byte-wide command-register flashes (12 V 28F, Am28FxxxA, MX28F,
// SST28SF/LE28F, the Intel write state machine parts) share at their pins:
// /WE is the strobe (control bit 3 set asserts it), the address is latched on
// its falling edge and the data on its rising edge with the board driving the
// bus; /CE is tied active and the board's serial mode is /OE low, so a read
// cycle ends when the board goes back to bus mode. Control bit 0 cleared puts
// 12 V on Vpp for the parts that have the pin.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/chip_model.h"
#include "sim/wiring.h"

namespace tilvar::sim {

class CommandFlash : public ChipModel {
 public:
  CommandFlash(std::string name, uint32_t size, bool hasVpp);

  void PowerOn(const BoardLines& lines, int64_t now) override;
  void PowerOff(const BoardLines& lines, int64_t now) override;
  void Lines(const BoardLines& lines, int64_t now) override;
  int Bus(const BoardLines& lines, int64_t now) override;
  std::span<uint8_t> Contents() override { return mem_; }
  std::string Name() const override { return name_; }
  int AddressBits() const override { return BitsFor(static_cast<uint32_t>(mem_.size())); }

  // Fault knobs every part has.
  void SetStuckBits(uint32_t address, uint8_t mask, uint8_t value) {
    stuckAddress_ = address, stuckMask_ = mask, stuckValue_ = value;
  }
  // The 12 V supply sags: the pin is switched but the chip sees it low.
  void SetVppLow(bool on) { vppLow_ = on; }
  // The chip never ends a self-timed operation.
  void SetNeverReady(bool on) { neverReady_ = on; }
  // Write cycles seen with the supply on (command or data), for register checks.
  struct WriteCycle {
    uint32_t address;
    uint8_t data;
    int64_t time;  // the /WE rising edge
  };
  const std::vector<WriteCycle>& Writes() const { return writes_; }
  void RecordWrites(bool on) { recordWrites_ = on; }

 protected:
  // A write cycle (address latched at /WE falling, data at /WE rising).
  virtual void Write(uint32_t address, uint8_t data, int64_t now) = 0;
  // What the outputs show in a read at address.
  virtual int Read(uint32_t address, int64_t now) = 0;  // -1: outputs off
  // A read cycle ended (/OE back high) at address.
  virtual void ReadCycle(uint32_t /*address*/, int64_t /*now*/) {}
  // The supply went on or off; volatile state goes.
  virtual void Reset(int64_t /*now*/) {}
  // Called at every control change before the edges are judged.
  virtual void Settle(int64_t /*now*/) {}
  // Vpp dropped (or came) while the chip is powered.
  virtual void VppChanged(bool /*on*/, int64_t /*now*/) {}

  bool VppOn() const { return vpp_ && !vppLow_; }
  bool Powered() const { return powered_; }
  uint32_t Mask() const { return static_cast<uint32_t>(mem_.size() - 1); }
  uint8_t ArrayRead(uint32_t a) const;

  std::string name_;
  std::vector<uint8_t> mem_;
  bool hasVpp_;
  bool neverReady_ = false;
  const TimingLimit* tWP_ = nullptr;  // the /WE pulse width limit, checked at every write
  int64_t weRise_ = -1;  // time of the last accepted write's /WE rising edge

 private:
  AddressWiring wiring_;
  bool powered_ = false;
  bool vpp_ = false;
  bool vppLow_ = false;
  bool we_ = false;
  bool bus_ = true;
  int lastControl_ = -1;
  int64_t weFall_ = 0;
  uint32_t weAddress_ = 0;
  uint32_t stuckAddress_ = 0;
  uint8_t stuckMask_ = 0, stuckValue_ = 0;
  bool recordWrites_ = false;
  std::vector<WriteCycle> writes_;
};

}  // namespace tilvar::sim
