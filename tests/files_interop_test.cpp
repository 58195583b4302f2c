// Files exchanged with srec_cat (srecord) and objcopy (binutils): what they
// write loads byte for byte, and they read what we write to the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "buffer/file_text.h"
#include "core/load_save.h"
#include "support/file_fixture.h"

namespace tilvar {
namespace {

bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command line, its output silenced; true when it exits 0.
bool RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string Quote(const std::string& path) { return "'" + path + "'"; }

// More than 64 Ki records of 16 bytes, so srec_cat counts them in an S6 record,
// and an odd size, so the last record is short.
constexpr uint32_t kSize = 0x110005;

class Interop : public test::FileFixture {
 protected:
  const std::string data = RandomBytes(kSize, 42);
  void SetUp() override { Put("in.bin", data); }
  std::string In() const { return Quote(Path("in.bin")); }
};

TEST_F(Interop, FilesTheToolsWriteLoadByteForByte) {
  struct Case {
    const char* tool;
    const char* file;
    std::string args;  // between the input and the output
  };
  const Case cases[] = {
      {"objcopy", "oc.hex", "-I binary -O ihex"},  // type 02 segment records
      {"objcopy", "oc.s", "-I binary -O srec"},    // S0 header, S2, S8
      {"objcopy", "oc32.s3", "-I binary -O srec --srec-forceS3 --srec-len=32"},  // CR LF lines of 80
      {"srec_cat", "sc.hex", "-binary -o"},        // type 04 records, 32 bytes a record
      {"srec_cat", "sc.s19", "-binary -o"},        // S0, S1 and S2, S5 count, S8
      {"srec_cat", "sc16.s19", "-binary -obs=16 -o"},  // S6 count
      {"srec_cat", "sc.s3", "-binary -address-length=4 -o"},  // S3, S7
      {"srec_cat", "nofoot.s19", "-binary -disable=footer -o"},
      {"srec_cat", "nofoot.hex", "-binary -disable=footer -o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!HaveTool(c.tool)) {
      GTEST_SKIP() << c.tool << " is not installed (scripts/deps installs it)";
    }
    const std::string out = Path(c.file);
    std::string command;
    if (std::string(c.tool) == "objcopy") {
      command = "objcopy " + c.args + " " + In() + " " + Quote(out);
    } else {
      const bool hex = FileExtensionUpper(out) == ".HEX";
      command = "srec_cat " + In() + " " + c.args + " " + Quote(out) + (hex ? " -intel" : " -motorola");
    }
    ASSERT_TRUE(RunTool(command)) << command;
    ClearBuf(s, 2);
    ui.messages.clear();
    ASSERT_TRUE(LoadFile(s, out));
    EXPECT_EQ(ui.messages.size(), 1u);  // the success message alone, no fallback
    EXPECT_EQ(s.buf.DataLength, kSize);
    EXPECT_TRUE(BufferBytes(0, kSize) == data);
    EXPECT_EQ(s.buf.Get(kSize), 0xFF);
  }
}

TEST_F(Interop, TheToolsReadWhatWeWrite) {
  if (!HaveTool("objcopy") || !HaveTool("srec_cat")) GTEST_SKIP() << "objcopy or srec_cat is not installed";
  SetBufferSize(s, kSize);
  Fill(data);
  const FileResult hex = SaveCommand(s, Path("ours"), 2);
  const FileResult s2 = SaveCommand(s, Path("ours"), 3);
  ASSERT_TRUE(hex);
  ASSERT_TRUE(s2);
  // S3 records come out only for chips above 16 MiB; the record writer alone shows them.
  const std::string s3 = Path("ours.S3");
  ASSERT_EQ(WriteFileAtomically(s3, FormatSRecords(s.buf, {Block{0, 0, kSize}}, 4)), WriteStatus::Ok);
  struct Case {
    std::string file;
    const char* objcopyFormat;
    const char* srecFormat;
  };
  const Case cases[] = {{hex.path, "ihex", "-intel"}, {s2.path, "srec", "-motorola"}, {s3, "srec", "-motorola"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string back1 = Path("back-objcopy.bin"), back2 = Path("back-srec_cat.bin");
    ASSERT_TRUE(RunTool(std::string("objcopy -I ") + c.objcopyFormat + " -O binary " + Quote(c.file) + " " + Quote(back1)));
    ASSERT_TRUE(RunTool("srec_cat " + Quote(c.file) + " " + c.srecFormat + " -o " + Quote(back2) + " -binary"));
    EXPECT_TRUE(Slurp(back1) == data);
    EXPECT_TRUE(Slurp(back2) == data);
  }
}

}  // namespace
}  // namespace tilvar
