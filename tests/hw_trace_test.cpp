// The port trace decorator: what it writes must be exactly the accesses the
// board saw, with their virtual times, in both formats.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "hw/bus.h"
#include "hw/trace_backend.h"
#include "sim/board.h"

namespace tilvar {
namespace {

std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A presence check through the trace into a board that keeps its own trace.
struct TracedProbe {
  hw::VirtualClock clock;
  hw::Programmer p;
  sim::Board* board = nullptr;
  hw::TraceBackend* trace = nullptr;

  explicit TracedProbe(const std::string& path) {
    p.clock = &clock;
    std::unique_ptr<hw::PortBackend> inner = std::make_unique<sim::Board>(clock);
    board = static_cast<sim::Board*>(inner.get());
    board->EnableTrace(true);
    std::string error;
    auto traced = hw::TraceBackend::Open(path, clock, inner, error);
    EXPECT_TRUE(traced) << error;
    trace = traced.get();
    p.port.SetBackend(std::move(traced));
    EXPECT_EQ(hw::ProbeProgrammer(p), 0);
    EXPECT_TRUE(trace->Finish(error)) << error;
  }
};

const char* RegName(hw::Reg r) { return r == hw::Reg::Data ? "data" : r == hw::Reg::Status ? "status" : "control"; }

TEST(TraceBackend, TextLinesAreTheBoardsAccesses) {
  const std::string path = TempPath("trace.txt");
  TracedProbe run(path);
  const auto& seen = run.board->Trace();
  ASSERT_GT(seen.size(), 50u);
  EXPECT_EQ(run.trace->Accesses(), seen.size());

  std::istringstream lines(Slurp(path));
  std::string line;
  size_t i = 0;
  while (std::getline(lines, line)) {
    ASSERT_LT(i, seen.size()) << line;
    const auto& e = seen[i++];
    char expected[64];
    std::snprintf(expected, sizeof expected, "%lld %s %c 0x%.2X", static_cast<long long>(e.time), RegName(e.reg),
                  e.read ? 'R' : 'W', e.value);
    EXPECT_EQ(line, expected) << "access " << i;
  }
  EXPECT_EQ(i, seen.size());
}

TEST(TraceBackend, VcdReplaysToTheBoardsRegisterValues) {
  const std::string path = TempPath("trace.vcd");
  TracedProbe run(path);
  const std::string vcd = Slurp(path);
  const size_t body = vcd.find("$enddefinitions $end");
  ASSERT_NE(body, std::string::npos);

  // Map identifiers to (register, bit) from the $var lines.
  std::map<char, std::pair<int, int>> wires;
  std::map<char, std::pair<int, bool>> events;
  {
    std::istringstream head(vcd.substr(0, body));
    std::string tok, scope;
    int reg = -1;
    while (head >> tok) {
      if (tok == "$scope") {
        head >> tok >> scope;
        reg = scope == "data" ? 0 : scope == "status" ? 1 : scope == "control" ? 2 : -1;
      } else if (tok == "$var") {
        std::string type, width, id, name;
        head >> type >> width >> id >> name;
        ASSERT_EQ(id.size(), 1u);
        if (type == "wire") wires[id[0]] = {reg, name[1] - '0'};
        if (type == "event") events[id[0]] = {reg, name == "read"};
      }
    }
  }
  ASSERT_EQ(wires.size(), 24u);
  ASSERT_EQ(events.size(), 6u);

  // Replay: at each event the register's value must be the board's access.
  int values[3] = {0, 0, 0};
  size_t i = 0;
  long long now = -1, lastTime = -1;
  std::istringstream changes(vcd.substr(body));
  std::string tok;
  const auto& seen = run.board->Trace();
  while (changes >> tok) {
    if (tok[0] == '#') {
      now = std::stoll(tok.substr(1));
      ASSERT_GT(now, lastTime);
      lastTime = now;
    } else if ((tok[0] == '0' || tok[0] == '1') && tok.size() == 2 && wires.count(tok[1])) {
      const auto [reg, bit] = wires[tok[1]];
      values[reg] = tok[0] == '1' ? values[reg] | (1 << bit) : values[reg] & ~(1 << bit);
    } else if (tok[0] == '1' && tok.size() == 2 && events.count(tok[1])) {
      ASSERT_LT(i, seen.size());
      const auto& e = seen[i++];
      const auto [reg, read] = events[tok[1]];
      EXPECT_EQ(reg, static_cast<int>(e.reg)) << "access " << i;
      EXPECT_EQ(read, e.read) << "access " << i;
      EXPECT_EQ(values[reg], e.value) << "access " << i;
      EXPECT_EQ(now, e.time * hw::VirtualClock::kCountsPerTick) << "access " << i;
    }
  }
  EXPECT_EQ(i, seen.size());
}

TEST(TraceBackend, FailuresAreReported) {
  hw::VirtualClock clock;
  std::unique_ptr<hw::PortBackend> inner = std::make_unique<hw::NullBackend>();
  std::string error;
  EXPECT_EQ(hw::TraceBackend::Open("/nonexistent-dir/trace.txt", clock, inner, error), nullptr);
  EXPECT_NE(error.find("/nonexistent-dir/trace.txt"), std::string::npos);
  EXPECT_NE(inner, nullptr);  // still the caller's

  // A full disk: the loss is reported when the trace is finished.
  auto traced = hw::TraceBackend::Open("/dev/full", clock, inner, error);
  ASSERT_NE(traced, nullptr);
  for (int i = 0; i < 300000; ++i) traced->Write(hw::Reg::Data, static_cast<uint8_t>(i));
  error.clear();
  EXPECT_FALSE(traced->Finish(error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tilvar
