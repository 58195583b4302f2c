// The real-port backends against a fake kernel: what they open, claim and
// write, the texts of their failures, and the release.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/language.h"
#include "hw/port.h"

namespace tilvar {
namespace {

// Plays the kernel: records every call, answers with the errors it is given.
class FakeKernel : public hw::PortSystem {
 public:
  std::vector<std::string> calls;
  std::map<std::string, int> failWith;  // call name -> errno
  unsigned char status = 0x78;  // what PPRSTATUS reads
  std::vector<std::pair<uint16_t, uint8_t>> outs;
  bool ioportsOpen = false;
  int openFds = 0;

  int Open(const char* path, int flags) override {
    calls.push_back(std::string("open ") + path + ((flags & O_RDWR) ? " rw" : ""));
    if (int e = Error("open")) return -e;
    ++openFds;
    return 7;
  }
  void Close(int fd) override {
    calls.push_back("close " + std::to_string(fd));
    --openFds;
  }
  int Ioctl(int, unsigned long request, void* arg) override {
    const std::string name = Name(request);
    std::string call = "ioctl " + name;
    if (request == PPWDATA || request == PPWCONTROL) call += " " + Hex(*static_cast<unsigned char*>(arg));
    if (request == PPDATADIR) call += " " + std::to_string(*static_cast<int*>(arg));
    calls.push_back(call);
    if (int e = Error(name)) return e;
    if (request == PPRSTATUS || request == PPRCONTROL || request == PPRDATA) *static_cast<unsigned char*>(arg) = status;
    return 0;
  }
  int Ioperm(unsigned long from, unsigned long count, int on) override {
    calls.push_back("ioperm " + Hex(static_cast<unsigned>(from)) + " " + std::to_string(count) + " " + std::to_string(on));
    if (int e = Error("ioperm")) return e;
    ioportsOpen = on != 0;
    return 0;
  }
  void Outb(uint8_t value, uint16_t port) override { outs.emplace_back(port, value); }
  uint8_t Inb(uint16_t port) override {
    calls.push_back("inb " + Hex(port));
    return 0x5A;
  }

