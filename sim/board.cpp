#include "sim/board.h"
#include "i18n/tr.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tilvar::sim {

void ChipModel::Violation(const std::string& what) {
  if (board_) board_->AddViolation(Name() + ": " + what);
}
void ChipModel::Note(const std::string& what) {
  if (board_) board_->AddNote(Name() + ": " + what);
}

bool ChipModel::CheckTime(const TimingLimit& limit, int64_t ticks, const char* event) {
  const double us = TicksToMicroseconds(ticks);
  const bool shortBy = limit.minUs > 0 && us < limit.minUs;
  const bool longBy = limit.maxUs > 0 && us > limit.maxUs;
  if (!shortBy && !longBy) return true;
  char text[160];
  std::snprintf(text, sizeof text, "%s %.2f us, %s %s %.2f us", event, us, limit.name, shortBy ? "min" : "max",
                shortBy ? limit.minUs : limit.maxUs);
  Violation(text);
  return false;
}

namespace {

// The file a path names, through any symbolic links: replacing that keeps the
// links pointing at the image.
std::filesystem::path ImageTarget(const std::string& path) {
  std::error_code ec;
  const auto target = std::filesystem::weakly_canonical(path, ec);
  return ec ? std::filesystem::path(path) : target;
}

// How long a run waits for another run's image before it gives up.
constexpr int kImageWaitMs = 3000;

}  // namespace

Board::Board(hw::VirtualClock& clock) : clock_(clock) {}

Board::~Board() {
  SaveImage();
  UnlockImage();
}

void Board::AddViolation(std::string what) {
  if (violations_.size() < 1000) violations_.push_back(std::move(what));
}
void Board::AddNote(std::string what) {
  if (notes_.size() < 1000) notes_.push_back(std::move(what));
}

int64_t Board::Access() {
  ++accesses_;
  if (preemptTicks_ > 0) {
    const bool due = (preemptAccess_ != 0 && accesses_ >= preemptAccess_) ||
                     (preemptTime_ >= 0 && clock_.Ticks() + 1 >= preemptTime_);
    if (due) {
      clock_.Advance(preemptTicks_);
      preemptTicks_ = 0;
    }
  }
  clock_.Advance(1);
  if (paced_) Pace();
  return clock_.Ticks();
}

namespace {
int64_t RealNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

void Board::SetPaced(bool paced) {
  paced_ = paced;
  paceTicks_ = -1;
}

void Board::Pace() {
  // Sleeps in slices of at least a millisecond: the host's timer cannot do
  // better, and the runs only need to last as long as on the port.
  constexpr int64_t kSliceNs = 1'000'000;
  // Real time far ahead (the board idle between runs, a busy host): start
  // again from here rather than race to catch up.
  constexpr int64_t kSlackNs = 50'000'000;
  const int64_t real = RealNanoseconds();
  if (paceTicks_ < 0) {
    paceTicks_ = clock_.Ticks();
    paceRealNs_ = real;
    return;
  }
  const auto virtualNs = static_cast<int64_t>(static_cast<double>(clock_.Ticks() - paceTicks_) * hw::kTickSeconds * 1e9);
  const int64_t realNs = real - paceRealNs_;
  if (realNs > virtualNs + kSlackNs) {
    paceTicks_ = clock_.Ticks();
    paceRealNs_ = real;
  } else if (virtualNs > realNs + kSliceNs) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(virtualNs - realNs));
  }
}

void Board::Write(hw::Reg reg, uint8_t value) {
  const int64_t now = Access();
  if (trace_on_) trace_.push_back({now, reg, value, false});

  if (reg == hw::Reg::Data) {
    lines_.data = value;
    uint8_t before = serialLines_;
    if (!lines_.busMode()) {
      serialLines_ = value & 0x07;
      Serial(before, serialLines_);
    } else if (chip_) {
      chip_->Lines(lines_, now);
    }
    return;
  }
  if (reg != hw::Reg::Control) return;

  const BoardLines old = lines_;
  lines_.control = value;
  const ControlWiring& w = wiring_;
  if (chip_ && w.SupplyOn(old) != w.SupplyOn(lines_)) {
    if (w.SupplyOn(lines_)) {
      chip_->PowerOn(lines_, now);
    } else {
      chip_->PowerOff(lines_, now);
    }
  }
  CheckControlRules(old);
  if (old.busMode() && !lines_.busMode()) {
    // The shift registers see the data register again: a set bit 0 is a
    // rising edge of the address clock the routine never meant.
    const uint8_t before = serialLines_;
    serialLines_ = lines_.data & 0x07;
    if (!(before & 0x01) && (serialLines_ & 0x01)) {
      ++spuriousClocks_;
      addressStale_ = true;
      clocksSinceStray_ = -1;  // the stray clock itself is counted below
    }
    Serial(before, serialLines_);
    return;
  }
  if (chip_) chip_->Lines(lines_, now);
}

