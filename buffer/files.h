// Loading and saving the buffer: binary (.BIN, .ROM), Intel HEX (.HEX), the
// AVR EEPROM variant of Intel HEX (.EEP) and Motorola S-records (.S, .S19,
// .S2, .S3). Front ends run their own dialogs and call LoadFile and
// SaveCommand (window) or SaveFile (command line); everything else here is
// the readers and writers those two pick from.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/session.h"

namespace tilvar {

// One entry of a file dialog's type list.
struct FileFilter {
  const char* label;
  const char* patterns;  // "*.BIN; *.HEX" style
};

inline constexpr const char* kOpenDialogTitle = "Wybierz plik ...         ";
inline constexpr FileFilter kOpenFilters[] = {
    {"Binarny  (*.BIN)", "*.BIN"},
    {"Intel Hex  (*.HEX)", "*.HEX"},
    {"Motorola S Record (*.S)", "*.S"},
    {"All Eprom Files", "*.BIN; *.HEX; *.S; *.ROM; *.EEP; *.S19; *.S2; *.S3"},
    {"ROM (binarny) (*.ROM)", "*.ROM"},
    {"EEPROM (*.EEP)", "*.EEP"},
    {"Motorola S 16bit (*.S19)", "*.S19"},
    {"Motorola S 24bit (*.S2)", "*.S2"},
    {"Motorola S 32bit (*.S3)", "*.S3"},
    {"Wszystkie (*.*)", "*.*"},
};
inline constexpr int kOpenFilterInitial = 4;  // 1-based: "All Eprom Files"

inline constexpr FileFilter kSaveFilters[] = {
    {"Binarny (*.bin)", "*.BIN"},
    {"Intel Hex (*.hex)", "*.HEX"},
    {"Motorola S (*.S)", "*.S"},
    {"Binarny (*.rom)", "*.ROM"},
    {"EEPROM (*.eep)", "*.EEP"},
};

enum class SaveFormat { Bin, Rom, Hex, SRecord, Eep };

// The outcome of a load or save; path is the file actually written (a save
// may append its format's extension).
struct FileResult {
  bool ok = false;
  std::string path;
  explicit operator bool() const { return ok; }
};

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

// The load command for a chosen file: the reader by extension (".S", ".S19",
// ".S2", ".S3" S-records, ".HEX" Intel HEX, ".EEP" the EEPROM area, anything
// else binary), the PIC and AVR steps, the refresh and the dialogs' folders.
// True when the file was read without error.
FileResult LoadFile(Session& s, const std::string& path);

// The save dialog's initial filter (1-based): Intel HEX for PIC parts, else binary.
int SaveFilterPreset(const Session& s);
// The save command for the dialog's file name and chosen filter (1-based, as
// kSaveFilters; 6 also means S-records): the writer, then the folders and the
// refresh. Filter 0, a cancelled dialog, runs only the folders and the refresh.
FileResult SaveCommand(Session& s, const std::string& path, int filter);
// The format a file name asks for (by extension, case ignored); binary when unknown.
SaveFormat SaveFormatFor(const std::string& path);
// Saves in the format the name asks for, taking size (in DeviceSize's unit)
// as the chip size for this one write.
FileResult SaveFile(Session& s, const std::string& path, uint32_t size);
// One writer: forces its extension, writes atomically, sets the title.
FileResult SaveAs(Session& s, const std::string& path, SaveFormat format);

// The readers. A reader entered with fallback tries the other text format
// once when a line fails in a way that suggests it (see LoadFile).
bool ReadBinary(Session& s, const Input& in);
// The binary reader's error for a file longer than the buffer.
std::string FileTooLargeText();
bool ReadHex(Session& s, const Input& in, bool fallback);
bool ReadEep(Session& s, const Input& in);
bool ReadSRecords(Session& s, const Input& in, bool fallback);
// The S-record reader's error for a file without a single S-record (S0 to S9).
std::string NoSRecordsText();

// The PIC steps after every load: working size, configuration word, ID value,
// 14-bit mask of the word area, words in use.
void AfterPicLoad(Session& s);

// Name helpers in the manner of the file dialogs: the extension is the base
// name's text from its last "." on ("" when none), compared in upper case.
std::string FileExtensionUpper(const std::string& path);
std::string FileNameOf(const std::string& path);
std::string FolderOf(const std::string& path);

}  // namespace tilvar
