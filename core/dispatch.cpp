#include "core/dispatch.h"

#include <array>

// Family headers (one line each).
#include "chips/parallel/eprom.h"
#include "chips/parallel/generic.h"
#include "chips/parallel/jedec.h"
#include "chips/serial/i2c.h"

namespace tilvar {

namespace {

using Row = std::array<Entry, 6>;
constexpr Entry N{};
constexpr Entry E1{Entry::M1, nullptr};
constexpr Entry E2{Entry::M2, nullptr};
inline Entry R(RoutineFn fn) { return fn ? Entry{Entry::Routine, fn} : Entry{}; }

std::array<Row, 48> MakeTable() {
  std::array<Row, 48> t{};
  // Columns: Read, Program, Verify, Blank, Erase, GetId. Each family fills its
  // rows; until then a row holds only its fixed messages.
  t[0] = {R(EpromRead), R(EpromProgram), R(EpromVerify), R(GenericBlankCheck), E2, N};
  t[1] = t[2] = t[40] = {R(I2cRead), R(I2cProgram), R(I2cVerify), E1, E2, N};
  t[4] = t[27] = {R(GenericRead), R(JedecProgram), R(GenericVerify), R(GenericBlankCheck), R(JedecChipErase), R(JedecIdForm1)};
  t[12] = {R(GenericRead), R(JedecProgram), R(GenericVerify), R(GenericBlankCheck), R(JedecChipErase), R(JedecIdForm2)};
  t[23] = {R(GenericRead), R(JedecBootBlockProgram), R(GenericVerify), R(GenericBlankCheck), R(JedecChipErase), R(JedecIdForm2)};
  t[5] = {N, N, N, N, N, N};
  t[6] = {N, N, N, E1, E2, N};
  t[7] = {N, N, N, N, E2, N};
  t[8] = {N, N, N, E1, N, N};
  t[13] = {R(EpromRead), R(EpromProgram), R(EpromVerify), R(GenericBlankCheck), E2, N};
  t[16] = {N, N, N, E1, E2, N};
  t[18] = {N, N, N, N, E2, N};
  t[20] = {N, N, N, N, E2, N};
  t[21] = {N, N, N, E1, E2, N};
  t[24] = {N, N, N, N, N, N};
  t[28] = {N, N, N, N, E2, N};
  t[29] = {N, N, N, E1, E2, N};
  t[30] = {N, N, N, N, N, N};
  t[32] = {N, N, N, E1, E2, N};
  t[33] = {R(M87C256Read), R(M87C256Program), R(M87C256Verify), R(M87C256BlankCheck), E2, N};
  t[36] = {N, N, N, E1, E2, N};
  t[39] = {N, N, N, N, E2, N};
  t[42] = t[43] = {N, N, N, E1, E2, N};
  t[47] = {N, N, N, E1, N, N};
  return t;
}

}  // namespace

Entry DispatchEntry(int32_t deviceType, Command c) {
  static const auto table = MakeTable();
  if (deviceType < 0 || deviceType >= static_cast<int32_t>(table.size())) return {};
  return table[static_cast<size_t>(deviceType)][static_cast<size_t>(c)];
}

}  // namespace tilvar