void Board::CheckControlRules(const BoardLines& old) {
  const ControlWiring& w = wiring_;
  const bool supply = w.SupplyOn(lines_);
  if (w.c3 == LineRole::Strobe && lines_.strobe() && !old.strobe() && lines_.busMode() && !supply) {
    AddViolation("strobe pulse without supply");
  }
  // The data sheets: Vcc on before or with Vpp, off with or after it. In
  // either register mode: the high voltage reaches the pin all the same.
  const bool bad = w.HighVoltageOn(lines_) && !supply;
  const bool wasBad = w.HighVoltageOn(old) && !w.SupplyOn(old);
  if (bad && !wasBad) {
    AddViolation(w.c0 == LineRole::Reset12V ? "12 V on RESET without supply" : "programming voltage without supply");
  }
  if (lines_.strobe() != old.strobe() && lines_.busMode() && supply) ChipAccess("a write strobe");
}

bool Board::AddressStale() const {
  return addressStale_ && chip_ && clocksSinceStray_ < chip_->AddressBits();
}

void Board::ChipAccess(const char* what) {
  if (!AddressStale()) return;
  addressStale_ = false;
  AddViolation(std::string("address register clocked by leaving bus mode with data bit 0 set, then ") + what +
               " before the address was shifted in again");
}

void Board::Serial(uint8_t before, uint8_t after) {
  const int64_t now = clock_.Ticks();
  if (!(before & 0x01) && (after & 0x01)) {
    lines_.address = ((lines_.address << 1) | ((after >> 1) & 1u)) & 0xFFFFFFu;
    if (addressStale_ && ++clocksSinceStray_ >= 24) addressStale_ = false;
  }
  if (chip_) chip_->Lines(lines_, now);
  if ((before & 0x04) && !(after & 0x04)) {
    if (after & 0x02) {
      // What matters is a byte that is then read out: a load the next one
      // replaces unread (the same stray edge loads as it clocks) does no harm.
      staleLoad_ = AddressStale();
      int v = chip_ ? chip_->Bus(lines_, now) : -1;
      if (v < 0) {
        ++floatingLoads_;
        v = 0xFF;
      }
      readBack_ = static_cast<uint8_t>(v);
    } else {
      readBack_ = static_cast<uint8_t>(readBack_ << 1);
    }
  }
}

uint8_t Board::Read(hw::Reg reg) {
  const int64_t now = Access();
  uint8_t value;
  if (reg == hw::Reg::Data) {
    value = lines_.data;
  } else if (reg == hw::Reg::Control) {
    value = lines_.control;
  } else if (unplugged_) {
    value = unpluggedStatus_;
  } else {
    if (staleLoad_) {
      staleLoad_ = false;
      addressStale_ = false;
      AddViolation("address register clocked by leaving bus mode with data bit 0 set, then a byte read back "
                   "before the address was shifted in again");
    }
    value = (readBack_ & 0x80) ? 0x00 : 0x40;
    std::optional<bool> out;
    if (chip_) out = chip_->SerialOut(lines_, now);
    if (out) {
      if (!*out) value |= 0x80;
    } else if (lines_.supply() && lines_.busMode() && !lines_.d0()) {
      value |= 0x80;
    }
  }
  if (trace_on_) trace_.push_back({now, reg, value, true});
  return value;
}

