#include "core/report.h"
#include "i18n/tr.h"

#include <cstdarg>
#include <cstdio>

namespace tilvar {

std::string Format(const char* fmt, ...) {
  char small[256];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  va_start(ap, fmt);
  std::vsnprintf(out.data(), out.size(), fmt, ap);
  va_end(ap);
  out.resize(static_cast<size_t>(n));
  return out;
}

void SetProcessGauge(Session& s, const std::string& caption, int maximum, GaugeColour colour) {
  s.idPanel.visible = false;
  s.ui.ShowProcess(caption, maximum, colour);
  s.ui.Message(caption, kPlain);
  s.CancelRequested = 0;
  s.PeakLoop = s.PeakTwp = s.PeakTwc = 0;
  s.ui.SetGaugeProgress(0);
  s.ui.ProcessMessages();
}

void AbortWithMessage(Session& s, const std::string& text) {
  s.ui.Message(text, kError);
  hw::PowerDown(s.hw);
}

std::string MismatchText(uint64_t address, uint8_t chip, uint8_t buffer) {
  return Format(T(" Błąd w 0x%.6llX  układ = 0x%.2X  bufor = 0x%.2X  "), static_cast<unsigned long long>(address),
                chip, buffer);
}

std::string MismatchWordText(uint64_t address, uint16_t chip, uint16_t buffer) {
  return Format(T(" Błąd w 0x%.6llX  układ = 0x%.4X  bufor = 0x%.4X  "), static_cast<unsigned long long>(address),
                chip, buffer);
}

void ReportMismatch(Session& s, uint32_t index, uint32_t offset, uint8_t chip) {
  AbortWithMessage(s, MismatchText(uint64_t{index} + offset, chip, s.buf.Get(index)));
}

void ReportMismatchWord(Session& s, uint32_t address, uint16_t chip, uint16_t buffer) {
  AbortWithMessage(s, MismatchWordText(address, chip, buffer));
}

uint16_t BufferWord(const ChipBuffer& b, uint32_t word) {
  const uint64_t i = uint64_t{word} * 2;
  return static_cast<uint16_t>(b.Get(i) | b.Get(i + 1) << 8);
}

void NotePeak(Session& s, Peak which, int value) {
  int& peak = which == Peak::Loop ? s.PeakLoop : which == Peak::Twp ? s.PeakTwp : s.PeakTwc;
  if (value > peak) {
    peak = value;
    s.ui.SetPeakText(which, Format("%d", value));
  }
}

int CheckProgrammer(Session& s) {
  const int result = hw::ProbeProgrammer(s.hw);
  if (result == 0) {
    s.ui.Message(T("Programator OK   "), kSuccess);
  } else {
    s.ui.Message(T("Błąd programatora: Sprawdź kabel-zasilanie"), kError);
  }
  return result;
}

}  // namespace tilvar
