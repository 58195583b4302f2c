#include "buffer/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "buffer/file_text.h"
#include "buffer/pic_words.h"
#include "core/panel_hooks.h"
#include "core/report.h"
#include "core/selection.h"

namespace tilvar {

// ---- names ---------------------------------------------------------------

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileExtensionUpper(const std::string& path) {
  const std::string name = FileNameOf(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext = name.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

Input Input::File(std::string path) {
  Input in;
  in.name_ = FileNameOf(path);
  in.path_ = std::move(path);
  return in;
}

Input Input::Memory(std::string_view bytes, std::string name) {
  Input in;
  in.bytes_ = bytes;
  in.name_ = std::move(name);
  in.inMemory_ = true;
  return in;
}

// ---- line reader -----------------------------------------------------------

LineReader::LineReader(std::FILE* f, std::string_view memory, bool textMode) : file_(f), text_(textMode) {
  if (file_) {
    block_.resize(1 << 16);
  } else {
    pos_ = memory.data();
    end_ = memory.data() + memory.size();
  }
}

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

std::unique_ptr<LineReader> LineReader::Open(const Input& in, bool textMode) {
  if (in.InMemory()) return std::unique_ptr<LineReader>(new LineReader(nullptr, in.Bytes(), textMode));
  std::FILE* f = std::fopen(in.Path().c_str(), "rb");
  if (!f) return nullptr;
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return std::unique_ptr<LineReader>(new LineReader(f, {}, textMode));
}

bool LineReader::Fill() {
  if (!file_) return false;
  const size_t n = std::fread(block_.data(), 1, block_.size(), file_);
  if (n == 0 && std::ferror(file_)) failed_ = true;
  pos_ = block_.data();
  end_ = pos_ + n;
  return n > 0;
}

bool LineReader::Next(std::string_view& line) {
  if (fullRead_) {
    fullRead_ = false;
    int c = Peek();
    if (c == '\r') {
      ++pos_;
      c = Peek();
    }
    if (c == '\n') ++pos_;
  }
  // Most lines lie whole in the block and fit one read: find the line feed
  // and copy them at once. The rest (long lines, block ends) go character by
  // character below.
  if (end_ - pos_ > static_cast<ptrdiff_t>(kMaxRead + 1)) {
    const char* lf = static_cast<const char*>(std::memchr(pos_, '\n', kMaxRead + 1));
    if (lf) {
      const bool crlf = text_ && lf > pos_ && lf[-1] == '\r';
      const size_t n = static_cast<size_t>(lf - pos_) + (crlf ? 0 : 1);
      if (n <= kMaxRead) {
        std::memcpy(line_, pos_, n);
        line_[n - 1] = '\n';
        pos_ = lf + 1;
        line = std::string_view(line_, n);
        return true;
      }
    }
  }
  size_t n = 0;
  int c;
  while (n < kMaxRead && (c = Peek()) >= 0) {
    ++pos_;
    if (text_ && c == '\r' && Peek() == '\n') continue;  // CR LF reads as LF
    line_[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (n == 0) return false;
  fullRead_ = n == kMaxRead && line_[n - 1] != '\n';
  line = std::string_view(line_, n);
  return true;
}

size_t LineReader::ReadRaw(uint8_t* dst, size_t max) {
  size_t got = std::min(max, static_cast<size_t>(end_ - pos_));
  if (got) std::memcpy(dst, pos_, got);
  pos_ += got;
  while (file_ && got < max) {
    const size_t n = std::fread(dst + got, 1, max - got, file_);
    if (n == 0) {
      if (std::ferror(file_)) failed_ = true;
      break;
    }
    got += n;
  }
  return got;
}

// ---- atomic write -------------------------------------------------------------

namespace {

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

WriteStatus WriteFileAtomically(const std::string& path, std::string_view data) {
  if (path.empty()) return WriteStatus::OpenFailed;
  // Through a symbolic link the file it names is replaced, not the link.
  std::string target = path;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) target = resolved;
  }
  bool exists = false;
  mode_t mode = 0;
  if (::stat(target.c_str(), &st) == 0) {
    // A folder, a device or a read-only file could not have been opened for writing either.
    if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) return WriteStatus::OpenFailed;
    exists = true;
    mode = st.st_mode & 07777;
  }
  const std::string folder = FolderOf(target);
  const std::string stem = (folder.empty() ? std::string() : folder == "/" ? folder : folder + "/") + "." +
                           FileNameOf(target) + ".tmp";
  static unsigned counter = 0;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = stem + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return WriteStatus::OpenFailed;
  if (exists) (void)::fchmod(fd, mode);  // best effort: the data matter more than the mode
  bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), target.c_str()) == 0) return WriteStatus::Ok;
  ::unlink(temp.c_str());
  return WriteStatus::WriteFailed;
}

