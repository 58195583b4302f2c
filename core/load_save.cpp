#include "core/load_save.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "core/panel_hooks.h"
#include "core/family.h"
#include "core/report.h"
#include "core/selection.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

// How a reader ended for the session.
struct Loaded {
  bool ok = false;        // the file was read whole
  bool replaced = false;  // the buffer now holds what was read
};

// Readers work on a copy of the buffer, so a file that fails part way leaves
// the buffer as it was: cleared as a load clears it, or (an EEP file, which
// overlays the EEPROM area) as it stands.
ChipBuffer Scratch(const Session& s, bool clear) {
  ChipBuffer b = s.buf;
  if (clear) FillBufferBytes(s, b, 1);
  return b;
}

// The read bytes take the buffer's place, with what a clear of the buffer does besides.
void Commit(Session& s, ChipBuffer& scratch) {
  s.buf.SwapBytes(scratch);
  BufferRefilled(s);
}

// The title after a load or save: the prefix and the file name.
void SetFileTitle(Session& s, const std::string& name) {
  s.controls.title = std::string(kTitlePrefix) + name;
  s.ui.SetTitle(s.controls.title);
}

// A HEX or S-record file read into a cleared copy of the buffer; read whole,
// the copy takes the buffer's place, with DataLength, the message and the title.
template <typename Reader>
bool ReadText(Session& s, const Input& in, Reader read, const char* message, LoadResult& r) {
  ChipBuffer scratch = Scratch(s, true);
  r = read(in, scratch);
  if (!r.Ok()) return false;
  Commit(s, scratch);
  s.buf.DataLength = r.length;
  s.LoadHighWater = 0;
  s.ui.Message(message, kPlain);
  SetFileTitle(s, in.Name());
  return true;
}

// Where and why a record was refused, for the status line's tool tip and
// the command line.
std::string RecordErrorText(const std::string& file, const RecordError& e) {
  switch (e.kind) {
    case RecordError::None: return {};
    case RecordError::NoMark: return Format(T("%s, wiersz %u: brak znaku \":\" rekordu"), file.c_str(), e.line);
    case RecordError::NonHex:
      return Format(T("%s, wiersz %u, kolumna %u: znak nie jest cyfrą szesnastkową"), file.c_str(), e.line, e.column);
    case RecordError::Short: return Format(T("%s, wiersz %u: rekord urwany przed końcem"), file.c_str(), e.line);
    case RecordError::Checksum:
      return Format(T("%s, wiersz %u: suma kontrolna 0x%02X, powinna być 0x%02X"), file.c_str(), e.line, e.found,
                    e.expected);
    case RecordError::PastBuffer:
      return Format(T("%s, wiersz %u: rekord pod adresem 0x%llX wychodzi poza bufor (0x%X)"), file.c_str(), e.line,
                    static_cast<unsigned long long>(e.address), ChipBuffer::kSize);
    case RecordError::BadCount:
      return Format(T("%s, wiersz %u: licznik bajtów %u, najmniej %u"), file.c_str(), e.line, e.found, e.expected);
    case RecordError::RecordTally:
      return Format(T("%s, wiersz %u: rekord liczby rekordów podaje %u rekordów danych, plik ma ich %u"), file.c_str(),
                    e.line, e.expected, e.found);
  }
  return {};
}

// Keeps what the reader said of the file for the checks and the detail.
void NoteLoad(Session& s, const Input& in, const LoadResult& r, InputFormat format) {
  s.LastLoad = r;
  s.LastLoadFormat = format;
  s.LastLoadDetail = RecordErrorText(in.Name(), r.error);
  if (r.status == LoadStatus::OpenFailed && r.systemError != 0)
    s.LastLoadDetail = in.Name() + ": " + SystemReason(r.systemError);
}

std::string ReadErrorText(const Input& in, const LoadResult& r, bool eep) {
  switch (r.status) {
    case LoadStatus::Ok: break;
    case LoadStatus::OpenFailed: {
      // Which file and why: a folder, a missing file and one the user may
      // not read want different things done.
      const std::string reason = SystemReason(r.systemError);
      return T("Błąd otwarcia...  ") + FileNameOf(in.Name()) + (reason.empty() ? "" : ": " + reason);
    }
    case LoadStatus::NoMark:  // a line without ':'
    case LoadStatus::BadRecord:
      return eep ? T("Błąd odczytu sumy kontrolnej! (EEP) ") : T("Błąd odczytu sumy kontrolnej! ");
    case LoadStatus::NoSRecords: return NoSRecordsText();
    case LoadStatus::TooLarge: return FileTooLargeText();
  }
  return {};
}

