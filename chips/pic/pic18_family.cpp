// The PIC18F parts (DeviceType 36): their dispatch row and the hooks that
// keep their memories in the buffer and in files.
#include <algorithm>

#include "chips/pic/pic18.h"
#include "core/family.h"

namespace tilvar {

namespace {

// A blank part: program memory and IDs erased, the configuration as the
// part's data sheet gives it unprogrammed, the data EEPROM erased.
bool FillBuffer(const Session& s, ChipBuffer& b) {
  b.Fill(0xFF);
  Pic18BlankAreas(s, b);
  return true;
}

// Each memory where the buffer holds it, at the address files give it.
std::vector<FileWindow> Windows(const Session& s) {
  const Pic18Chip* r = Pic18Record(s.record);
  const uint32_t eeprom = r ? r->eepromBytes : 0;
  return {{0, 0, s.buf.FullDeviceSize},
          {kPic18IdAddress, kPic18IdAddress, kPic18IdBytes},
          {kPic18ConfigAddress, kPic18ConfigAddress, kPic18ConfigBytes},
          {kPic18EepromFileAddress, kPic18EepromArea, eeprom}};
}

std::vector<FileArea> Areas(const Session& s) {
  std::vector<FileArea> areas;
  for (const FileWindow& w : Windows(s)) areas.push_back({w.bufferAddress, w.size});
  return areas;
}

// The file's program data end at the program run's length; its EEPROM
// records are kept for the EEPROM run. A file without them leaves the
// EEPROM alone.
void AfterLoad(Session& s, InputFormat format) {
  if (format == InputFormat::Binary || format == InputFormat::Eep) return;
  ChipBuffer& b = s.buf;
  uint32_t programEnd = 0, eepromEnd = 0;
  for (const Span& sp : s.LastLoad.spans) {
    if (sp.start < b.FullDeviceSize) programEnd = std::max(programEnd, std::min(sp.end, b.FullDeviceSize));
    if (sp.end > kPic18EepromArea && sp.start < kPic18EepromArea + b.EepromAreaSize)
      eepromEnd = std::max(eepromEnd, std::min(sp.end, kPic18EepromArea + b.EepromAreaSize) - kPic18EepromArea);
  }
  b.DeviceSize = b.FullDeviceSize;
  b.DataLength = programEnd;
  b.EepromDataLength = eepromEnd;
}

}  // namespace

Family Pic18Family() {
  Family f;
  f.name = "PIC18F";
  f.handlers = {{Handler::PIC18F, &PIC18F_Click, {DeviceType::Pic18F}}};
  f.rows = {{{DeviceType::Pic18F},
             {Run(Pic18Read), Run(Pic18Program), Run(Pic18Verify), Run(Pic18Blank), Run(Pic18Erase), Run(Pic18GetId)}}};
  f.fillBuffer = &FillBuffer;
  f.afterLoad = &AfterLoad;
  f.fileAreas = &Areas;
  f.fileWindows = &Windows;
  return f;
}

}  // namespace tilvar