 private:
  int Error(const std::string& name) {
    auto it = failWith.find(name);
    return it == failWith.end() ? 0 : it->second;
  }
  static std::string Hex(unsigned v) {
    char t[16];
    std::snprintf(t, sizeof t, "0x%02X", v);
    return t;
  }
  static std::string Name(unsigned long r) {
    switch (r) {
      case PPEXCL: return "PPEXCL";
      case PPCLAIM: return "PPCLAIM";
      case PPRELEASE: return "PPRELEASE";
      case PPDATADIR: return "PPDATADIR";
      case PPWDATA: return "PPWDATA";
      case PPWCONTROL: return "PPWCONTROL";
      case PPRSTATUS: return "PPRSTATUS";
      case PPRCONTROL: return "PPRCONTROL";
      case PPRDATA: return "PPRDATA";
      default: return "?";
    }
  }
};

TEST(Ppdev, OpensClaimsDrivesTheDataLinesAndReleases) {
  FakeKernel k;
  {
    hw::OpenResult r = hw::OpenPpdev("/dev/parport1", k);
    EXPECT_TRUE(r.active);
    EXPECT_TRUE(r.reason.empty());
    EXPECT_EQ(r.backend->Describe(), "/dev/parport1");
    // Exclusive, claimed, then the data lines forward (an earlier program may
    // have left them reversed).
    EXPECT_EQ(k.calls, (std::vector<std::string>{"open /dev/parport1 rw", "ioctl PPEXCL", "ioctl PPCLAIM",
                                                  "ioctl PPDATADIR 0"}));
    k.calls.clear();
    // Registers map to their own requests, raw values.
    r.backend->Write(hw::Reg::Data, 0xA5);
    r.backend->Write(hw::Reg::Control, 0x09);
    EXPECT_EQ(r.backend->Read(hw::Reg::Status), 0x78);
    r.backend->Write(hw::Reg::Status, 0x11);  // the status register takes no writes
    EXPECT_EQ(k.calls, (std::vector<std::string>{"ioctl PPWDATA 0xA5", "ioctl PPWCONTROL 0x09", "ioctl PPRSTATUS"}));
    EXPECT_TRUE(r.backend->Fault().empty());
    k.calls.clear();
  }
  EXPECT_EQ(k.calls, (std::vector<std::string>{"ioctl PPRELEASE", "close 7"}));
  EXPECT_EQ(k.openFds, 0);
}

// Each failure names the device and what to do, closes what it opened and
// leaves a port that neither crashes nor hangs.
TEST(Ppdev, FailuresSayWhyAndCloseTheDevice) {
  test::InLanguage english(Language::English);  // the texts below are the English ones
  struct Case {
    const char* call;
    int error;
    const char* text;
  };
  const Case cases[] = {
      {"open", ENOENT, "/dev/parport0: no such device (no parallel port, or the ppdev and parport_pc modules are not loaded)"},
      {"open", EACCES, "/dev/parport0: permission denied (add yourself to the 'lp' group and log in again)"},
      {"PPEXCL", ENOTTY, "/dev/parport0: not a parallel port device, or ppdev is not supported by this kernel"},
      {"PPEXCL", EINVAL, "/dev/parport0: cannot get the port for this program alone: Invalid argument"},
      {"PPCLAIM", EBUSY, "/dev/parport0: the port is in use by another program or driver (for example lp)"},
      {"PPCLAIM", ENOTTY, "/dev/parport0: ppdev is not supported by this kernel"},
      {"PPCLAIM", EIO, "/dev/parport0: cannot claim the port: Input/output error"},
      {"PPDATADIR", EIO, "/dev/parport0: cannot switch the data lines to output: Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.error));
    FakeKernel k;
    k.failWith[c.call] = c.error;
    hw::OpenResult r = hw::OpenPpdev("/dev/parport0", k);
    EXPECT_FALSE(r.active);
    EXPECT_EQ(r.reason, c.text);
    EXPECT_EQ(k.openFds, 0) << "the device is closed again";
    const bool claimed = std::string(c.call) == "PPDATADIR";
    EXPECT_EQ(std::count(k.calls.begin(), k.calls.end(), "ioctl PPRELEASE"), claimed ? 1 : 0);
    ASSERT_TRUE(r.backend);
    r.backend->Write(hw::Reg::Data, 1);
    EXPECT_EQ(r.backend->Read(hw::Reg::Status), 0xFF);
    EXPECT_FALSE(r.backend->ActiveHW());
  }
}

TEST(Ppdev, AFailingWriteIsKeptForTheUser) {
  test::InLanguage english(Language::English);  // the texts below are the English ones
  FakeKernel k;
  hw::OpenResult r = hw::OpenPpdev("/dev/parport0", k);
  ASSERT_TRUE(r.active);
  k.failWith["PPWDATA"] = ENODEV;  // the adapter pulled out mid-run
  r.backend->Write(hw::Reg::Data, 0x12);
  r.backend->Write(hw::Reg::Data, 0x13);
  EXPECT_EQ(r.backend->Fault(), "/dev/parport0: the port stopped answering: No such device");
}

TEST(DirectIo, MapsRegistersAboveTheBaseAndGivesThePortsBack) {
  test::InLanguage english(Language::English);  // the texts below are the English ones
  FakeKernel k;
  {
    hw::OpenResult r = hw::OpenDirectIo(0xD010, k);
    EXPECT_TRUE(r.active);
    EXPECT_EQ(r.backend->Describe(), "0xD010");
    EXPECT_TRUE(k.ioportsOpen);
    r.backend->Write(hw::Reg::Data, 0x01);
    r.backend->Write(hw::Reg::Control, 0x04);
    EXPECT_EQ(r.backend->Read(hw::Reg::Status), 0x5A);
    EXPECT_EQ(k.outs, (std::vector<std::pair<uint16_t, uint8_t>>{{0xD010, 0x01}, {0xD012, 0x04}}));
    EXPECT_EQ(k.calls.back(), "inb 0xD011");
  }
  EXPECT_FALSE(k.ioportsOpen);
  EXPECT_EQ(k.calls.front(), "ioperm 0xD010 3 1");
  EXPECT_EQ(k.calls.back(), "ioperm 0xD010 3 0");

  for (auto [error, text] : {std::pair{EPERM, "direct I/O at 0x378: permission denied (needs root or CAP_SYS_RAWIO)"},
                             std::pair{EINVAL, "direct I/O at 0x378: not supported by this kernel (Invalid argument)"}}) {
    SCOPED_TRACE(text);
    FakeKernel failing;
    failing.failWith["ioperm"] = error;
    hw::OpenResult r = hw::OpenDirectIo(0x378, failing);
    EXPECT_FALSE(r.active);
    EXPECT_EQ(r.reason, text);
  }
}

TEST(Lpt, TriesPpdevThenDirectIoAndNamesBothFailures) {
  test::InLanguage english(Language::English);  // the texts below are the English ones
  FakeKernel k;
  k.failWith["open"] = ENOENT;
  k.failWith["ioperm"] = EPERM;
  hw::OpenResult r = hw::OpenLpt(1, k);
  EXPECT_FALSE(r.active);
  EXPECT_EQ(r.reason,
            "/dev/parport1: no such device (no parallel port, or the ppdev and parport_pc modules are not loaded); "
            "direct I/O at 0x278: permission denied (needs root or CAP_SYS_RAWIO)");
  k.failWith.erase("ioperm");
  EXPECT_TRUE(hw::OpenLpt(1, k).active);
}

// What a second Ctrl-C leaves on the port: whatever the run was doing, the
// control register gets the idle levels (no supply, no programming voltage).
TEST(EmergencyPowerDown, WritesTheIdleLevelsToTheOpenPort) {
  {
    FakeKernel k;
    hw::OpenResult r = hw::OpenPpdev("/dev/parport0", k);
    r.backend->Write(hw::Reg::Control, 0x06);  // supply on, Vpp on, bus mode
    k.calls.clear();
    hw::EmergencyPowerDown();
    EXPECT_EQ(k.calls, (std::vector<std::string>{"ioctl PPWCONTROL 0x09", "ioctl PPWDATA 0x04"}));
  }
  {
    FakeKernel k;
    hw::OpenResult r = hw::OpenDirectIo(0x278, k);
    hw::EmergencyPowerDown();
    EXPECT_EQ(k.outs, (std::vector<std::pair<uint16_t, uint8_t>>{{0x27A, 0x09}, {0x278, 0x04}}));
  }
  FakeKernel none;
  hw::EmergencyPowerDown();  // no port open: nothing, no crash
  EXPECT_TRUE(none.calls.empty());
}

}  // namespace
}  // namespace tilvar
