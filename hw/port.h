// LPT register access: the port addresses, the two shadow bytes and one
// backend call per register access (no buffering: the board's timing depends
// on every write reaching the port in order).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace tilvar::hw {

// Register offset from the port base.
enum class Reg : uint8_t { Data = 0, Status = 1, Control = 2 };

class PortBackend {
 public:
  virtual ~PortBackend() = default;
  virtual void Write(Reg reg, uint8_t value) = 0;
  virtual uint8_t Read(Reg reg) = 0;
  // True when bytes really reach a port (or the virtual board).
  virtual bool ActiveHW() const = 0;
  // What the backend is, for the user ("/dev/parport0", "0x378", ...).
  virtual std::string Describe() const = 0;
  // The first access that failed (a port unplugged mid-run), in words for
  // the user; empty while every access went through.
  virtual std::string Fault() const { return {}; }
};

// Used when no port could be opened: writes vanish, reads return a constant.
class NullBackend final : public PortBackend {
 public:
  explicit NullBackend(uint8_t readValue = 0xFF) : readValue_(readValue) {}
  void Write(Reg, uint8_t) override {}
  uint8_t Read(Reg) override { return readValue_; }
  bool ActiveHW() const override { return false; }
  std::string Describe() const override { return "none"; }

 private:
  uint8_t readValue_;
};

// The system calls of the real-port backends, behind one seam so that a test
// can play the kernel. Failures return the errno value (Open: its negation).
class PortSystem {
 public:
  virtual ~PortSystem() = default;
  virtual int Open(const char* path, int flags) = 0;   // fd, or -errno
  virtual void Close(int fd) = 0;
  virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;   // 0 or errno
  virtual int Ioperm(unsigned long from, unsigned long count, int on) = 0;  // 0 or errno
  virtual void Outb(uint8_t value, uint16_t port) = 0;
  virtual uint8_t Inb(uint16_t port) = 0;
};
// The real calls (ioperm, outb and inb only on x86: elsewhere they fail with ENOSYS).
PortSystem& RealPortSystem();

struct OpenResult {
  std::unique_ptr<PortBackend> backend;  // never null: a NullBackend on failure
  bool active = false;
  std::string reason;  // why byte access is not active, in words a user can act on
};

// /dev/parportN through ppdev: exclusive claim, data lines forward.
OpenResult OpenPpdev(const std::string& device, PortSystem& sys = RealPortSystem());
// ioperm + outb/inb at a base address (legacy ports and PCIe cards).
OpenResult OpenDirectIo(uint16_t base, PortSystem& sys = RealPortSystem());
// LPT1..LPT3 (index 0..2): ppdev /dev/parport0..2 first, then direct I/O at
// the classic base; the reason names both failures.
OpenResult OpenLpt(int index, PortSystem& sys = RealPortSystem());

// For a signal handler that must end the process at once: the open real port
// gets the idle levels (supply and programming voltage off) by raw writes,
// whatever a routine was doing. Async-signal-safe; nothing when no real port
// is open.
void EmergencyPowerDown();

// The classic base address of item index 0..2 of the port list; 0 otherwise.
uint16_t LptBase(int index);

class Port {
 public:
  Port();
  ~Port();
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  uint32_t DataPort = 0x378;
  uint32_t StatusPort = 0x379;
  uint32_t ControlPort = 0x37A;
  // The idle levels from the start: a first write composed from zeros would
  // put the programming voltage on (C0 cleared) with the supply off.
  uint8_t DataShadow = 0x04;
  uint8_t ControlShadow = 0x09;

  void SetBackend(std::unique_ptr<PortBackend> backend);
  PortBackend& Backend() { return *backend_; }
  bool ActiveHW() const { return backend_->ActiveHW(); }

  // port is an I/O address; anything outside DataPort..ControlPort is ignored.
  void PortWrite(uint32_t port, uint8_t value) {
    uint32_t reg = port - DataPort;
    if (reg <= 2) backend_->Write(static_cast<Reg>(reg), value);
  }
  uint8_t PortRead(uint32_t port) {
    uint32_t reg = port - DataPort;
    return reg <= 2 ? backend_->Read(static_cast<Reg>(reg)) : 0xFF;
  }

  // The shadows written whole, as every primitive does.
  void WriteData() { backend_->Write(Reg::Data, DataShadow); }
  void WriteControl() { backend_->Write(Reg::Control, ControlShadow); }
  uint8_t ReadStatus() { return backend_->Read(Reg::Status); }

  // Port list change: items 0..2 set the base, any other index keeps it; the
  // shadows are kept and nothing is written.
  void cbPortChange(int index);

 private:
  std::unique_ptr<PortBackend> backend_;
};

}  // namespace tilvar::hw
