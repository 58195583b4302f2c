#include "hw/port.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "i18n/tr.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define TILVAR_HAVE_IOPERM 1
#endif

namespace tilvar::hw {

namespace {

// The idle levels PowerDown leaves: C0 and C3 set (no programming voltage,
// strobe line high), no supply, serial mode; data bit 2 set.
constexpr unsigned char kIdleControl = 0x09;
constexpr unsigned char kIdleData = 0x04;

class RealSystem final : public PortSystem {
 public:
  int Open(const char* path, int flags) override {
    const int fd = ::open(path, flags);
    return fd >= 0 ? fd : -errno;
  }
  void Close(int fd) override { ::close(fd); }
  int Ioctl(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg) == 0 ? 0 : errno; }
#ifdef TILVAR_HAVE_IOPERM
  int Ioperm(unsigned long from, unsigned long count, int on) override {
    return ::ioperm(from, count, on) == 0 ? 0 : errno;
  }
  void Outb(uint8_t value, uint16_t port) override { ::outb(value, port); }
  uint8_t Inb(uint16_t port) override { return ::inb(port); }
#else
  int Ioperm(unsigned long, unsigned long, int) override { return ENOSYS; }
  void Outb(uint8_t, uint16_t) override {}
  uint8_t Inb(uint16_t) override { return 0xFF; }
#endif
};

// The real port a signal handler may switch off: one at a time.
std::atomic<PortSystem*> g_emergencySystem{nullptr};
std::atomic<int> g_emergencyFd{-1};
std::atomic<int> g_emergencyBase{-1};

class PpdevBackend final : public PortBackend {
 public:
  PpdevBackend(PortSystem& sys, int fd, std::string device) : sys_(sys), fd_(fd), device_(std::move(device)) {
    g_emergencyFd = fd_;
    g_emergencySystem = &sys_;
  }
  ~PpdevBackend() override {
    g_emergencyFd = -1;
    sys_.Ioctl(fd_, PPRELEASE, nullptr);
    sys_.Close(fd_);
  }
  void Write(Reg reg, uint8_t value) override {
    unsigned char v = value;
    if (reg == Reg::Data) {
      Check(sys_.Ioctl(fd_, PPWDATA, &v));
    } else if (reg == Reg::Control) {
      Check(sys_.Ioctl(fd_, PPWCONTROL, &v));
    }
  }
  uint8_t Read(Reg reg) override {
    unsigned char v = 0xFF;
    const unsigned long request = reg == Reg::Status ? PPRSTATUS : reg == Reg::Control ? PPRCONTROL : PPRDATA;
    Check(sys_.Ioctl(fd_, request, &v));
    return v;
  }
  bool ActiveHW() const override { return true; }
  std::string Describe() const override { return device_; }
  std::string Fault() const override { return fault_; }

 private:
  void Check(int error) {
    if (error != 0 && fault_.empty()) fault_ = Printf(E("%s: the port stopped answering: %s"), device_.c_str(), std::strerror(error));
  }
  PortSystem& sys_;
  int fd_;
  std::string device_;
  std::string fault_;
};

class DirectIoBackend final : public PortBackend {
 public:
  DirectIoBackend(PortSystem& sys, uint16_t base) : sys_(sys), base_(base) {
    g_emergencyBase = base_;
    g_emergencySystem = &sys_;
  }
  ~DirectIoBackend() override {
    g_emergencyBase = -1;
    sys_.Ioperm(base_, 3, 0);
  }
  void Write(Reg reg, uint8_t value) override { sys_.Outb(value, static_cast<uint16_t>(base_ + static_cast<uint16_t>(reg))); }
  uint8_t Read(Reg reg) override { return sys_.Inb(static_cast<uint16_t>(base_ + static_cast<uint16_t>(reg))); }
  bool ActiveHW() const override { return true; }
  std::string Describe() const override { return Printf("0x%X", base_); }

 private:
  PortSystem& sys_;
  uint16_t base_;
};

OpenResult Failed(std::string reason) {
  OpenResult r;
  r.backend = std::make_unique<NullBackend>();
  r.reason = std::move(reason);
  return r;
}

}  // namespace

PortSystem& RealPortSystem() {
  static RealSystem system;
  return system;
}

