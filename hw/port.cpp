#include "hw/port.h"
#include "i18n/tr.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define TILVAR_HAVE_IOPERM 1
#endif

namespace tilvar::hw {

namespace {

class PpdevBackend final : public PortBackend {
 public:
  PpdevBackend(int fd, std::string device) : fd_(fd), device_(std::move(device)) {}
  ~PpdevBackend() override {
    ioctl(fd_, PPRELEASE);
    close(fd_);
  }
  void Write(Reg reg, uint8_t value) override {
    unsigned char v = value;
    if (reg == Reg::Data) {
      ioctl(fd_, PPWDATA, &v);
    } else if (reg == Reg::Control) {
      ioctl(fd_, PPWCONTROL, &v);
    }
  }
  uint8_t Read(Reg reg) override {
    unsigned char v = 0xFF;
    if (reg == Reg::Status) {
      ioctl(fd_, PPRSTATUS, &v);
    } else if (reg == Reg::Control) {
      ioctl(fd_, PPRCONTROL, &v);
    } else {
      ioctl(fd_, PPRDATA, &v);
    }
    return v;
  }
  bool ActiveHW() const override { return true; }
  std::string Describe() const override { return device_; }

 private:
  int fd_;
  std::string device_;
};

#ifdef TILVAR_HAVE_IOPERM
class DirectIoBackend final : public PortBackend {
 public:
  explicit DirectIoBackend(uint16_t base) : base_(base) {}
  ~DirectIoBackend() override { ioperm(base_, 3, 0); }
  void Write(Reg reg, uint8_t value) override {
    outb(value, static_cast<uint16_t>(base_ + static_cast<uint16_t>(reg)));
  }
  uint8_t Read(Reg reg) override {
    return inb(static_cast<uint16_t>(base_ + static_cast<uint16_t>(reg)));
  }
  bool ActiveHW() const override { return true; }
  std::string Describe() const override {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", base_);
    return text;
  }

 private:
  uint16_t base_;
};
#endif

OpenResult Failed(std::string reason) {
  OpenResult r;
  r.backend = std::make_unique<NullBackend>();
  r.reason = std::move(reason);
  return r;
}

}  // namespace

OpenResult OpenPpdev(const std::string& device) {
  int fd = open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT || e == ENODEV || e == ENXIO) {
      return Failed(device + E(": no such device (no parallel port, or the ppdev and parport_pc modules are not loaded)"));
    }
    if (e == EACCES || e == EPERM) {
      return Failed(device + E(": permission denied (add yourself to the 'lp' group and log in again)"));
    }
    return Failed(device + ": " + std::strerror(e));
  }
  if (ioctl(fd, PPEXCL) != 0 && errno == ENOTTY) {
    close(fd);
    return Failed(device + E(": not a parallel port device, or ppdev is not supported by this kernel"));
  }
  if (ioctl(fd, PPCLAIM) != 0) {
    int e = errno;
    close(fd);
    if (e == EBUSY) return Failed(device + E(": the port is in use by another program or driver (for example lp)"));
    if (e == ENOTTY || e == EINVAL) return Failed(device + E(": ppdev is not supported by this kernel"));
    return Failed(device + E(": cannot claim the port: ") + std::strerror(e));
  }
  OpenResult r;
  r.backend = std::make_unique<PpdevBackend>(fd, device);
  r.active = true;
  return r;
}

OpenResult OpenDirectIo(uint16_t base) {
#ifdef TILVAR_HAVE_IOPERM
  if (ioperm(base, 3, 1) != 0) {
    int e = errno;
    char where[16];
    std::snprintf(where, sizeof where, "0x%X", base);
    if (e == EPERM) {
      return Failed(std::string(E("direct I/O at ")) + where + E(": permission denied (needs root or CAP_SYS_RAWIO)"));
    }
    return Failed(std::string(E("direct I/O at ")) + where + E(": not supported by this kernel (") + std::strerror(e) + ")");
  }
  OpenResult r;
  r.backend = std::make_unique<DirectIoBackend>(base);
  r.active = true;
  return r;
#else
  (void)base;
  return Failed(E("direct I/O is not available on this processor"));
#endif
}

uint16_t LptBase(int index) {
  switch (index) {
    case 0: return 0x378;
    case 1: return 0x278;
    case 2: return 0x3BC;
    default: return 0;
  }
}

OpenResult OpenLpt(int index) {
  if (LptBase(index) == 0) return Failed(E("no such port"));
  OpenResult pp = OpenPpdev("/dev/parport" + std::to_string(index));
  if (pp.active) return pp;
  OpenResult io = OpenDirectIo(LptBase(index));
  if (io.active) return io;
  io.reason = pp.reason + "; " + io.reason;
  return io;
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