Loaded LoadSRecords(Session& s, const Input& in, bool fallback);

Loaded LoadHex(Session& s, const Input& in, bool fallback) {
  LoadResult r;
  const std::vector<FileWindow> windows = FileWindowsOf(s);
  const auto read = [&windows](const Input& file, ChipBuffer& b) { return ReadHexInto(file, b, 0, windows); };
  const bool read_ok = ReadText(s, in, read, T("Bufor załadowano  "), r);
  NoteLoad(s, in, r, InputFormat::Hex);
  if (read_ok) {
    s.HexAddressBase = r.addressBase;
    return {true, true};
  }
  AbortWithMessage(s, ReadErrorText(in, r, false));
  if (fallback && r.otherFormat) return LoadSRecords(s, in, false);
  return {};
}

Loaded LoadSRecords(Session& s, const Input& in, bool fallback) {
  LoadResult r;
  const std::vector<FileWindow> windows = FileWindowsOf(s);
  const auto read = [&windows](const Input& file, ChipBuffer& b) { return ReadSRecordsInto(file, b, windows); };
  const bool read_ok = ReadText(s, in, read, T("S Rekord załadowany OK "), r);
  NoteLoad(s, in, r, InputFormat::SRecords);
  if (read_ok) return {true, true};
  // A file of HEX records without any S-record goes to the HEX reader
  // unannounced; a failing S-record line holding a ":" after its message.
  if (r.status == LoadStatus::NoSRecords && fallback && r.otherFormat) return LoadHex(s, in, false);
  AbortWithMessage(s, ReadErrorText(in, r, false));
  if (r.status == LoadStatus::BadRecord && fallback && r.otherFormat) return LoadHex(s, in, false);
  return {};
}

Loaded LoadEep(Session& s, const Input& in) {
  LoadResult r;
  {
    ChipBuffer scratch = Scratch(s, false);
    r = ReadHexInto(in, scratch, s.buf.EepromAreaOffset);
    NoteLoad(s, in, r, InputFormat::Eep);
    if (r.Ok()) {
      s.buf.SwapBytes(scratch);
      s.HexAddressBase = r.addressBase;
      s.ui.Message(T("EEPROM (Hex), załadowano OK"), kPlain);
      return {true, true};
    }
  }
  AbortWithMessage(s, ReadErrorText(in, r, true));
  return {};
}

Loaded LoadBinary(Session& s, const Input& in) {
  ChipBuffer scratch = Scratch(s, true);
  const LoadResult r = ReadBinaryInto(in, scratch);
  NoteLoad(s, in, r, InputFormat::Binary);
  if (r.status == LoadStatus::OpenFailed) {
    AbortWithMessage(s, ReadErrorText(in, r, false));
    return {};
  }
  // A file longer than the buffer leaves its first 4 MiB there to look at,
  // but the load is not whole and must not read as one.
  Commit(s, scratch);
  s.buf.DataLength = r.length;
  if (r.status == LoadStatus::TooLarge) {
    AbortWithMessage(s, ReadErrorText(in, r, false));
    return {false, true};
  }
  if (r.length > 0) {
    s.ui.Message(T("Bufor załadowano     "), kPlain);
    SetFileTitle(s, in.Name());
  }
  return {true, true};
}

FileResult Save(Session& s, const std::string& path, SaveFormat format, uint32_t size, const WriteOptions& options = {},
                uint32_t base = 0) {
  if ((format == SaveFormat::Bin || format == SaveFormat::Rom) && s.profile.PicMode)
    s.ui.InfoBox(std::string(T("Zły format danych")) + std::string(42, ' '));
  const SaveResult r = WriteBufferFile(s.buf, SaveLayoutOf(s, size, base), path, format, options);
  switch (r.status) {
    case WriteStatus::Ok:
      break;
    case WriteStatus::TooWide:
      Message(s, T("Adresy danych nie mieszczą się w rekordach S tego typu  "), kError);
      return {false, r.path};
    case WriteStatus::OpenFailed:
    case WriteStatus::WriteFailed: {
      // The file and the system's reason: "Błąd zapisu..." alone leaves the
      // user guessing between a full disk and a folder they may not write.
      const std::string reason = SystemReason(r.error);
      const char* what = r.status == WriteStatus::OpenFailed ? T("Błąd otwarcia...  ") : T("Błąd zapisu...  ");
      AbortWithMessage(s, what + FileNameOf(r.path) + (reason.empty() ? "" : ": " + reason));
      return {false, r.path, reason};
    }
    case WriteStatus::Declined:
      return {false, r.path};
  }
  if (format != SaveFormat::Eep) SetFileTitle(s, FileNameOf(r.path));
  return {true, r.path};
}

