// The load and save commands: the readers and writers of buffer/files.h run
// for the session, with the messages, the title, the dialogs' folders and the
// refresh. Front ends run their own dialogs and call LoadFile and SaveCommand
// (window) or SaveFile (command line).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "buffer/files.h"
#include "core/session.h"
#include "i18n/tr.h"

namespace tilvar {

// One entry of a file dialog's type list.
struct FileFilter {
  const char* label;     // shown through T
  const char* patterns;  // "*.BIN; *.HEX" style
};

inline constexpr const char* kOpenDialogTitle = TN("Wybierz plik ...         ");
inline constexpr FileFilter kOpenFilters[] = {
    {TN("Binarny  (*.BIN)"), "*.BIN"},
    {"Intel Hex  (*.HEX)", "*.HEX"},
    {"Motorola S Record (*.S)", "*.S"},
    {"All Eprom Files", "*.BIN; *.HEX; *.S; *.ROM; *.EEP; *.S19; *.S2; *.S3; *.IHX; *.IHEX; *.H86; *.S1; *.S28; *.S37; *.SREC; *.MOT"},
    {TN("ROM (binarny) (*.ROM)"), "*.ROM"},
    {"EEPROM (*.EEP)", "*.EEP"},
    {"Motorola S 16bit (*.S19)", "*.S19"},
    {"Motorola S 24bit (*.S2)", "*.S2"},
    {"Motorola S 32bit (*.S3)", "*.S3"},
    {TN("Wszystkie (*.*)"), "*.*"},
};
inline constexpr int kOpenFilterInitial = 4;  // 1-based: "All Eprom Files"

inline constexpr FileFilter kSaveFilters[] = {
    {TN("Binarny (*.bin)"), "*.BIN"},
    {"Intel Hex (*.hex)", "*.HEX"},
    {"Motorola S (*.S)", "*.S"},
    {TN("Binarny (*.rom)"), "*.ROM"},
    {"EEPROM (*.eep)", "*.EEP"},
};

// The outcome of a load or save; path is the file actually written (a save
// may append its format's extension).
struct FileResult {
  bool ok = false;
  std::string path;
  std::string reason = {};  // a failed write: the system's reason, in words
  explicit operator bool() const { return ok; }
};

// The load command for a chosen file: the reader by extension (".S", ".S19",
// ".S2", ".S3" S-records, ".HEX" Intel HEX, ".EEP" the EEPROM area, anything
// else binary), the PIC and AVR steps, the refresh and the dialogs' folders.
// True when the file was read without error. A load that fails leaves the
// buffer and the load values (DataLength, the HEX base, the PIC values) as
// they were; only a binary file longer than the buffer loads its start.
FileResult LoadFile(Session& s, const std::string& path);

// The same for data from elsewhere (standard input) in a given format; the
// dialogs' folders stay.
FileResult LoadData(Session& s, const Input& in, InputFormat format);

// The save dialog's initial filter (1-based): Intel HEX for PIC parts, else binary.
int SaveFilterPreset(const Session& s);
// The save command for the dialog's file name and chosen filter (1-based, as
// kSaveFilters; 6 also means S-records): the writer, then the folders and the
// refresh. Filter 0, a cancelled dialog, runs only the folders and the refresh.
FileResult SaveCommand(Session& s, const std::string& path, int filter);
// Saves in the format the name asks for, taking size (in DeviceSize's unit)
// as the chip size for this one write.
FileResult SaveFile(Session& s, const std::string& path, uint32_t size);
// The same, writing exactly the name given: ".s19"/".s28"/".s37" (and
// ".s1".."s3") ask for S1/S2/S3 records and fail when the data needs a wider
// address; ".srec", ".mot", ".s" take the smallest width that fits.
// base: the file address of buffer byte 0 in HEX and S-records (a read from
// an offset keeps its chip addresses).
FileResult SaveFileAsNamed(Session& s, const std::string& path, uint32_t size, uint32_t base = 0);
// One writer: forces its extension, writes atomically, sets the title.
FileResult SaveAs(Session& s, const std::string& path, SaveFormat format);

// The readers as LoadFile runs them, without its PIC and AVR steps. A reader
// entered with fallback tries the other text format once when a line fails
// in a way that suggests it.
bool ReadBinary(Session& s, const Input& in);
bool ReadHex(Session& s, const Input& in, bool fallback);
bool ReadEep(Session& s, const Input& in);
bool ReadSRecords(Session& s, const Input& in, bool fallback);

// The system's reason for a failed file operation (an errno), in words.
std::string SystemReason(int error);

// The loaded data no memory of the chip holds (file addresses as the buffer
// keeps them; for a byte chip its memory runs from the buffer offset).
struct DataOutside {
  bool any = false;       // some data lies outside
  bool entirely = false;  // and none inside
  uint64_t first = 0, last = 0;  // the lowest and highest address outside
  std::vector<FileArea> areas;   // the chip's memories
};
DataOutside DataOutsideChip(const Session& s);
// The chip's memories as "0x000000-0x0007FF, 0x040000-0x04007F".
std::string AreasText(const std::vector<FileArea>& areas);
// The same in words: empty when the data fits, else what lies past the
// chip's end, wholly outside it or outside its memories.
std::string DataOutsideChipText(const Session& s);
// What a program or verify of the loaded file would not do as the file says:
// data outside the chip, the family's refusals. Empty when nothing.
std::vector<std::string> LoadedFileProblems(const Session& s);
// A read that could not be saved where asked is kept in the user's state
// folder ($XDG_STATE_HOME/tilvar, else ~/.local/state/tilvar; failing that the
// temporary folder), named after the file asked for and the time, in its
// format or else as plain bytes. The path written, or not ok.
FileResult SaveRescue(Session& s, const std::string& asked, uint32_t size, uint32_t base = 0);

// The binary reader's error for a file longer than the buffer.
std::string FileTooLargeText();
// The S-record reader's error for a file without a single S-record (S0 to S9).
std::string NoSRecordsText();

}  // namespace tilvar
