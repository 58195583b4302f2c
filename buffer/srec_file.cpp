// Motorola S-records (.S, .S19, .S2, .S3): reader and writer.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "buffer/file_text.h"

namespace tilvar {

namespace {

// One line. Lines without a data record (headers, counts, end records,
// blanks, the rest of a split line) are skipped; a data record is checked
// whole before anything is stored. Returns what was wrong.
RecordError ParseSRecordLine(std::string_view line, ChipBuffer& buf, LoadResult& r, uint32_t& dataRecords,
                             std::span<const FileWindow> windows) {
  RecordError e;
  // The type is the first of "S1", "S2", "S3" that the line holds anywhere.
  bool has[10] = {};
  for (size_t at = line.find('S'); at != std::string_view::npos && at + 1 < line.size(); at = line.find('S', at + 1)) {
    const char d = line[at + 1];
    if (d >= '0' && d <= '9') has[d - '0'] = true;
  }
  if (has[7] || has[8] || has[9]) r.endRecord = true;
  const unsigned addressBytes = has[1] ? 2 : has[2] ? 3 : has[3] ? 4 : 0;
  if (addressBytes == 0) {
    // A count record (S5, S6) says how many data records came before it: a
    // file that lost or gained records on the way does not load.
    const unsigned countBytes = line.substr(0, 2) == "S5" ? 2 : line.substr(0, 2) == "S6" ? 3 : 0;
    if (countBytes == 0) return e;
    uint8_t field[5];  // count, the record count, checksum
    if (!HexBytesAt(line, 2, countBytes + 2, field)) return HexBytesError(line, 2, countBytes + 2);
    unsigned sum = 0;
    uint32_t stated = 0;
    for (unsigned i = 0; i <= countBytes; ++i) sum += field[i];
    for (unsigned i = 1; i <= countBytes; ++i) stated = stated << 8 | field[i];
    if (field[0] != countBytes + 1) {
      e.kind = RecordError::BadCount;
      e.expected = countBytes + 1;
      e.found = field[0];
    } else if (static_cast<uint8_t>(~sum) != field[countBytes + 1]) {
      e.kind = RecordError::Checksum;
      e.expected = static_cast<uint8_t>(~sum);
      e.found = field[countBytes + 1];
    } else if (stated != dataRecords) {
      e.kind = RecordError::RecordTally;
      e.expected = stated;
      e.found = dataRecords;
    }
    return e;
  }
  ++dataRecords;
  uint8_t count;
  if (!HexBytesAt(line, 2, 1, &count)) return HexBytesError(line, 2, 1);
  // The count covers the address and the checksum; less cannot be a record.
  if (count < addressBytes + 1) {
    e.kind = RecordError::BadCount;
    e.expected = addressBytes + 1;
    e.found = count;
    return e;
  }
  const unsigned n = count - addressBytes - 1;
  if (n == 0) return e;
  uint8_t bytes[256];  // address, data, checksum
  if (!HexBytesAt(line, 4, size_t{count}, bytes)) return HexBytesError(line, 4, size_t{count});
  unsigned sum = count;
  uint64_t address = 0;
  for (unsigned k = 0; k < addressBytes; ++k) address = address << 8 | bytes[k];
  for (unsigned i = 0; i + 1 < count; ++i) sum += bytes[i];
  if (static_cast<uint8_t>(~sum) != bytes[count - 1]) {
    e.kind = RecordError::Checksum;
    e.expected = static_cast<uint8_t>(~sum);
    e.found = bytes[count - 1];
    return e;
  }
  if (!StoreRecord(buf, r, windows, 0, address, bytes + addressBytes, n)) {
    e.kind = RecordError::PastBuffer;
    e.address = address;
  }
  return e;
}

// Whether the line holds an S-record of any type, S0 to S9.
bool HoldsSRecord(std::string_view line) {
  for (size_t at = line.find('S'); at != std::string_view::npos && at + 1 < line.size(); at = line.find('S', at + 1)) {
    if (line[at + 1] >= '0' && line[at + 1] <= '9') return true;
  }
  return false;
}

}  // namespace

LoadResult ReadSRecordsInto(const Input& in, ChipBuffer& buf, std::span<const FileWindow> windows) {
  LoadResult r;
  auto reader = LineReader::Open(in, false);
  if (!reader) {
    r.status = LoadStatus::OpenFailed;
    r.systemError = errno;
    return r;
  }
  RecordError error;
  std::string_view line;
  bool anyRecord = false, anyHexMark = false;
  uint32_t lineNumber = 1;
  uint32_t dataRecords = 0;
  while (reader->Next(line)) {
    anyRecord = anyRecord || HoldsSRecord(line);
    anyHexMark = anyHexMark || line.find(':') != std::string_view::npos;
    error = ParseSRecordLine(line, buf, r, dataRecords, windows);
    if (error.kind != RecordError::None) break;
    if (!line.empty() && line.back() == '\n') ++lineNumber;
  }
  if (error.kind != RecordError::None) {
    error.line = lineNumber;
    r.error = error;
    r.status = LoadStatus::BadRecord;
    r.otherFormat = line.find(':') != std::string_view::npos;
  } else if (reader->Failed()) {
    r.status = LoadStatus::OpenFailed;
    r.systemError = reader->Error();
  } else if (!anyRecord) {
    // Every line was skipped: not an S-record file, so an empty buffer is
    // no load. HEX records in it may be read as such.
    r.status = LoadStatus::NoSRecords;
    r.otherFormat = anyHexMark;
  }
  return r;
}

std::string FormatSRecords(const ChipBuffer& b, const std::vector<Block>& blocks, int addressBytes) {
  addressBytes = std::clamp(addressBytes, 2, 4);
  // Each record takes at most 48 characters.
  TextOut out(RecordCount(blocks) * 48 + 16);
  const char type[] = {'S', static_cast<char>('1' + addressBytes - 2)};
  for (const Block& bl : blocks) {
    uint64_t n = ClampedCount(bl.bufferAddress, bl.count);
    uint32_t a = bl.fileAddress;
    const uint8_t* src = b.data() + std::min<uint64_t>(bl.bufferAddress, ChipBuffer::kSize);
    while (n > 0) {
      const unsigned count = static_cast<unsigned>(std::min<uint64_t>(n, 16));
      const uint8_t field = static_cast<uint8_t>(count + addressBytes + 1);
      unsigned sum = field;
      out.Text(std::string_view(type, 2));
      out.Byte(field);
      for (int k = addressBytes - 1; k >= 0; --k) {
        const uint8_t v = static_cast<uint8_t>(a >> (8 * k));
        out.Byte(v);
        sum += v;
      }
      for (unsigned i = 0; i < count; ++i) {
        out.Byte(src[i]);
        sum += src[i];
      }
      out.Byte(static_cast<uint8_t>(~sum));
      out.Text("\r\n");
      a += 16;
      src += count;
      n -= count;
    }
  }
  // The S7 record carries all four address bytes; with three, as once
  // written, other tools refuse the file.
  out.Text(addressBytes == 2 ? "S9030000FC\r\n" : addressBytes == 3 ? "S804000000FB\r\n" : "S70500000000FA\r\n");
  return out.Take();
}

}  // namespace tilvar