// Where a rescue goes: the user's state folder, else the temporary folder.
std::vector<std::string> RescueFolders() {
  std::vector<std::string> folders;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    folders.push_back(std::string(state) + "/tilvar");
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    folders.push_back(std::string(home) + "/.local/state/tilvar");
  }
  const char* tmp = std::getenv("TMPDIR");
  folders.push_back(tmp && *tmp == '/' ? tmp : "/tmp");
  return folders;
}

}  // namespace

std::string SystemReason(int error) {
  switch (error) {
    case 0: return "";
    case EACCES:
    case EPERM: return T("brak uprawnień");
    case ENOSPC:
    case EDQUOT: return T("brak miejsca na dysku");
    case EROFS: return T("system plików tylko do odczytu");
    case EISDIR: return T("to jest folder");
    case ENOENT: return T("nie ma takiego pliku ani folderu");
    case ENOTDIR: return T("część ścieżki nie jest folderem");
    case EFBIG: return T("plik zbyt duży");
    case EIO: return T("błąd wejścia/wyjścia");
    default: return std::strerror(error);
  }
}

DataOutside DataOutsideChip(const Session& s) {
  DataOutside out;
  const ChipBuffer& b = s.buf;
  if (b.FullDeviceSize == 0) return out;
  const InputFormat format = s.LastLoadFormat;
  // A PIC's binary file is its program words: its length is checked as such.
  if (format == InputFormat::Binary && s.profile.PicMode) return out;
  std::vector<Span> spans;
  if (format == InputFormat::Binary) {
    if (b.DataLength != 0) spans.push_back({0, b.DataLength});
  } else {
    // An .eep file's addresses count from the EEPROM area.
    const uint32_t from = format == InputFormat::Eep ? b.EepromAreaOffset : 0;
    for (const Span& sp : s.LastLoad.spans) spans.push_back({sp.start + from, sp.end + from});
  }
  out.areas = FileAreasOf(s);
  bool inside = false;
  for (const Span& sp : spans) {
    for (uint64_t at = sp.start; at < sp.end;) {
      uint64_t next = sp.end;
      bool held = false;
      for (const FileArea& a : out.areas) {
        const uint64_t end = uint64_t{a.start} + a.size;
        if (at >= a.start && at < end) {
          held = true;
          next = std::min<uint64_t>(end, sp.end);
          break;
        }
        if (a.start > at) next = std::min<uint64_t>(next, a.start);
      }
      if (held) {
        inside = true;
      } else {
        out.first = out.any ? std::min(out.first, at) : at;
        out.last = out.any ? std::max(out.last, next - 1) : next - 1;
        out.any = true;
      }
      at = next;
    }
  }
  out.entirely = out.any && !inside;
  return out;
}

std::string AreasText(const std::vector<FileArea>& areas) {
  std::string text;
  for (const FileArea& a : areas) {
    if (a.size == 0) continue;
    text += Format("%s0x%06X-0x%06X", text.empty() ? "" : ", ", a.start, a.start + a.size - 1);
  }
  return text;
}

std::string DataOutsideChipText(const Session& s) {
  const DataOutside d = DataOutsideChip(s);
  if (!d.any) return {};
  const auto first = static_cast<unsigned long long>(d.first), last = static_cast<unsigned long long>(d.last);
  if (d.areas.size() > 1)
    return Format(T("Dane od 0x%llX do 0x%llX leżą poza pamięciami układu %s (%s)  "), first, last,
                  s.controls.edDevice.c_str(), AreasText(d.areas).c_str());
  const auto room = static_cast<unsigned long long>(d.areas.empty() ? 0 : d.areas.front().size);
  if (d.entirely)
    return Format(T("Dane (0x%llX do 0x%llX) leżą w całości poza układem %s (0x%llX bajtów od przesunięcia)  "),
                  first, last, s.controls.edDevice.c_str(), room);
  return Format(T("Dane sięgają 0x%llX, poza koniec układu %s (0x%llX bajtów od przesunięcia)  "), last,
                s.controls.edDevice.c_str(), room);
}

std::vector<std::string> LoadedFileProblems(const Session& s) {
  std::vector<std::string> problems;
  if (std::string outside = DataOutsideChipText(s); !outside.empty()) problems.push_back(std::move(outside));
  for (std::string& p : FamilyFileProblems(s)) problems.push_back(std::move(p));
  return problems;
}

