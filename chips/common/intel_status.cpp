#include "chips/common/intel_status.h"

#include "chips/common/parallel_common.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;

namespace {

// A byte program ends within a few hundred microseconds on every part's sheet.
constexpr double kProgramLimitSeconds = 0.005;

}  // namespace

namespace intel {

Poll StatusPoll(Session& s, int32_t settle, double limitSeconds, uint8_t& status, const char* cancelText) {
  const int64_t start = s.clock.Counter();
  const double frequency = static_cast<double>(s.clock.Frequency());
  for (;;) {
    SerialMode(s);
    Wait(s, settle);
    status = hw::ReadDataByte(s.hw);
    BusMode(s);
    Wait(s, settle);
    if (Pump(s)) {
      Message(s, cancelText ? cancelText : T("Anulowano wykonanie "), kError);
      s.OperationFailed = 1;
      return Poll::Cancelled;
    }
    if (status & 0x80) return Poll::Ready;
    if (static_cast<double>(s.clock.Counter() - start) / frequency > limitSeconds) {
      s.OperationFailed = 1;
      AbortWithMessage(s, T("Układ nie kończy operacji (brak gotowości)   "));
      return Poll::TimedOut;
    }
  }
}

bool StatusError(Session& s, uint8_t status, const char* vppText) {
  const char* text = nullptr;
  if (status & 0x08) {
    text = vppText;
  } else if ((status & 0x30) == 0x30) {
    text = T(" Błąd poleceń...       ");
  } else if (status & 0x20) {
    text = T(" Błąd kasowania   ");
  }
  if (!text) return false;
  s.OperationFailed = 1;
  AbortWithMessage(s, text);
  return true;
}

Programmed ProgramStatus(Session& s, int attempt, int attempts) {
  uint8_t status = 0;
  if (StatusPoll(s, tStatusProgram.count, kProgramLimitSeconds, status) != Poll::Ready ||
      StatusError(s, status, T("  Błąd Vpp       "))) {
    return Programmed::Stop;
  }
  if (!(status & 0x10)) return Programmed::Done;
  if (attempt < attempts) return Programmed::Retry;
  s.OperationFailed = 1;
  AbortWithMessage(s, T("  Błąd programowania"));
  return Programmed::Stop;
}

}  // namespace intel

}  // namespace tilvar
