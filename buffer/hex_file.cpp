// Intel HEX (.HEX) and the AVR EEPROM variant (.EEP): reader and writer.
#include <algorithm>
#include <cstring>

#include "buffer/file_text.h"

namespace tilvar {

namespace {

enum class LineStatus { Ok, NoMark, Bad };

struct HexTarget {
  ChipBuffer& buf;
  uint64_t area;       // buffer offset of file address 0
  uint32_t& base;      // the record base
  uint32_t& highWater; // the highest end address stored
};

// One line: records of any type are checked whole (every digit on the line,
// hex, checksum right) before anything is stored; data that would land past
// the buffer is refused like a checksum error.
LineStatus ParseHexLine(std::string_view line, HexTarget& t) {
  const size_t mark = line.find(':');
  if (mark == std::string_view::npos) return LineStatus::NoMark;
  uint8_t head[4];  // count, address high, address low, type
  if (!HexBytesAt(line, mark + 1, 4, head)) return LineStatus::Bad;
  const uint8_t count = head[0], hi = head[1], lo = head[2], type = head[3];
  uint8_t bytes[256];  // the data and the checksum after them
  if (!HexBytesAt(line, mark + 9, size_t{count} + 1, bytes)) return LineStatus::Bad;
  unsigned sum = count + hi + lo + type;
  for (unsigned i = 0; i < count; ++i) sum += bytes[i];
  if (static_cast<uint8_t>(0x100 - (sum & 0xFF)) != bytes[count]) return LineStatus::Bad;
  const uint32_t address = uint32_t{hi} << 8 | lo;
  switch (type) {
    case 0x00: {
      const uint64_t start = uint64_t{t.base} + address;
      if (t.area + start + count > ChipBuffer::kSize) return LineStatus::Bad;
      std::memcpy(t.buf.data() + t.area + start, bytes, count);
      t.highWater = std::max(t.highWater, static_cast<uint32_t>(start + count));
      break;
    }
    case 0x02:
    case 0x04:
      if (count < 2) return LineStatus::Bad;  // the base is in the first two data bytes
      t.base = (uint32_t{bytes[0]} << 8 | bytes[1]) << (type == 0x02 ? 4 : 16);
      break;
    default:
      break;  // end of file and start addresses: reading goes on
  }
  return LineStatus::Ok;
}

}  // namespace

LoadResult ReadHexInto(const Input& in, ChipBuffer& buf, uint32_t area) {
  LoadResult r;
  auto reader = LineReader::Open(in, true);
  if (!reader) {
    r.status = LoadStatus::OpenFailed;
    return r;
  }
  HexTarget target{buf, area, r.addressBase, r.length};
  LineStatus status = LineStatus::Ok;
  std::string_view line;
  while (reader->Next(line)) {
    status = ParseHexLine(line, target);
    if (status != LineStatus::Ok) break;
  }
  switch (status) {
    case LineStatus::Ok:
      if (reader->Failed()) r.status = LoadStatus::OpenFailed;
      break;
    case LineStatus::NoMark: r.status = LoadStatus::NoMark; break;
    case LineStatus::Bad: r.status = LoadStatus::BadRecord; break;
  }
  if (status != LineStatus::Ok) r.otherFormat = line.find('S') != std::string_view::npos;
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
      const unsigned count = static_cast<unsigned>(std::min<uint64_t>(n, 16));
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
      a += 16;
      src += count;
      n -= count;
    }
  }
  out.Text(":00000001FF\r\n");
  return out.Take();
}

}  // namespace tilvar
