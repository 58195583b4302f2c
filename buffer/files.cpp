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
    const int why = S_ISDIR(st.st_mode) ? EISDIR : errno;
    std::fclose(f);
    errno = why;
    return nullptr;
  }
  return std::unique_ptr<LineReader>(new LineReader(f, {}, textMode));
}

bool LineReader::Fill() {
  if (!file_) return false;
  const size_t n = std::fread(block_.data(), 1, block_.size(), file_);
  if (n == 0 && std::ferror(file_)) {
    failed_ = true;
    error_ = errno;
  }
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
      if (std::ferror(file_)) {
        failed_ = true;
        error_ = errno;
      }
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

WriteStatus WriteFileAtomically(const std::string& path, std::string_view data, int* error) {
  int unused = 0;
  int& why = error ? *error : unused;
  why = 0;
  if (path.empty()) {
    why = ENOENT;
    return WriteStatus::OpenFailed;
  }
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
    if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) {
      why = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EACCES : EINVAL;
      return WriteStatus::OpenFailed;
    }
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
  if (fd < 0) {
    why = errno;
    return WriteStatus::OpenFailed;
  }
  if (exists) (void)::fchmod(fd, mode);  // best effort: the data matter more than the mode
  bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
  if (!ok) why = errno;
  if (::close(fd) != 0 && ok) {
    why = errno;
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) == 0) return WriteStatus::Ok;
  if (ok) why = errno;
  ::unlink(temp.c_str());
  return WriteStatus::WriteFailed;
}

// ---- binary ----------------------------------------------------------------------

LoadResult ReadBinaryInto(const Input& in, ChipBuffer& buf) {
  LoadResult r;
  auto reader = LineReader::Open(in, false);
  if (!reader) {
    r.status = LoadStatus::OpenFailed;
    r.systemError = errno;
    return r;
  }
  const size_t n = reader->ReadRaw(buf.data(), ChipBuffer::kSize);
  NoteStored(r, 0, static_cast<uint32_t>(n));
  uint8_t more;
  if (reader->Failed()) {
    r.status = LoadStatus::OpenFailed;
    r.systemError = reader->Error();
  } else if (n == ChipBuffer::kSize && reader->ReadRaw(&more, 1) == 1) {
    r.status = LoadStatus::TooLarge;
  }
  return r;
}

// ---- writers -------------------------------------------------------------------------

namespace {

std::string ForceExtension(const std::string& path, const char* ext) {
  return FileExtensionUpper(path) == ext ? path : path + ext;
}

}  // namespace

uint64_t BufferAddressOf(std::span<const FileWindow> windows, uint64_t fileAddress) {
  for (const FileWindow& w : windows)
    if (fileAddress >= w.fileAddress && fileAddress - w.fileAddress < w.size)
      return fileAddress - w.fileAddress + w.bufferAddress;
  return fileAddress;
}

std::vector<Block> SaveBlocks(const SaveLayout& layout, bool sRecords) {
  if (!layout.windows.empty()) {
    std::vector<Block> blocks;
    for (const FileWindow& w : layout.windows) blocks.push_back({w.fileAddress, w.bufferAddress, w.size});
    return blocks;
  }
  const PicLayout& pic = layout.pic;
  auto at = [](uint64_t address, uint64_t count) {
    return Block{static_cast<uint32_t>(address), static_cast<uint32_t>(address), count};
  };
  const bool words = sRecords ? layout.picMode : pic.core != PicCore::None;
  if (!words) {
    std::vector<Block> blocks{{layout.base, 0, layout.size}};
    if (layout.eeprom.size != 0) blocks.push_back(at(layout.eeprom.start, layout.eeprom.size));
    return blocks;
  }
  if (pic.core == PicCore::Bits12) {
    return {at(0, 2ull * layout.size), at(2ull * pic.idAddress, 8), at(2ull * pic.configAddress, 2)};
  }
  // 14-bit parts: program words, the ID words and the configuration word, the data EEPROM.
  // Saved as S-records the whole program area goes out, and at least the
  // 64 EEPROM words the format always carried.
  const uint64_t program = sRecords ? 2ull * layout.size : 2ull * pic.usedWords;
  const uint64_t eeprom = sRecords ? std::max<uint64_t>(128, 2ull * pic.dataEepromSize) : 2ull * pic.dataEepromSize;
  return {at(0, program), at(2ull * pic.idAddress, 16), at(0x4200, eeprom)};
}