FileResult SaveRescue(Session& s, const std::string& asked, uint32_t size, uint32_t base) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string stem = FileNameOf(asked);
  const std::string extension = stem.rfind('.') != std::string::npos ? stem.substr(stem.rfind('.')) : ".bin";
  if (stem.rfind('.') != std::string::npos) stem.resize(stem.rfind('.'));
  if (stem.empty()) stem = "tilvar";
  const SaveLayout layout = SaveLayoutOf(s, size, base);
  WriteOptions options;
  options.exactName = true;
  options.addressBytes = SRecordWidthFor(asked);
  for (const std::string& folder : RescueFolders()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The format asked for; then plain bytes, which take the least room.
    for (const bool asAsked : {true, false}) {
      const std::string path = folder + "/" + stem + "-" + stamp + (asAsked ? extension : std::string(".bin"));
      const SaveFormat format = asAsked ? SaveFormatFor(asked) : SaveFormat::Bin;
      if (!asAsked && format == SaveFormatFor(asked)) continue;
      if (WriteBufferFile(s.buf, layout, path, format, options).Ok()) return {true, path};
    }
  }
  return {};
}

std::string FileTooLargeText() {
  return Format(T("Plik większy niż bufor (0x%X), załadowano tylko początek  "), ChipBuffer::kSize);
}

std::string NoSRecordsText() { return T("Brak rekordów S w pliku  "); }

bool ReadBinary(Session& s, const Input& in) { return LoadBinary(s, in).ok; }
bool ReadHex(Session& s, const Input& in, bool fallback) { return LoadHex(s, in, fallback).ok; }
bool ReadEep(Session& s, const Input& in) { return LoadEep(s, in).ok; }
bool ReadSRecords(Session& s, const Input& in, bool fallback) { return LoadSRecords(s, in, fallback).ok; }

FileResult LoadData(Session& s, const Input& in, InputFormat format) {
  Loaded l;
  switch (format) {
    case InputFormat::SRecords: l = LoadSRecords(s, in, true); break;
    case InputFormat::Hex: l = LoadHex(s, in, true); break;
    case InputFormat::Eep: l = LoadEep(s, in); break;
    case InputFormat::Binary: l = LoadBinary(s, in); break;
  }
  if (l.replaced) {
    // An .eep file holds the EEPROM alone; any other file no EEPROM unless
    // its family finds some in it.
    s.buf.EepromDataLength = format == InputFormat::Eep ? s.LastLoad.length : 0;
    if (const Family* f = SelectedFamily(s); f && f->afterLoad) f->afterLoad(s, format);
  }
  winstat(s);
  return {l.ok, in.Path()};
}

FileResult LoadFile(Session& s, const std::string& path) {
  const FileResult r = LoadData(s, Input::File(path), InputFormatFor(path));
  s.controls.files = FolderOf(path);
  s.SaveDialogFileName = path;
  return r;
}

int SaveFilterPreset(const Session& s) { return s.profile.PicMode ? 2 : 1; }

FileResult SaveCommand(Session& s, const std::string& path, int filter) {
  FileResult r{false, path};
  // The dialog checked the name as typed; the writer may add an extension,
  // so the file really written is the one asked about.
  WriteOptions options;
  options.replace = [&s](const std::string& file) {
    return s.ui.YesNoBox(Format(T("Plik %s już istnieje.\nZastąpić go?"), FileNameOf(file).c_str()));
  };
  auto save = [&](SaveFormat format) { return Save(s, path, format, s.buf.DeviceSize, options); };
  switch (filter) {
    case 1: r = save(SaveFormat::Bin); break;
    case 2: r = save(SaveFormat::Hex); break;
    case 3:
    case 6: r = save(SaveFormat::SRecord); break;
    case 4: r = save(SaveFormat::Rom); break;
    case 5: r = save(SaveFormat::Eep); break;
    default: break;  // the dialog was cancelled
  }
  if (filter >= 1 && filter <= 6) s.SaveDialogFileName = r.path;
  s.controls.files = FolderOf(s.SaveDialogFileName);
  winstat(s);
  return r;
}

FileResult SaveAs(Session& s, const std::string& path, SaveFormat format) {
  return Save(s, path, format, s.buf.DeviceSize);
}

FileResult SaveFile(Session& s, const std::string& path, uint32_t size) {
  return Save(s, path, SaveFormatFor(path), size);
}

FileResult SaveFileAsNamed(Session& s, const std::string& path, uint32_t size, uint32_t base) {
  WriteOptions options;
  options.exactName = true;
  options.addressBytes = SRecordWidthFor(path);
  return Save(s, path, SaveFormatFor(path), size, options, base);
}

}  // namespace tilvar
