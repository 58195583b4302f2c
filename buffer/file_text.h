// Pieces the file readers and writers share: the line reader with its
// 79-character reads, hex digits, record blocks and the atomic file write.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "buffer/chip_buffer.h"
#include "buffer/files.h"

namespace tilvar {

// Reads a file or memory the way the text readers always have: at most 79
// characters per read, ending after a line feed when one comes first. In text
// mode a CR before LF is dropped (as a text-mode open does), so LF and CR LF
// files read alike; in binary mode line ends are kept.
class LineReader {
 public:
  static constexpr size_t kMaxRead = 79;

  // Null when the file cannot be opened.
  static std::unique_ptr<LineReader> Open(const Input& in, bool textMode);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next read; false at the end.
  bool Next(std::string_view& line);
  // Raw bytes, for the binary reader: up to max bytes, returns how many.
  size_t ReadRaw(uint8_t* dst, size_t max);
  // A read error stopped the reading early.
  bool Failed() const { return failed_; }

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
  std::vector<char> block_;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  char line_[kMaxRead + 1];
};

// Value of a hex digit (either case), -1 for anything else.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte whose two digits start at line[pos]; false when the line ends
// first or a character is not a hex digit.
inline bool HexByteAt(std::string_view line, size_t pos, uint8_t& value) {
  if (pos + 2 > line.size()) return false;
  const int hi = HexDigit(line[pos]), lo = HexDigit(line[pos + 1]);
  if (hi < 0 || lo < 0) return false;
  value = static_cast<uint8_t>(hi << 4 | lo);
  return true;
}

inline void AppendHexByte(std::string& out, uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kDigits[v >> 4]);
  out.push_back(kDigits[v & 15]);
}

// A run of buffer bytes a writer puts out: buffer bytes [bufferAddress,
// bufferAddress + count) under file addresses from fileAddress.
// Counts past the buffer's end are cut there.
struct Block {
  uint32_t fileAddress;
  uint32_t bufferAddress;
  uint64_t count;
};

// How many of count bytes from address lie inside the buffer.
inline uint64_t ClampedCount(uint64_t address, uint64_t count) {
  return address >= ChipBuffer::kSize ? 0 : std::min<uint64_t>(count, ChipBuffer::kSize - address);
}

// The blocks the HEX writer puts out for the selected part; the S-record
// writer's when sRecords is set (same PIC regions, whole program area).
std::vector<Block> SaveBlocks(const Session& s, bool sRecords);

// Intel HEX records (16 data bytes each, type 04 records where the upper
// address changes) for the blocks, then the end record; CR LF line ends.
std::string FormatHex(const ChipBuffer& b, const std::vector<Block>& blocks);
// S-records with addressBytes 2, 3 or 4 (S1, S2, S3; 16 data bytes each),
// then the matching end record; CR LF line ends.
std::string FormatSRecords(const ChipBuffer& b, const std::vector<Block>& blocks, int addressBytes);

enum class WriteStatus { Ok, OpenFailed, WriteFailed };
// Writes data to a new file in path's folder and renames it over path, so
// the old file stays whole unless the new one was written completely. An
// existing target that is not a writable regular file is refused as an open
// failure; its permissions carry over to the new file.
WriteStatus WriteFileAtomically(const std::string& path, std::string_view data);

}  // namespace tilvar