WriteStatus FormatBufferFile(const ChipBuffer& b, const SaveLayout& layout, SaveFormat format, const WriteOptions& opt,
                             std::string& bytes, const char*& extension) {
  switch (format) {
    case SaveFormat::Bin:
    case SaveFormat::Rom: {
      extension = format == SaveFormat::Bin ? ".BIN" : ".ROM";
      const uint64_t n = ClampedCount(0, layout.picMode ? 2ull * layout.size : layout.size);
      bytes.assign(reinterpret_cast<const char*>(b.data()), n);
      break;
    }
    case SaveFormat::Hex:
      extension = ".HEX";
      bytes = FormatHex(b, SaveBlocks(layout, false));
      break;
    case SaveFormat::Eep:
      extension = ".EEP";
      bytes = FormatHex(b, {Block{0, b.EepromAreaOffset, b.EepromAreaSize}});
      break;
    case SaveFormat::SRecord: {
      const std::vector<Block> blocks = SaveBlocks(layout, true);
      uint64_t end = 0;
      for (const Block& bl : blocks) end = std::max(end, bl.fileAddress + bl.count);
      const int fits = end <= 0x10000 ? 2 : end <= 0x1000000 ? 3 : 4;
      if (opt.addressBytes != 0 && opt.addressBytes < fits) return WriteStatus::TooWide;
      const int addressBytes = opt.addressBytes != 0 ? opt.addressBytes : fits;
      extension = addressBytes == 2 ? ".S19" : addressBytes == 3 ? ".S2" : ".S3";
      bytes = FormatSRecords(b, blocks, addressBytes);
      break;
    }
  }
  return WriteStatus::Ok;
}

SaveResult WriteBufferFile(const ChipBuffer& b, const SaveLayout& layout, const std::string& path, SaveFormat format,
                           const WriteOptions& opt) {
  SaveResult r;
  std::string bytes;
  const char* extension = "";
  r.status = FormatBufferFile(b, layout, format, opt, bytes, extension);
  r.path = opt.exactName ? path : ForceExtension(path, extension);
  if (r.status == WriteStatus::Ok && opt.replace && ::access(r.path.c_str(), F_OK) == 0 && !opt.replace(r.path))
    r.status = WriteStatus::Declined;
  if (r.status == WriteStatus::Ok) r.status = WriteFileAtomically(r.path, bytes, &r.error);
  return r;
}

InputFormat InputFormatFor(const std::string& path) {
  const std::string ext = FileExtensionUpper(path);
  for (const char* e : {".S", ".S19", ".S2", ".S3", ".S1", ".S28", ".S37", ".SREC", ".MOT"})
    if (ext == e) return InputFormat::SRecords;
  for (const char* e : {".HEX", ".IHX", ".IHEX", ".H86"})
    if (ext == e) return InputFormat::Hex;
  if (ext == ".EEP") return InputFormat::Eep;
  return InputFormat::Binary;
}

int SRecordWidthFor(const std::string& path) {
  const std::string ext = FileExtensionUpper(path);
  if (ext == ".S19" || ext == ".S1") return 2;
  if (ext == ".S28" || ext == ".S2") return 3;
  if (ext == ".S37" || ext == ".S3") return 4;
  return 0;
}

SaveFormat SaveFormatFor(const std::string& path) {
  const std::string ext = FileExtensionUpper(path);
  if (ext == ".ROM") return SaveFormat::Rom;
  switch (InputFormatFor(path)) {
    case InputFormat::Hex: return SaveFormat::Hex;
    case InputFormat::Eep: return SaveFormat::Eep;
    case InputFormat::SRecords: return SaveFormat::SRecord;
    case InputFormat::Binary: break;
  }
  return SaveFormat::Bin;
}

}  // namespace tilvar