OpenResult OpenPpdev(const std::string& device, PortSystem& sys) {
  const char* name = device.c_str();
  const int fd = sys.Open(name, O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    const int e = -fd;
    if (e == ENOENT || e == ENODEV || e == ENXIO) {
      return Failed(Printf(E("%s: no such device (no parallel port, or the ppdev and parport_pc modules are not loaded)"), name));
    }
    if (e == EACCES || e == EPERM) {
      return Failed(Printf(E("%s: permission denied (add yourself to the 'lp' group and log in again)"), name));
    }
    return Failed(Printf("%s: %s", name, std::strerror(e)));
  }
  // Every step must hold: a port we could not claim, or whose data lines an
  // earlier program left reversed, would take our writes without driving the chip.
  std::string reason;
  if (const int e = sys.Ioctl(fd, PPEXCL, nullptr)) {
    reason = e == ENOTTY ? Printf(E("%s: not a parallel port device, or ppdev is not supported by this kernel"), name)
                         : Printf(E("%s: cannot get the port for this program alone: %s"), name, std::strerror(e));
  } else if (const int e = sys.Ioctl(fd, PPCLAIM, nullptr)) {
    if (e == EBUSY) {
      reason = Printf(E("%s: the port is in use by another program or driver (for example lp)"), name);
    } else if (e == ENOTTY || e == EINVAL) {
      reason = Printf(E("%s: ppdev is not supported by this kernel"), name);
    } else {
      reason = Printf(E("%s: cannot claim the port: %s"), name, std::strerror(e));
    }
  } else {
    int forward = 0;
    if (const int e = sys.Ioctl(fd, PPDATADIR, &forward)) {
      reason = Printf(E("%s: cannot switch the data lines to output: %s"), name, std::strerror(e));
      sys.Ioctl(fd, PPRELEASE, nullptr);
    }
  }
  if (!reason.empty()) {
    sys.Close(fd);
    return Failed(reason);
  }
  OpenResult r;
  r.backend = std::make_unique<PpdevBackend>(sys, fd, device);
  r.active = true;
  return r;
}

OpenResult OpenDirectIo(uint16_t base, PortSystem& sys) {
  if (const int e = sys.Ioperm(base, 3, 1)) {
    if (e == EPERM || e == EACCES) {
      return Failed(Printf(E("direct I/O at 0x%X: permission denied (needs root or CAP_SYS_RAWIO)"), base));
    }
    if (e == ENOSYS) return Failed(Printf(E("direct I/O at 0x%X: not available on this processor"), base));
    return Failed(Printf(E("direct I/O at 0x%X: not supported by this kernel (%s)"), base, std::strerror(e)));
  }
  OpenResult r;
  r.backend = std::make_unique<DirectIoBackend>(sys, base);
  r.active = true;
  return r;
}

uint16_t LptBase(int index) {
  switch (index) {
    case 0: return 0x378;
    case 1: return 0x278;
    case 2: return 0x3BC;
    default: return 0;
  }
}

OpenResult OpenLpt(int index, PortSystem& sys) {
  if (LptBase(index) == 0) return Failed(E("no such port"));
  OpenResult pp = OpenPpdev("/dev/parport" + std::to_string(index), sys);
  if (pp.active) return pp;
  OpenResult io = OpenDirectIo(LptBase(index), sys);
  if (io.active) return io;
  io.reason = pp.reason + "; " + io.reason;
  return io;
}

void EmergencyPowerDown() {
  PortSystem* sys = g_emergencySystem.load();
  if (!sys) return;
  unsigned char control = kIdleControl;
  unsigned char data = kIdleData;
  if (const int fd = g_emergencyFd.load(); fd >= 0) {
    sys->Ioctl(fd, PPWCONTROL, &control);
    sys->Ioctl(fd, PPWDATA, &data);
  }
  if (const int base = g_emergencyBase.load(); base >= 0) {
    sys->Outb(control, static_cast<uint16_t>(base + 2));
    sys->Outb(data, static_cast<uint16_t>(base));
  }
}

Port::Port() : backend_(std::make_unique<NullBackend>()) {}
Port::~Port() = default;

void Port::SetBackend(std::unique_ptr<PortBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void Port::cbPortChange(int index) {
  if (uint16_t base = LptBase(index)) DataPort = base;
  StatusPort = DataPort + 1;
  ControlPort = DataPort + 2;
}

}  // namespace tilvar::hw
