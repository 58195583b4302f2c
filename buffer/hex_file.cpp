// Intel HEX (.HEX) and the AVR EEPROM variant (.EEP): reader and writer.
#include <algorithm>
#include <cstring>

#include "buffer/file_text.h"
#include "core/report.h"
#include "core/selection.h"

namespace tilvar {

namespace {

enum class LineStatus { Ok, NoMark, Bad };

struct HexTarget {
  ChipBuffer& buf;
  uint64_t area;          // buffer offset of file address 0
  uint32_t& base;         // HexAddressBase
  uint32_t* highWater;    // LoadHighWater, or null when not kept
};

// One line: records of any type are checked whole (every digit on the line,
// hex, checksum right) before anything is stored; data that would land past
// the buffer is refused like a checksum error.
LineStatus ParseHexLine(std::string_view line, HexTarget& t) {
  const size_t mark = line.find(':');
  if (mark == std::string_view::npos) return LineStatus::NoMark;
  uint8_t count, hi, lo, type, check;
  if (!HexByteAt(line, mark + 1, count) || !HexByteAt(line, mark + 3, hi) || !HexByteAt(line, mark + 5, lo) ||
      !HexByteAt(line, mark + 7, type))
    return LineStatus::Bad;
  const size_t data = mark + 9;
  if (!HexByteAt(line, data + 2 * size_t{count}, check)) return LineStatus::Bad;
  uint8_t bytes[255];
  unsigned sum = count + hi + lo + type;
  for (unsigned i = 0; i < count; ++i) {
    if (!HexByteAt(line, data + 2 * i, bytes[i])) return LineStatus::Bad;
    sum += bytes[i];
  }
  if (static_cast<uint8_t>(0x100 - (sum & 0xFF)) != check) return LineStatus::Bad;
  const uint32_t address = uint32_t{hi} << 8 | lo;
  switch (type) {
    case 0x00: {
      const uint64_t start = uint64_t{t.base} + address;
      if (t.area + start + count > ChipBuffer::kSize) return LineStatus::Bad;
      std::memcpy(t.buf.data() + t.area + start, bytes, count);
      if (t.highWater) *t.highWater = std::max(*t.highWater, static_cast<uint32_t>(start + count));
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

bool ReadHexRecords(Session& s, const Input& in, bool eep, bool fallback) {
  auto reader = LineReader::Open(in, true);
  if (!reader) {
    AbortWithMessage(s, "Błąd otwarcia...  ");
    return false;
  }
  if (!eep) {
    ClearBuf(s, 1);
    s.LoadHighWater = 0;
  }
  s.HexAddressBase = 0;
  HexTarget target{s.buf, eep ? s.buf.EepromAreaOffset : 0u, s.HexAddressBase, eep ? nullptr : &s.LoadHighWater};
  LineStatus status = LineStatus::Ok;
  std::string_view line;
  while (reader->Next(line)) {
    status = ParseHexLine(line, target);
    if (status != LineStatus::Ok) break;
  }
  if (status == LineStatus::Ok && reader->Failed()) {
    AbortWithMessage(s, "Błąd otwarcia...  ");
    return false;
  }
  if (status == LineStatus::Ok) {
    if (eep) {
      s.ui.Message("EEPROM (Hex), załadowano OK", kPlain);
    } else {
      s.buf.DataLength = s.LoadHighWater;
      s.LoadHighWater = 0;
      s.ui.Message("Bufor załadowano  ", kPlain);
      s.controls.title = std::string(kTitlePrefix) + in.Name();
      s.ui.SetTitle(s.controls.title);
    }
    return true;
  }
  if (status == LineStatus::NoMark) {
    AbortWithMessage(s, eep ? "ytu sumy kontrolnej! (EEP) " : "ytu sumy kontrolnej! ");
  } else {
    AbortWithMessage(s, eep ? "Błąd odczytu sumy kontrolnej! (EEP) " : "Błąd odczytu sumy kontrolnej! ");
  }
  const bool looksLikeSRecords = line.find('S') != std::string_view::npos;
  reader.reset();
  if (!eep && fallback && looksLikeSRecords) return ReadSRecords(s, in, false);
  return false;
}

}  // namespace

bool ReadHex(Session& s, const Input& in, bool fallback) { return ReadHexRecords(s, in, false, fallback); }

bool ReadEep(Session& s, const Input& in) { return ReadHexRecords(s, in, true, false); }

std::string FormatHex(const ChipBuffer& b, const std::vector<Block>& blocks) {
  std::string out;
  uint64_t total = 0;
  for (const Block& bl : blocks) total += ClampedCount(bl.bufferAddress, bl.count);
  out.reserve(total / 16 * 45 + total % 16 * 2 + 64);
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
        out += ":02000004";
        AppendHexByte(out, uh);
        AppendHexByte(out, ul);
        AppendHexByte(out, static_cast<uint8_t>(0x100 - ((2 + 4 + uh + ul) & 0xFF)));
        out += "\r\n";
      }
      const unsigned count = static_cast<unsigned>(std::min<uint64_t>(n, 16));
      const uint8_t ah = static_cast<uint8_t>(a >> 8), al = static_cast<uint8_t>(a);
      unsigned sum = count + ah + al;
      out.push_back(':');
      AppendHexByte(out, static_cast<uint8_t>(count));
      AppendHexByte(out, ah);
      AppendHexByte(out, al);
      out += "00";
      for (unsigned i = 0; i < count; ++i) {
        AppendHexByte(out, src[i]);
        sum += src[i];
      }
      AppendHexByte(out, static_cast<uint8_t>(0x100 - (sum & 0xFF)));
      out += "\r\n";
      a += 16;
      src += count;
      n -= count;
    }
  }
  out += ":00000001FF\r\n";
  return out;
}

}  // namespace tilvar