// ---- binary ----------------------------------------------------------------------

void SetFileTitle(Session& s, const std::string& name) {
  s.controls.title = std::string(kTitlePrefix) + name;
  s.ui.SetTitle(s.controls.title);
}

void FinishTextLoad(Session& s, const Input& in, const char* message) {
  s.buf.DataLength = s.LoadHighWater;
  s.LoadHighWater = 0;
  s.ui.Message(message, kPlain);
  SetFileTitle(s, in.Name());
}

namespace {

std::string ForceExtension(const std::string& path, const char* ext) {
  return FileExtensionUpper(path) == ext ? path : path + ext;
}

}  // namespace

std::string FileTooLargeText() {
  return Format("Plik większy niż bufor (0x%X), załadowano tylko początek  ", ChipBuffer::kSize);
}

bool ReadBinary(Session& s, const Input& in) {
  auto reader = LineReader::Open(in, false);
  if (!reader) {
    AbortWithMessage(s, "Błąd otwarcia...  ");
    return false;
  }
  ClearBuf(s, 1);
  const size_t n = reader->ReadRaw(s.buf.data(), ChipBuffer::kSize);
  s.buf.DataLength = static_cast<uint32_t>(n);
  if (reader->Failed()) {
    AbortWithMessage(s, "Błąd otwarcia...  ");
    return false;
  }
  // The buffer holds 4 MiB: the start of a larger file is there to look at,
  // but the load is not whole and must not read as one.
  uint8_t more;
  if (n == ChipBuffer::kSize && reader->ReadRaw(&more, 1) == 1) {
    AbortWithMessage(s, FileTooLargeText());
    return false;
  }
  if (n > 0) {
    s.ui.Message("Bufor załadowano     ", kPlain);
    SetFileTitle(s, in.Name());
  }
  return true;
}

// ---- load command -------------------------------------------------------------------

void AfterPicLoad(Session& s) {
  ChipBuffer& b = s.buf;
  b.DeviceSize = b.PicProgramSize;
  s.PicConfigWord = b.Word(s.PicConfigAddress);
  s.PicIdValue = PicIdFromWords(s);
  for (uint32_t w = 0; w < 16384; ++w) b.SetWord(w, b.Word(w) & 0x3FFF);
  s.PicUsedWords = CountPicUsedWords(s);
}

FileResult LoadFile(Session& s, const std::string& path) {
  const std::string ext = FileExtensionUpper(path);
  const Input in = Input::File(path);
  bool ok;
  if (ext == ".S" || ext == ".S19" || ext == ".S2" || ext == ".S3") {
    ok = ReadSRecords(s, in, true);
  } else if (ext == ".HEX") {
    ok = ReadHex(s, in, true);
  } else if (ext == ".EEP") {
    ok = ReadEep(s, in);
  } else {
    ok = ReadBinary(s, in);
  }
  if (s.profile.PicMode) AfterPicLoad(s);
  if (ext != ".EEP" && s.profile.DeviceType == 14) {
    // A flash file leaves the AVR's EEPROM area blank.
    s.buf.DeviceSize = s.buf.AvrFlashSize;
    const uint64_t from = s.buf.EepromAreaOffset;
    std::memset(s.buf.data() + std::min<uint64_t>(from, ChipBuffer::kSize), 0xFF, ClampedCount(from, 0x10000));
  }
  winstat(s);
  s.controls.files = FolderOf(path);
  s.SaveDialogFileName = path;
  return {ok, path};
}

// ---- writers -------------------------------------------------------------------------