bool Board::Fit(std::unique_ptr<ChipModel> chip, std::string imagePath) {
  SaveImage();
  UnlockImage();
  imageError_.clear();
  if (chip && !imagePath.empty()) {
    if (!LockImage(imagePath)) chip.reset();
    std::error_code ec;
    const auto size = std::filesystem::file_size(imagePath, ec);
    if (chip && !ec && size != chip->Contents().size()) {
      imageError_ = Printf(E("the virtual chip image %s holds %llu bytes, not the %zu of this chip: it is another "
                             "chip's, or no chip image; name another file"),
                           imagePath.c_str(), static_cast<unsigned long long>(size), chip->Contents().size());
      chip.reset();
      UnlockImage();
    }
    if (!chip) imagePath.clear();
  }
  chip_ = std::move(chip);
  imagePath_ = std::move(imagePath);
  addressStale_ = false;
  staleLoad_ = false;
  wiring_ = chip_ ? chip_->Wiring() : ControlWiring{};
  if (!chip_) return imageError_.empty();
  chip_->AttachTo(this);
  if (chip_->Wiring().SupplyOn(lines_)) chip_->PowerOn(lines_, clock_.Ticks());
  if (imagePath_.empty()) return true;
  auto contents = chip_->Contents();
  imageSaved_.clear();
  imageOnDisk_ = false;
  std::ifstream in(imagePath_, std::ios::binary);
  if (!in) return true;  // a new image starts as the chip is (erased)
  in.read(reinterpret_cast<char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
  if (static_cast<size_t>(in.gcount()) != contents.size()) {
    // Shortened while we looked: keep the chip out rather than grow the file.
    imageError_ = Printf(E("the virtual chip image %s could not be read whole"), imagePath_.c_str());
    Remove();
    return false;
  }
  imageSaved_.assign(contents.begin(), contents.end());
  imageOnDisk_ = true;
  return true;
}

bool Board::LockImage(const std::string& path) {
  // A lock file beside the image: the image itself is replaced by every save.
  const auto target = ImageTarget(path);
  const std::string lock = (target.parent_path() / ("." + target.filename().string() + ".lock")).string();
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    imageError_ = Printf(E("the virtual chip image %s cannot be locked: %s"), path.c_str(), std::strerror(errno));
    return false;
  }
  // Another run on the same image: wait a little for it to end, not for ever.
  for (int waited = 0;; waited += 50) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if (errno != EWOULDBLOCK || waited >= kImageWaitMs) {
      imageError_ = Printf(E("the virtual chip image %s is in use by another run"), path.c_str());
      ::close(fd);
      return false;
    }
    ::usleep(50 * 1000);
  }
  imageLock_ = fd;
  return true;
}

void Board::UnlockImage() {
  if (imageLock_ >= 0) ::close(imageLock_);
  imageLock_ = -1;
}


bool Board::ImageWritable(const std::string& path, std::string& why) {
  const auto target = ImageTarget(path);
  std::error_code ec;
  if (std::filesystem::exists(target, ec) && ::access(target.c_str(), W_OK) != 0) {
    why = target.string() + E(": the file is read-only");
    return false;
  }
  auto folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    why = E("cannot write in the folder ") + folder.string();
    return false;
  }
  return true;
}

std::unique_ptr<ChipModel> Board::Remove() {
  SaveImage();
  UnlockImage();
  imagePath_.clear();
  if (chip_) chip_->AttachTo(nullptr);
  wiring_ = ControlWiring{};
  return std::move(chip_);
}

bool Board::Replace(std::unique_ptr<ChipModel> chip) {
  if (!chip_ || !chip || chip->Contents().size() != chip_->Contents().size()) return false;
  chip_->AttachTo(nullptr);
  chip_ = std::move(chip);
  chip_->AttachTo(this);
  wiring_ = chip_->Wiring();
  if (wiring_.SupplyOn(lines_)) chip_->PowerOn(lines_, clock_.Ticks());
  return SaveImage();
}

bool Board::SaveImage() {
  if (!chip_ || imagePath_.empty()) return true;
  auto contents = chip_->Contents();
  if (contents.empty()) return true;
  if (imageOnDisk_ && std::equal(contents.begin(), contents.end(), imageSaved_.begin(), imageSaved_.end())) return true;
  const auto target = ImageTarget(imagePath_);
  const std::string tmp = target.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
    if (!out.flush()) {
      imageError_ = E("cannot write ") + tmp;
      std::remove(tmp.c_str());
      return false;
    }
  }
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) ::chmod(tmp.c_str(), old.st_mode & 07777);
  std::error_code ec;
  std::filesystem::rename(tmp, target, ec);
  if (ec) {
    imageError_ = E("cannot replace ") + target.string() + ": " + ec.message();
    std::remove(tmp.c_str());
    return false;
  }
  imageSaved_.assign(contents.begin(), contents.end());
  imageOnDisk_ = true;
  return true;
}

}  // namespace tilvar::sim
