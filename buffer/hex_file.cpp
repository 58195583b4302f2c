// Intel HEX (.HEX) and the AVR EEPROM variant (.EEP): reader and writer.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "buffer/file_text.h"

namespace tilvar {

namespace {

struct HexTarget {
  ChipBuffer& buf;
  uint64_t area;       // buffer offset of file address 0
  LoadResult& r;       // base, high and low water, end record
  std::span<const FileWindow> windows;
};

// One line: records of any type are checked whole (every digit on the line,
// hex, checksum right) before anything is stored; data that would land past
// the buffer is refused like a checksum error. Returns what was wrong.
RecordError ParseHexLine(std::string_view line, HexTarget& t) {
  RecordError e;
  const size_t mark = line.find(':');
  if (mark == std::string_view::npos) {
    e.kind = RecordError::NoMark;
    return e;
  }
  uint8_t head[4];  // count, address high, address low, type
  if (!HexBytesAt(line, mark + 1, 4, head)) return HexBytesError(line, mark + 1, 4);
  const uint8_t count = head[0], hi = head[1], lo = head[2], type = head[3];
  uint8_t bytes[256];  // the data and the checksum after them
  if (!HexBytesAt(line, mark + 9, size_t{count} + 1, bytes)) return HexBytesError(line, mark + 9, size_t{count} + 1);
  unsigned sum = count + hi + lo + type;
  for (unsigned i = 0; i < count; ++i) sum += bytes[i];
  const uint8_t expected = static_cast<uint8_t>(0x100 - (sum & 0xFF));
  if (expected != bytes[count]) {
    e.kind = RecordError::Checksum;
    e.expected = expected;
    e.found = bytes[count];
    return e;
  }
  const uint32_t address = uint32_t{hi} << 8 | lo;
  switch (type) {
    case 0x00: {
      const uint64_t start = uint64_t{t.r.addressBase} + address;
      if (!StoreRecord(t.buf, t.r, t.windows, t.area, start, bytes, count)) {
        e.kind = RecordError::PastBuffer;
        e.address = start;
        return e;
      }
      break;
    }
    case 0x01:
      t.r.endRecord = true;
      break;  // reading goes on: records after it still load
    case 0x02:
    case 0x04:
      if (count < 2) {  // the base is in the first two data bytes
        e.kind = RecordError::BadCount;
        e.expected = 2;
        e.found = count;
        return e;
      }
      t.r.addressBase = (uint32_t{bytes[0]} << 8 | bytes[1]) << (type == 0x02 ? 4 : 16);
      break;
    default:
      break;  // start addresses
  }
  return e;
}

}  // namespace

LoadResult ReadHexInto(const Input& in, ChipBuffer& buf, uint32_t area, std::span<const FileWindow> windows) {
  LoadResult r;
  auto reader = LineReader::Open(in, true);
  if (!reader) {
    r.status = LoadStatus::OpenFailed;
    r.systemError = errno;
    return r;
  }
  HexTarget target{buf, area, r, windows};
  RecordError error;
  std::string_view line;
  uint32_t lineNumber = 1;
  // Blank lines and an end-of-file Ctrl-Z are what editors and old tools leave
  // at a file's end: ignored there, an error (at the first of them) before
  // a record.
  uint32_t blankFrom = 0;
  bool anyRecord = false, recordAfterBlank = false;
  while (reader->Next(line)) {
    if (line.find_first_not_of(" \t\r\n\x1A") == std::string_view::npos) {
      if (blankFrom == 0) blankFrom = lineNumber;
      if (!line.empty() && line.back() == '\n') ++lineNumber;
      continue;
    }
    if (blankFrom != 0) {
      recordAfterBlank = true;
      break;
    }
    anyRecord = true;
    error = ParseHexLine(line, target);
    if (error.kind != RecordError::None) break;
    if (!line.empty() && line.back() == '\n') ++lineNumber;
  }
  // A blank line before a record, or a file of blank lines only.
  if (error.kind == RecordError::None && blankFrom != 0 && (recordAfterBlank || !anyRecord)) {
    error.kind = RecordError::NoMark;
    lineNumber = blankFrom;
    line = {};
  }
  error.line = error.kind != RecordError::None ? lineNumber : 0;
  r.error = error;
  switch (error.kind) {
    case RecordError::None:
      if (reader->Failed()) r.status = LoadStatus::OpenFailed, r.systemError = reader->Error();
      break;
    case RecordError::NoMark: r.status = LoadStatus::NoMark; break;
    default: r.status = LoadStatus::BadRecord; break;
  }
  if (error.kind != RecordError::None) r.otherFormat = line.find('S') != std::string_view::npos;
  return r;
}

std::string FormatHex(const ChipBuffer& b, const std::vector<Block>& blocks) {
  // Each record takes at most 45 characters, with a type 04 record before it at most 17 more.
  TextOut out(RecordCount(blocks) * (45 + 17) + 16);
  // The upper address is kept from block to block, so a block that starts
  // below the previous one's 64 KiB page still gets its type 04 record.
  uint32_t upper = 0;
  for (const Block& bl : blocks) {
    uint64_t n = ClampedCount(bl.bufferAddress, bl.count);
    uint32_t a = bl.fileAddress;
    const uint8_t* src = b.data() + std::min<uint64_t>(bl.bufferAddress, ChipBuffer::kSize);
    while (n > 0) {
      if (a >> 16 != upper) {
        upper = a >> 16;
        const uint8_t uh = static_cast<uint8_t>(upper >> 8), ul = static_cast<uint8_t>(upper);
        out.Text(":02000004");
        out.Byte(uh);
        out.Byte(ul);
        out.Byte(static_cast<uint8_t>(0x100 - ((2 + 4 + uh + ul) & 0xFF)));
        out.Text("\r\n");
      }
      // A record never crosses a 64 KiB page: its address would wrap round.
      const unsigned count = static_cast<unsigned>(std::min<uint64_t>({n, 16, 0x10000 - (a & 0xFFFF)}));
      const uint8_t ah = static_cast<uint8_t>(a >> 8), al = static_cast<uint8_t>(a);
      unsigned sum = count + ah + al;
      out.Text(":");
      out.Byte(static_cast<uint8_t>(count));
      out.Byte(ah);
      out.Byte(al);
      out.Text("00");
      for (unsigned i = 0; i < count; ++i) {
        out.Byte(src[i]);
        sum += src[i];
      }
      out.Byte(static_cast<uint8_t>(0x100 - (sum & 0xFF)));
      out.Text("\r\n");
      a += count;
      src += count;
      n -= count;
    }
  }
  out.Text(":00000001FF\r\n");
  return out.Take();
}

}  // namespace tilvar
