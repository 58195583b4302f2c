// Reading and writing buffer files: binary (.BIN, .ROM), Intel HEX (.HEX),
// the AVR EEPROM variant of Intel HEX (.EEP) and Motorola S-records (.S,
// .S19, .S2, .S3). The readers fill a buffer they are given and say how the
// reading went; the writers put out a buffer under a layout. What the user
// is told, and which buffer a load ends in, is the load and save commands'
// business.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "buffer/chip_buffer.h"

namespace tilvar {

// A file to read: from disk, or bytes already in memory (tests, fuzzing).
// name is what the title shows: the file name without its folder.
class Input {
 public:
  static Input File(std::string path);
  static Input Memory(std::string_view bytes, std::string name);
  const std::string& Path() const { return path_; }
  const std::string& Name() const { return name_; }
  bool InMemory() const { return inMemory_; }
  std::string_view Bytes() const { return bytes_; }

 private:
  std::string path_, name_;
  std::string_view bytes_;
  bool inMemory_ = false;
};

// ---- reading -------------------------------------------------------------------

enum class LoadStatus {
  Ok,
  OpenFailed,   // not opened, or a read error part way
  NoMark,       // a HEX line without its ":"
  BadRecord,    // a record that is not whole: digits, count, checksum, or data past the buffer
  NoSRecords,   // an S-record file without a single record (S0 to S9)
  TooLarge,     // a binary file longer than the buffer: its first 4 MiB were read
};

// File addresses [start, end) a load stored.
struct Span {
  uint32_t start = 0, end = 0;
};

// Where and why a text record was refused.
struct RecordError {
  enum Kind { None, NoMark, NonHex, Short, Checksum, PastBuffer, BadCount, RecordTally } kind = None;
  uint32_t line = 0;      // 1-based line of the file
  uint32_t column = 0;    // NonHex: 1-based column of the character
  uint32_t expected = 0;  // Checksum: what the record's bytes sum to; BadCount: the least count;
                          // RecordTally: the data records an S5/S6 record states
  uint32_t found = 0;     // Checksum: the checksum the record carries; BadCount: its count;
                          // RecordTally: the data records the file holds before it
  uint64_t address = 0;   // PastBuffer: the record's first address
};

struct LoadResult {
  LoadStatus status = LoadStatus::Ok;
  RecordError error;             // BadRecord and NoMark: where and why
  uint32_t lowest = UINT32_MAX;  // records: the lowest file address stored
  bool endRecord = false;        // HEX: an end record (01); S-records: a termination record (S7, S8, S9)
  // The file addresses stored, in file order, a record that continues the
  // one before it merged into its span: which of a chip's memories the file
  // holds data for.
  std::vector<Span> spans;
  // Bytes read (binary), or the highest end address stored (records, as file
  // addresses): the DataLength of the load.
  uint32_t length = 0;
  // HEX: the record base (types 02, 04) when the reading ended.
  uint32_t addressBase = 0;
  // The failing line, or a file without S-records, looks like the other text format.
  bool otherFormat = false;
  // OpenFailed: the system's errno (EISDIR for a folder), 0 when unknown.
  int systemError = 0;
  bool Ok() const { return status == LoadStatus::Ok; }
};

// One of a chip's memories as files address it and as the buffer holds it
// (a PIC18F's data EEPROM: file address 0xF00000, past the buffer).
struct FileWindow {
  uint32_t fileAddress = 0, bufferAddress = 0, size = 0;
};
// The buffer address of a file address: through the window that holds it,
// else the same.
uint64_t BufferAddressOf(std::span<const FileWindow> windows, uint64_t fileAddress);

// Each reader stores into buf what the file holds and leaves every other
// byte as it found it; on failure buf holds what came before the failing
// line, so callers read into a scratch buffer.
LoadResult ReadBinaryInto(const Input& in, ChipBuffer& buf);
// area: the buffer offset of file address 0 (the EEPROM area for .EEP files).
// windows: where the chip's memories sit in the buffer when a file's
// addresses lie elsewhere (data outside every window keeps its address).
LoadResult ReadHexInto(const Input& in, ChipBuffer& buf, uint32_t area = 0, std::span<const FileWindow> windows = {});
LoadResult ReadSRecordsInto(const Input& in, ChipBuffer& buf, std::span<const FileWindow> windows = {});

// ---- writing -------------------------------------------------------------------

enum class SaveFormat { Bin, Rom, Hex, SRecord, Eep };

// The PIC word layouts: the 14-bit parts (device types 16, 17) and the 12-bit ones (18).
enum class PicCore { None, Bits14, Bits12 };

// Where a PIC selection keeps its words (word addresses).
struct PicLayout {
  PicCore core = PicCore::None;
  uint32_t idAddress = 0x2000;
  uint32_t configAddress = 0x2007;
  uint32_t usedWords = 0;         // program words in use
  uint32_t dataEepromSize = 0;    // data EEPROM bytes, one a word
};

// One of a chip's memories as files lay it out in the buffer: bytes
// [start, start + size).
struct FileArea {
  uint32_t start = 0, size = 0;
};

// What a writer needs of the selection besides the buffer.
struct SaveLayout {
  uint32_t size = 0;      // the chip's size: bytes, words in PIC mode
  bool picMode = false;
  PicLayout pic;
  // HEX and S-records: the file address of buffer byte 0, so that bytes read
  // from an offset keep their chip addresses (binary files stay raw bytes).
  uint32_t base = 0;
  // A second memory the buffer holds for the chip (an AVR's EEPROM): HEX and
  // S-records carry it after the chip's bytes, at its buffer address.
  FileArea eeprom;
  // When given, HEX and S-records carry these memories, each at its file address.
  std::vector<FileWindow> windows;
};

enum class WriteStatus {
  Ok,
  OpenFailed,
  WriteFailed,
  TooWide,   // S-records of a width too small for the data
  Declined,  // the file exists and replace said no
};
struct WriteOptions {
  bool exactName = false;  // write the path as given; otherwise the format's extension is forced
  int addressBytes = 0;    // S-records: 2 (S1), 3 (S2), 4 (S3); 0 the smallest that fits
  // Asked with the name really written (its extension forced) when that file
  // exists; false leaves it alone. Empty: replaced without asking.
  std::function<bool(const std::string& path)> replace;
};

struct SaveResult {
  WriteStatus status = WriteStatus::Ok;
  std::string path;  // the file written: the name with its format's extension forced
  int error = 0;     // OpenFailed, WriteFailed: the system's errno
  bool Ok() const { return status == WriteStatus::Ok; }
};

// Writes the buffer in format under the layout, atomically: binary the chip's
// bytes (its words in PIC mode), HEX and S-records the PIC regions or the
// chip, EEP the EEPROM area from file address 0.
SaveResult WriteBufferFile(const ChipBuffer& b, const SaveLayout& layout, const std::string& path, SaveFormat format,
                           const WriteOptions& options = {});
// The bytes WriteBufferFile writes (for a file name of "-": standard output),
// and the extension the format forces.
WriteStatus FormatBufferFile(const ChipBuffer& b, const SaveLayout& layout, SaveFormat format, const WriteOptions& options,
                             std::string& bytes, const char*& extension);
// The reader a file name asks for: ".HEX", ".IHX", ".IHEX", ".H86" Intel HEX;
// ".S", ".S1"..".S3", ".S19", ".S28", ".S37", ".SREC", ".MOT" S-records;
// ".EEP" the AVR EEPROM area; anything else binary.
enum class InputFormat { Binary, Hex, Eep, SRecords };
InputFormat InputFormatFor(const std::string& path);
// The S-record address width a file name asks for (".S19"/".S1" 2, ".S28"/
// ".S2" 3, ".S37"/".S3" 4), 0 when it leaves the choice to the data.
int SRecordWidthFor(const std::string& path);

// The format a file name asks for (by extension, case ignored); binary when unknown.
SaveFormat SaveFormatFor(const std::string& path);

// ---- names ---------------------------------------------------------------------

// Name helpers in the manner of the file dialogs: the extension is the base
// name's text from its last "." on ("" when none), compared in upper case.
std::string FileExtensionUpper(const std::string& path);
std::string FileNameOf(const std::string& path);
std::string FolderOf(const std::string& path);

}  // namespace tilvar
