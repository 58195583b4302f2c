// Pieces the file readers and writers share: the line reader with its
// 79-character reads, hex digits, record blocks and the atomic file write.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "buffer/chip_buffer.h"
#include "buffer/files.h"

namespace tilvar {

// Reads a file or memory the way the text readers always have: at most 79
// characters per read, ending after a line feed when one comes first. In text
// mode a CR before LF is dropped (as a text-mode open does), so LF and CR LF
// files read alike; in binary mode line ends are kept. A line of exactly 79
// characters is one read: its line end, left over by the read, is dropped
// rather than read as a blank line (which would fail a whole HEX load).
class LineReader {
 public:
  static constexpr size_t kMaxRead = 79;

  // Null when the file cannot be opened, errno saying why (EISDIR: a folder).
  static std::unique_ptr<LineReader> Open(const Input& in, bool textMode);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next read; false at the end.
  bool Next(std::string_view& line);
  // Raw bytes, for the binary reader: up to max bytes, returns how many.
  size_t ReadRaw(uint8_t* dst, size_t max);
  // A read error stopped the reading early; Error() its errno.
  bool Failed() const { return failed_; }
  int Error() const { return error_; }

 private:
  LineReader(std::FILE* f, std::string_view memory, bool textMode);
  bool Fill();  // more bytes into [pos_, end_); false at the end
  int Peek() {
    if (pos_ == end_ && !Fill()) return -1;
    return static_cast<unsigned char>(*pos_);
  }

  std::FILE* file_;
  bool text_;
  bool failed_ = false;
  int error_ = 0;
  bool fullRead_ = false;  // the last read took kMaxRead characters and no line end
  std::vector<char> block_;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  char line_[kMaxRead + 1];
};

// Value of each character as a hex digit (either case), -1 for anything else.
inline constexpr auto kHexValue = [] {
  std::array<int8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    t[c] = static_cast<int8_t>(c >= '0' && c <= '9'   ? c - '0'
                               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                      : -1);
  }
  return t;
}();

// n bytes from the 2n digits at line[pos]; false when the line ends first or
// a character is not a hex digit.
inline bool HexBytesAt(std::string_view line, size_t pos, size_t n, uint8_t* out) {
  if (pos > line.size() || 2 * n > line.size() - pos) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(line.data() + pos);
  int bad = 0;
  for (size_t i = 0; i < n; ++i) {
    const int hi = kHexValue[p[2 * i]], lo = kHexValue[p[2 * i + 1]];
    bad |= hi | lo;
    out[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return bad >= 0;
}

// Why n bytes from line[pos] could not be read: the line ends first
// (Short) or a character is no hex digit (NonHex, with its column).
inline RecordError HexBytesError(std::string_view line, size_t pos, size_t n) {
  RecordError e;
  for (size_t i = pos; i < pos + 2 * n; ++i) {
    if (i >= line.size() || line[i] == '\n' || line[i] == '\r') {
      e.kind = RecordError::Short;
      return e;
    }
    if (kHexValue[static_cast<unsigned char>(line[i])] < 0) {
      e.kind = RecordError::NonHex;
      e.column = static_cast<uint32_t>(i + 1);
      return e;
    }
  }
  return e;
}

// Record text written into a string sized beforehand for the most it can take.
class TextOut {
 public:
  explicit TextOut(size_t capacity) : text_(capacity, '\0'), p_(text_.data()) {}
  void Byte(uint8_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    p_[0] = kDigits[v >> 4];
    p_[1] = kDigits[v & 15];
    p_ += 2;
  }
  void Text(std::string_view t) {
    std::memcpy(p_, t.data(), t.size());
    p_ += t.size();
  }
  std::string Take() {
    text_.resize(static_cast<size_t>(p_ - text_.data()));
    return std::move(text_);
  }

 private:
  std::string text_;
  char* p_;
};


// A run of buffer bytes a writer puts out: buffer bytes [bufferAddress,
// bufferAddress + count) under file addresses from fileAddress.
// Counts past the buffer's end are cut there.
struct Block {
  uint32_t fileAddress;
  uint32_t bufferAddress;
  uint64_t count;
};

// A record's count bytes stored at file address start: the load's extent
// and its spans.
inline void NoteStored(LoadResult& r, uint32_t start, uint32_t count) {
  if (count == 0) return;
  const uint32_t end = start + count;
  r.length = std::max(r.length, end);
  r.lowest = std::min(r.lowest, start);
  if (!r.spans.empty() && start >= r.spans.back().start && start <= r.spans.back().end) {
    r.spans.back().end = std::max(r.spans.back().end, end);
  } else {
    r.spans.push_back({start, end});
  }
}

// A data record's n bytes from file address `address` stored at area plus
// that address (each byte through the window that holds it, where windows
// are given) and noted without the area; false, with nothing stored, when
// one would land past the buffer.
inline bool StoreRecord(ChipBuffer& buf, LoadResult& r, std::span<const FileWindow> windows, uint64_t area,
                        uint64_t address, const uint8_t* bytes, unsigned n) {
  if (windows.empty()) {
    if (area + address + n > ChipBuffer::kSize) return false;
    std::memcpy(buf.data() + area + address, bytes, n);
    NoteStored(r, static_cast<uint32_t>(address), n);
    return true;
  }
  for (unsigned i = 0; i < n; ++i)
    if (area + BufferAddressOf(windows, address + i) >= ChipBuffer::kSize) return false;
  for (unsigned i = 0; i < n; ++i) {
    const uint64_t at = BufferAddressOf(windows, address + i);
    buf.Set(area + at, bytes[i]);
    NoteStored(r, static_cast<uint32_t>(at), 1);
  }
  return true;
}

// How many of count bytes from address lie inside the buffer.
inline uint64_t ClampedCount(uint64_t address, uint64_t count) {
  return address >= ChipBuffer::kSize ? 0 : std::min<uint64_t>(count, ChipBuffer::kSize - address);
}

inline uint64_t RecordCount(const std::vector<Block>& blocks) {
  uint64_t records = 0;
  // A block from an address off the 16-byte grid splits a record at each 64 KiB page.
  for (const Block& bl : blocks) {
    const uint64_t n = ClampedCount(bl.bufferAddress, bl.count);
    records += (n + 15) / 16 + (n >> 16) + 1;
  }
  return records;
}

// The blocks the HEX writer puts out for the layout; the S-record writer's
// when sRecords is set (same PIC regions, whole program area).
std::vector<Block> SaveBlocks(const SaveLayout& layout, bool sRecords);

// Intel HEX records (16 data bytes each, type 04 records where the upper
// address changes) for the blocks, then the end record; CR LF line ends.
std::string FormatHex(const ChipBuffer& b, const std::vector<Block>& blocks);
// S-records with addressBytes 2, 3 or 4 (S1, S2, S3; 16 data bytes each),
// then the matching end record; CR LF line ends.
std::string FormatSRecords(const ChipBuffer& b, const std::vector<Block>& blocks, int addressBytes);

// Writes data to a new file in path's folder and renames it over path, so
// the old file stays whole unless the new one was written completely. An
// existing target that is not a writable regular file is refused as an open
// failure; its permissions carry over to the new file.
// error (when given): the errno of a failure (EISDIR for a folder, EACCES
// for a read-only file in the way).
WriteStatus WriteFileAtomically(const std::string& path, std::string_view data, int* error = nullptr);

}  // namespace tilvar