std::vector<Block> SaveBlocks(const Session& s, bool sRecords) {
  const ChipBuffer& b = s.buf;
  const int32_t type = s.profile.DeviceType;
  auto at = [](uint64_t address, uint64_t count) {
    return Block{static_cast<uint32_t>(address), static_cast<uint32_t>(address), count};
  };
  const bool pic = sRecords ? s.profile.PicMode : (type == 16 || type == 17 || type == 18);
  if (!pic) return {at(0, b.DeviceSize)};
  if (type == 18) {
    return {at(0, 2ull * b.DeviceSize), at(2ull * s.PicIdAddress, 8), at(2ull * s.PicConfigAddress, 2)};
  }
  // 14-bit parts: program words, the ID words and the configuration word, the data EEPROM.
  // Saved as S-records the whole program area goes out, and at least the
  // 64 EEPROM words the format always carried.
  const uint64_t program = sRecords ? 2ull * b.DeviceSize : 2ull * s.PicUsedWords;
  const uint64_t eeprom = sRecords ? std::max<uint64_t>(128, 2ull * s.PicDataEepromSize) : 2ull * s.PicDataEepromSize;
  return {at(0, program), at(2ull * s.PicIdAddress, 16), at(0x4200, eeprom)};
}

FileResult SaveAs(Session& s, const std::string& path, SaveFormat format) {
  ChipBuffer& b = s.buf;
  std::string target;
  std::string text;
  std::string_view data;
  switch (format) {
    case SaveFormat::Bin:
    case SaveFormat::Rom: {
      target = ForceExtension(path, format == SaveFormat::Bin ? ".BIN" : ".ROM");
      if (s.profile.PicMode) s.ui.InfoBox("Zły format danych" + std::string(42, ' '));
      const uint64_t n = ClampedCount(0, s.profile.PicMode ? 2ull * b.DeviceSize : b.DeviceSize);
      data = std::string_view(reinterpret_cast<const char*>(b.data()), n);
      break;
    }
    case SaveFormat::Hex:
      target = ForceExtension(path, ".HEX");
      text = FormatHex(b, SaveBlocks(s, false));
      data = text;
      break;
    case SaveFormat::Eep:
      target = ForceExtension(path, ".EEP");
      text = FormatHex(b, {Block{0, b.EepromAreaOffset, b.AvrEepromSize}});
      data = text;
      break;
    case SaveFormat::SRecord: {
      const std::vector<Block> blocks = SaveBlocks(s, true);
      uint64_t end = 0;
      for (const Block& bl : blocks) end = std::max(end, bl.fileAddress + bl.count);
      const int addressBytes = end <= 0x10000 ? 2 : end <= 0x1000000 ? 3 : 4;
      target = ForceExtension(path, addressBytes == 2 ? ".S19" : addressBytes == 3 ? ".S2" : ".S3");
      text = FormatSRecords(b, blocks, addressBytes);
      data = text;
      break;
    }
  }
  switch (WriteFileAtomically(target, data)) {
    case WriteStatus::Ok:
      break;
    case WriteStatus::OpenFailed:
      AbortWithMessage(s, "Błąd otwarcia...  ");
      return {false, target};
    case WriteStatus::WriteFailed:
      AbortWithMessage(s, "Błąd zapisu...  ");
      return {false, target};
  }
  if (format != SaveFormat::Eep) SetFileTitle(s, FileNameOf(target));
  return {true, target};
}

int SaveFilterPreset(const Session& s) { return s.profile.PicMode ? 2 : 1; }

FileResult SaveCommand(Session& s, const std::string& path, int filter) {
  FileResult r{false, path};
  switch (filter) {
    case 1: r = SaveAs(s, path, SaveFormat::Bin); break;
    case 2: r = SaveAs(s, path, SaveFormat::Hex); break;
    case 3:
    case 6: r = SaveAs(s, path, SaveFormat::SRecord); break;
    case 4: r = SaveAs(s, path, SaveFormat::Rom); break;
    case 5: r = SaveAs(s, path, SaveFormat::Eep); break;
    default: break;  // the dialog was cancelled
  }
  if (filter >= 1 && filter <= 6) s.SaveDialogFileName = r.path;
  s.controls.files = FolderOf(s.SaveDialogFileName);
  winstat(s);
  return r;
}

SaveFormat SaveFormatFor(const std::string& path) {
  const std::string ext = FileExtensionUpper(path);
  if (ext == ".ROM") return SaveFormat::Rom;
  if (ext == ".HEX") return SaveFormat::Hex;
  if (ext == ".EEP") return SaveFormat::Eep;
  if (ext == ".S" || ext == ".S19" || ext == ".S2" || ext == ".S3") return SaveFormat::SRecord;
  return SaveFormat::Bin;
}

FileResult SaveFile(Session& s, const std::string& path, uint32_t size) {
  const uint32_t keep = s.buf.DeviceSize;
  s.buf.DeviceSize = size;
  FileResult r = SaveAs(s, path, SaveFormatFor(path));
  s.buf.DeviceSize = keep;
  return r;
}

}  // namespace tilvar
