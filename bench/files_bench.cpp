// Loading and saving a full 4 MiB buffer as Intel HEX and as S3 records
// (bytes/s counts buffer bytes), and a HEX-to-binary conversion side by side
// with `objcopy -I ihex -O binary`, each in a process of its own.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "buffer/file_text.h"
#include "core/load_save.h"
#include "core/selection.h"
#include "hw/clock.h"

extern char** environ;

namespace {

using namespace tilvar;

constexpr uint32_t kBytes = ChipBuffer::kSize;

// A session with a 4 MiB chip and random contents, and the two files made from it.
struct Setup {
  hw::VirtualClock clock;
  SilentUi ui;
  Session s{clock, ui};
  std::filesystem::path dir;
  std::string hex, s3, bin;

  Setup() {
    dir = std::filesystem::temp_directory_path() / ("tilvar-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SetBufferSize(s, kBytes);
    std::mt19937 gen(7);
    for (uint32_t i = 0; i < kBytes; ++i) s.buf.Set(i, static_cast<uint8_t>(gen()));
    hex = SaveAs(s, (dir / "data.hex").string(), SaveFormat::Hex).path;
    s3 = (dir / "data.s3").string();
    WriteFileAtomically(s3, FormatSRecords(s.buf, {Block{0, 0, kBytes}}, 4));
    bin = SaveAs(s, (dir / "data.bin").string(), SaveFormat::Bin).path;
  }
  ~Setup() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Out(const char* name) const { return (dir / name).string(); }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void Finish(benchmark::State& state, const std::string& file) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}

// The load command for one of the files made from the buffer.
void Load(benchmark::State& state, std::string Setup::*file) {
  Setup& b = Shared();
  for (auto _ : state) {
    if (!LoadFile(b.s, b.*file)) state.SkipWithError("load failed");
  }
  Finish(state, b.*file);
}

void BM_LoadHex4MiB(benchmark::State& state) { Load(state, &Setup::hex); }
BENCHMARK(BM_LoadHex4MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveHex4MiB(benchmark::State& state) {
  Setup& b = Shared();
  SetBufferSize(b.s, kBytes);
  const std::string out = b.Out("out.hex");
  for (auto _ : state) {
    if (!SaveAs(b.s, out, SaveFormat::Hex)) state.SkipWithError("save failed");
  }
  Finish(state, out);
}
BENCHMARK(BM_SaveHex4MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadS3_4MiB(benchmark::State& state) { Load(state, &Setup::s3); }
BENCHMARK(BM_LoadS3_4MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// A binary file reads in one piece, so the buffer's clear and the copy a
// load reads into weigh most here.
void BM_LoadBinary4MiB(benchmark::State& state) { Load(state, &Setup::bin); }
BENCHMARK(BM_LoadBinary4MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save command writes S2 records for a 4 MiB chip (S3 only above 16 MiB),
// so the S3 save is the record writer and the atomic write together.
void BM_SaveS3_4MiB(benchmark::State& state) {
  Setup& b = Shared();
  const std::string out = b.Out("out.s3");
  for (auto _ : state) {
    if (WriteFileAtomically(out, FormatSRecords(b.s.buf, {Block{0, 0, kBytes}}, 4)) != WriteStatus::Ok)
      state.SkipWithError("save failed");
  }
  Finish(state, out);
}
BENCHMARK(BM_SaveS3_4MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSRecords4MiB(benchmark::State& state) {
  Setup& b = Shared();
  SetBufferSize(b.s, kBytes);
  FileResult r;
  for (auto _ : state) {
    r = SaveAs(b.s, b.Out("out"), SaveFormat::SRecord);
    if (!r) state.SkipWithError("save failed");
  }
  Finish(state, r.path);
}
BENCHMARK(BM_SaveSRecords4MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// HEX to binary in a child process of its own: a fresh session (its 4 MiB
// buffer allocated and cleared), the load and the save, then exit.
void BM_ConvertHexToBinary_Ours(benchmark::State& state) {
  Setup& b = Shared();
  const std::string out = b.Out("ours.bin");
  for (auto _ : state) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      hw::VirtualClock clock;
      SilentUi ui;
      auto s = std::make_unique<Session>(clock, ui);
      const bool ok = LoadFile(*s, b.hex) && SaveFile(*s, out, s->buf.DataLength);
      std::_Exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("conversion failed");
  }
  Finish(state, b.hex);
}
BENCHMARK(BM_ConvertHexToBinary_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertHexToBinary_Objcopy(benchmark::State& state) {
  Setup& b = Shared();
  const std::string out = b.Out("objcopy.bin");
  std::string a0 = "objcopy", a1 = "-I", a2 = "ihex", a3 = "-O", a4 = "binary", in = b.hex, o = out;
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), in.data(), o.data(), nullptr};
  for (auto _ : state) {
    pid_t pid;
    if (::posix_spawnp(&pid, "objcopy", nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("objcopy is not installed");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("objcopy failed");
  }
  Finish(state, b.hex);
}
BENCHMARK(BM_ConvertHexToBinary_Objcopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
