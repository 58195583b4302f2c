#include "hw/trace_backend.h"
#include "i18n/tr.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>

namespace tilvar::hw {

namespace {

constexpr const char* kRegName[3] = {"data", "status", "control"};
constexpr char kRegBitPrefix[3] = {'D', 'S', 'C'};
// VCD identifiers: letters only, so no reader takes one for a keyword ($) or
// a time (#). Bit wires A..X, then a write and a read event per register.
constexpr char BitId(int reg, int bit) { return static_cast<char>('A' + reg * 8 + bit); }
constexpr char WriteEventId(int reg) { return static_cast<char>('a' + reg); }
constexpr char ReadEventId(int reg) { return static_cast<char>('d' + reg); }

bool EndsWithVcd(const std::string& path) {
  if (path.size() < 4) return false;
  const char* e = path.c_str() + path.size() - 4;
  return e[0] == '.' && (e[1] | 0x20) == 'v' && (e[2] | 0x20) == 'c' && (e[3] | 0x20) == 'd';
}

}  // namespace

TraceBackend::Format TraceBackend::FormatForPath(const std::string& path) {
  return EndsWithVcd(path) ? Format::Vcd : Format::Text;
}

std::unique_ptr<TraceBackend> TraceBackend::Open(const std::string& path, Clock& clock,
                                                 std::unique_ptr<PortBackend>& inner, std::string& error) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    error = E("cannot write the trace file ") + path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!inner) inner = std::make_unique<NullBackend>();
  return std::unique_ptr<TraceBackend>(new TraceBackend(out, FormatForPath(path), clock, std::move(inner)));
}

TraceBackend::TraceBackend(std::FILE* out, Format format, Clock& clock, std::unique_ptr<PortBackend> inner)
    : out_(out), format_(format), clock_(clock), inner_(std::move(inner)), start_(clock.Counter()) {
  const double frequency = static_cast<double>(clock.Frequency());
  ticksPerCount_ = 1.0 / (frequency * kTickSeconds);
  vcdUnitsPerCount_ = 1e10 / frequency;
  wholeTicks_ = dynamic_cast<VirtualClock*>(&clock) != nullptr;
  pending_.reserve(kChunk + 256);
  if (format_ == Format::Vcd) WriteVcdHeader();
  writer_ = std::thread([this] { WriterLoop(); });
}

void TraceBackend::Handoff() {
  if (pending_.empty()) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    space_.wait(lock, [this] { return full_.size() < kMaxQueued || writeFailed_; });
    if (writeFailed_) {
      // The file is lost already (Finish reports it): keep the memory bounded.
      pending_.clear();
      return;
    }
    full_.push_back(std::move(pending_));
    if (!spare_.empty()) {
      pending_ = std::move(spare_.back());
      spare_.pop_back();
    } else {
      pending_ = std::string();
    }
  }
  wake_.notify_one();
  pending_.clear();
  pending_.reserve(kChunk + 256);
}

void TraceBackend::WriterLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !full_.empty(); });
    if (full_.empty()) return;  // stopped, everything written
    std::string chunk = std::move(full_.front());
    full_.pop_front();
    space_.notify_one();
    lock.unlock();
    const bool ok = std::fwrite(chunk.data(), 1, chunk.size(), out_) == chunk.size();
    chunk.clear();
    lock.lock();
    if (!ok) writeFailed_ = true;
    if (spare_.size() < 4) spare_.push_back(std::move(chunk));
  }
}

TraceBackend::~TraceBackend() {
  std::string ignored;
  Finish(ignored);
}

void TraceBackend::WriteVcdHeader() {
  char date[64] = "";
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (gmtime_r(&now, &tm)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &tm);
  std::fprintf(out_,
               "$date %s $end\n"
               "$version Tilvar %s port trace $end\n"
               "$comment port %s; one tick (8.381e-7 s) is 8381 time units $end\n"
               "$timescale 100 ps $end\n"
               "$scope module port $end\n",
               date, TILVAR_VERSION, inner_->Describe().c_str());
  for (int r = 0; r < 3; ++r) {
    std::fprintf(out_, "$scope module %s $end\n", kRegName[r]);
    for (int b = 0; b < 8; ++b) std::fprintf(out_, "$var wire 1 %c %c%d $end\n", BitId(r, b), kRegBitPrefix[r], b);
    std::fprintf(out_, "$var event 1 %c write $end\n", WriteEventId(r));
    std::fprintf(out_, "$var event 1 %c read $end\n", ReadEventId(r));
    std::fputs("$upscope $end\n", out_);
  }
  std::fputs("$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n", out_);
  for (int r = 0; r < 3; ++r)
    for (int b = 0; b < 8; ++b) std::fprintf(out_, "x%c\n", BitId(r, b));
  std::fputs("$end\n", out_);
  lastVcdTime_ = 0;
}

void TraceBackend::Record(Reg reg, uint8_t value, bool read) {
  if (finished_) return;
  ++accesses_;
  const int64_t elapsed = clock_.Counter() - start_;
  const int r = static_cast<int>(reg);
  char line[96];
  char* p = line;
  char* const end = line + sizeof line;

  if (format_ == Format::Text) {
    if (wholeTicks_) {
      p = std::to_chars(p, end, std::llround(static_cast<double>(elapsed) * ticksPerCount_)).ptr;
    } else {
      p += std::snprintf(p, static_cast<size_t>(end - p), "%.2f", static_cast<double>(elapsed) * ticksPerCount_);
    }
    *p++ = ' ';
    const size_t n = std::strlen(kRegName[r]);
    std::memcpy(p, kRegName[r], n);
    p += n;
    *p++ = ' ';
    *p++ = read ? 'R' : 'W';
    static constexpr char kHex[] = "0123456789ABCDEF";
    *p++ = ' ';
    *p++ = '0';
    *p++ = 'x';
    *p++ = kHex[value >> 4];
    *p++ = kHex[value & 15];
    *p++ = '\n';
    Emit(line, static_cast<size_t>(p - line));
    return;
  }

  int64_t t = std::llround(static_cast<double>(elapsed) * vcdUnitsPerCount_);
  if (t < lastVcdTime_) t = lastVcdTime_;  // a clock never runs back; keep the file valid if it did
  if (t != lastVcdTime_) {
    *p++ = '#';
    p = std::to_chars(p, end, t).ptr;
    *p++ = '\n';
    lastVcdTime_ = t;
  }
  const int before = known_[r];
  for (int b = 0; b < 8; ++b) {
    const int bit = (value >> b) & 1;
    if (before < 0 || ((before >> b) & 1) != bit) {
      *p++ = static_cast<char>('0' + bit);
      *p++ = BitId(r, b);
      *p++ = '\n';
    }
  }
  known_[r] = value;
  *p++ = '1';
  *p++ = read ? ReadEventId(r) : WriteEventId(r);
  *p++ = '\n';
  Emit(line, static_cast<size_t>(p - line));
}

bool TraceBackend::Finish(std::string& error) {
  if (finished_) return true;
  finished_ = true;
  Handoff();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  writer_.join();
  bool ok = !writeFailed_ && std::ferror(out_) == 0;
  if (std::fclose(out_) != 0) ok = false;
  out_ = nullptr;
  if (!ok) error = E("the trace file could not be written completely");
  return ok;
}

}  // namespace tilvar::hw
